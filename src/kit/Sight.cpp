/*
 * Answers sight questions in two independent steps: MaySee does arithmetic only, FirstInLine casts
 * the ray.
 */
#include "kit/Sight.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Mathf.h"
#include "engine/physics/Physics.h"

namespace kit {

namespace {

// Points closer than this count as one.
constexpr float kSamePoint = 1e-3f;

using engine::Flat;
using engine::FlatLength;

}  // namespace

bool Sight::MaySee(const glm::vec3& eye, const glm::vec3& facing, const glm::vec3& target) const {
  glm::vec3 to = target - eye;
  float distanceSquared = glm::dot(to, to);
  // Compared squared, so targets out of range cost no square root.
  if (distanceSquared > range * range) return false;
  if (coneDegrees >= 360) return true;
  float distance = std::sqrt(distanceSquared);
  if (distance < kSamePoint) return true;
  glm::vec3 flatFacing = Flat(facing), flat = Flat(to / distance);
  float facingLength = FlatLength(flatFacing), flatLength = FlatLength(flat);
  if (facingLength <= 1e-4f || flatLength <= 1e-4f) return true;
  // The cosine of the flat angle is compared with that of half the cone: 90 degrees admits 45 to
  // each side, a cosine of about 0.707 or more.
  return !(glm::dot(flatFacing, flat) / (facingLength * flatLength) < std::cos(coneDegrees * 0.5f * engine::Mathf::Deg2Rad));
}

engine::GameObject* Sight::FirstInLine(const glm::vec3& eye, const glm::vec3& target, std::uint32_t mask,
                                       float beyond, bool& together) {
  glm::vec3 to = target - eye;
  float distance = glm::length(to);
  // Settled before the division by distance below, which needs a length above zero.
  together = distance < kSamePoint;
  if (together) return nullptr;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(eye, to / distance, distance + beyond, mask, &hit)) return nullptr;
  return hit.gameObject();
}

}  // namespace kit
