/*
 * Turns the collider's local radius and centre into a scaled sphere shape.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace engine {

SP_REGISTER_COMPONENT(SphereCollider) {
  type.Inherits<Collider>();
  type.Field("radius", &SphereCollider::radius);
  type.NoFrameSteps();
}

ColliderShape SphereCollider::ScaledShape(const glm::vec3& lossyScale) const {
  glm::vec3 scale = glm::abs(lossyScale);
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  // The offset keeps the scale's sign, so mirroring moves it across; the radius uses magnitudes:
  // 0.5 at scale (1, -3, 2) gives 1.5.
  shape.centre = center * lossyScale;
  shape.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
  return shape;
}

}  // namespace engine
