// Cubic Bezier curves through four control points, in single precision. Both operations
// clamp the parameter to [0, 1], so a curve never extrapolates past its end points.
#pragma once

#include <glm/vec3.hpp>

namespace game {

class Bezier {
 public:
  /// The point of the curve at parameter t.
  static glm::vec3 GetPoint(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t);
  /// The curve's first derivative (its tangent, per unit of parameter) at t.
  static glm::vec3 GetFirstDerivative(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t);
};

}  // namespace game
