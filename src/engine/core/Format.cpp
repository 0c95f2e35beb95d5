/*
 * Turns numbers into display text, with the minus sign kept outside the two-digit padding.
 */
#include "engine/core/Format.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine {

std::string Format00(int value) {
  char buffer[16];
  if (value < 0) {
    // Widen first: -INT_MIN does not fit an int.
    std::snprintf(buffer, sizeof buffer, "-%02lld", -static_cast<long long>(value));
  } else {
    std::snprintf(buffer, sizeof buffer, "%02d", value);
  }
  return buffer;
}

std::string Format00(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  double rounded = std::round(static_cast<double>(value));
  // Negative zero compares equal to zero, so -0.4 ends here too.
  if (rounded == 0) return "00";
  char buffer[64];
  // The width of 2 would count a minus sign, so the digits come from the absolute value.
  std::snprintf(buffer, sizeof buffer, rounded < 0 ? "-%02.0f" : "%02.0f", std::abs(rounded));
  return buffer;
}

std::string FormatDecimal(int value) { return std::to_string(value); }

}  // namespace engine
