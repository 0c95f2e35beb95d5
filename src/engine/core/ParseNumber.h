// Reading a floating-point number from text the same way on every toolchain we build
// with: the whole text must be the number, in C's plain decimal form. std::from_chars does
// this for integers everywhere, but for floating point not in every standard library (the
// browser build's libc++ 13 has none).
#pragma once

#include <string_view>

namespace engine {

/// True, with the value in out, when text is a number and nothing else that fits the type:
/// "1.5", "-2", "3e-2", ".5", "inf", "nan". Leading or trailing spaces, a '+' sign,
/// hexadecimal and out-of-range values are refused and leave out as it was.
bool ParseNumber(std::string_view text, double& out);
bool ParseNumber(std::string_view text, float& out);

}  // namespace engine
