// Helpers shared by the effects tests: readable vectors in failure messages, and
// rotation and vector comparisons with a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <ostream>

#include "engine/core/Color.h"

namespace glm {
inline void PrintTo(const vec3& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace glm

namespace engine {
inline void PrintTo(const Color& c, std::ostream* out) {
  *out << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace engine

namespace game::effectstest {

inline ::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  glm::vec3 d = actual - expected;
  if (std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance && std::abs(d.z) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
                                       << tolerance << " of (" << expected.x << ", " << expected.y << ", "
                                       << expected.z << ")";
}

/// Same orientation (q and -q are the same turn).
inline ::testing::AssertionResult SameRotation(const glm::quat& actual, const glm::quat& expected) {
  float dot = std::abs(glm::dot(actual, expected));
  if (dot > 1.0f - 1e-5f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ: |dot| = " << dot;
}

}  // namespace game::effectstest
