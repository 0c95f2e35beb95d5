/*
 * Builds an opaque colour from hue, saturation and value, and blends two colours component by
 * component, alpha included.
 */
#include "engine/core/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Color::HSVToRGB(float h, float s, float v) {
  // Hue wraps: -0.25 becomes 0.75, which is sector 4 with f 0.5; full s and v then give (0.5, 0,
  // 1).
  h = h - std::floor(h);
  float scaled = h * 6.0f;
  int sector = static_cast<int>(std::floor(scaled)) % 6;
  float f = scaled - std::floor(scaled);
  float p = v * (1 - s);
  float q = v * (1 - s * f);
  float t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
