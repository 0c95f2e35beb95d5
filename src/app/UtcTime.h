// A moment as a tester writes it in a QA script: ISO 8601 in UTC or with an offset
// ("2026-01-31T23:59:30Z", "2026-01-31T23:59:30.5+02:00", "2026-01-31 08:00", "2026-01-31").
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace app {

/// The moment, or nullopt for text that is no valid date and time.
std::optional<std::chrono::system_clock::time_point> ParseUtcTime(const std::string& text);

}  // namespace app
