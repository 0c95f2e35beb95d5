#include "game/effects/Bezier.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace game {

namespace {
// u³ and t³ are powers taken in double precision and rounded once, which can differ in
// the last bit from u·u·u; the other products stay in single precision, left to right.
float Cube(float value) { return static_cast<float>(std::pow(static_cast<double>(value), 3.0)); }
}  // namespace

glm::vec3 Bezier::GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
  t = engine::Mathf::Clamp01(t);
  float u = 1.0f - t;
  return Cube(u) * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + Cube(t) * p3;
}

glm::vec3 Bezier::GetFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
  t = engine::Mathf::Clamp01(t);
  float u = 1.0f - t;
  return 3.0f * u * u * (p1 - p0) + 6.0f * u * t * (p2 - p1) + 3.0f * t * t * (p3 - p2);
}

}  // namespace game
