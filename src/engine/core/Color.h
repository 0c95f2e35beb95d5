// Colours with components in 0..1 (HDR values above 1 are allowed for emission).
#pragma once

#include <glm/vec4.hpp>

namespace engine {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}

  glm::vec4 vec4() const { return {r, g, b, a}; }
  friend bool operator==(const Color&, const Color&) = default;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  /// Converts hue, saturation and value (all 0..1) to an opaque colour.
  static Color HSVToRGB(float h, float s, float v);
  /// Linear interpolation with t clamped to [0, 1].
  static Color Lerp(const Color& a, const Color& b, float t);
};

}  // namespace engine
