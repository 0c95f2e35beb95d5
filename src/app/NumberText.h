// Numbers as a tester types them, on the command line and in QA scripts: the whole text
// is the number (no spaces, no trailing letters), decimals are finite, and each use
// gives the range it accepts. Also the limits every headless run keeps: no value may make
// a run step more than kMaxFrames frames or more than a day of game time, so a slip of
// the keyboard ends in a message instead of a run that never ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace app {

/// A whole number, when the text is one and lies within [low, high].
std::optional<std::int64_t> ParseWhole(std::string_view text, std::int64_t low, std::int64_t high);
/// A finite decimal (or whole) number, when the text is one and lies within [low, high].
std::optional<double> ParseDecimal(std::string_view text, double low, double high);

// --- The limits of a run ---------------------------------------------------------------
inline constexpr std::int64_t kMaxFrames = 10'000'000;
inline constexpr double kMaxGameSeconds = 86'400;  // a day
/// Frame times of headless runs: finer than a millisecond tells a test nothing more and
/// only multiplies the frames.
inline constexpr double kMinFrameSeconds = 0.001;
inline constexpr double kMaxFrameSeconds = 1;

/// Why stepping frames of frameSeconds each cannot be allowed (past kMaxFrames, or past
/// a day of game time); empty when it can. what names the value ("--frames 9000000").
std::string RefuseFrames(std::int64_t frames, double frameSeconds, const std::string& what);
/// The same for a span of seconds at frameSeconds a frame.
std::string RefuseSeconds(double seconds, double frameSeconds, const std::string& what);

/// "0.25", "1e+09": a number for messages.
std::string FormatNumber(double value);

}  // namespace app
