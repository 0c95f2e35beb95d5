// Number texts of the game: the custom pattern "00" (at least two digits, leading zero)
// for counters, countdowns and labels, and plain decimal for coin amounts.
#pragma once

#include <string>

namespace engine {

/// "00" pattern: 7 -> "07", 123 -> "123", -5 -> "-05".
std::string Format00(int value);
/// "00" pattern on a float: rounded half away from zero first (2.5 -> "03"); a value that
/// rounds to zero reads "00", never "-00".
std::string Format00(float value);
/// Plain decimal: 1500 -> "1500".
std::string FormatDecimal(int value);

}  // namespace engine
