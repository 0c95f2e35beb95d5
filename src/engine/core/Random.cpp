/*
 * Turns the generator's raw 32-bit draws into floats, integers, points and colours. The float
 * shapes build on Value, and shapes with a round boundary draw again until a point fits, so the
 * number of draws they use varies. The static Random functions forward to the source of the
 * current runtime and so share one sequence.
 */
#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

float RandomSource::Value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1.0.
  return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float RandomSource::Range(float min, float max) { return min + (max - min) * Value(); }

int RandomSource::Range(int min, int max) {
  if (max <= min) return min;
  // Subtracting in 64 bits keeps a span wider than INT_MAX from overflowing, such as INT_MIN to
  // INT_MAX.
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Rejection keeps every value equally likely.
  std::uint32_t limit = UINT32_MAX - UINT32_MAX % span;
  // With a span of 10 the limit is 4294967290, a multiple of 10. The six draws from there up are
  // thrown away, since they would favour the remainders 0 to 5.
  std::uint32_t draw;
  do {
    draw = Next();
  } while (draw >= limit);
  // For the range -5 to 5, a draw of 23 leaves 3 and gives -2.
  return static_cast<int>(static_cast<std::int64_t>(min) + draw % span);
}

glm::vec3 RandomSource::InsideUnitSphere() {
  for (;;) {
    glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec3 RandomSource::OnUnitSphere() {
  for (;;) {
    glm::vec3 p = InsideUnitSphere();
    float length = std::sqrt(glm::dot(p, p));
    // A point this near the centre is drawn again, because dividing by a length close to zero
    // would lose the direction or give NaN.
    if (length > 1e-4f) return p / length;
  }
}

glm::vec2 RandomSource::InsideUnitCircle() {
  for (;;) {
    glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Color RandomSource::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                             float valueMax, float alphaMin, float alphaMax) {
  // Four draws are taken in this fixed order even when a range is a single value, so fixing the
  // alpha does not shift the numbers that follow.
  float h = Range(hueMin, hueMax);
  float s = Range(saturationMin, saturationMax);
  float v = Range(valueMin, valueMax);
  Color color = Color::HSVToRGB(h, s, v);
  color.a = Range(alphaMin, alphaMax);
  return color;
}

void Random::InitState(std::uint32_t seed) { Runtime::Current().random().Seed(seed); }
float Random::Range(float min, float max) { return Runtime::Current().random().Range(min, max); }
int Random::Range(int min, int max) { return Runtime::Current().random().Range(min, max); }
float Random::value() { return Runtime::Current().random().Value(); }
glm::vec3 Random::insideUnitSphere() { return Runtime::Current().random().InsideUnitSphere(); }
glm::vec3 Random::onUnitSphere() { return Runtime::Current().random().OnUnitSphere(); }
glm::vec2 Random::insideUnitCircle() { return Runtime::Current().random().InsideUnitCircle(); }
Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax) {
  return Runtime::Current().random().ColorHSV(hueMin, hueMax, saturationMin, saturationMax, valueMin, valueMax,
                                              alphaMin, alphaMax);
}

}  // namespace engine
