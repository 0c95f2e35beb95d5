/*
 * Scales a capsule's local dimensions into a shape that stays a valid capsule under uneven scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace engine {

SP_REGISTER_COMPONENT(CapsuleCollider) {
  type.Inherits<Collider>();
  type.Field("radius", &CapsuleCollider::radius);
  type.Field("height", &CapsuleCollider::height);
  // An enum in spirit, stored as its axis number the way scene files give it.
  type.Field("direction", &CapsuleCollider::direction);
  type.NoFrameSteps();
}

ColliderShape CapsuleCollider::ScaledShape(const glm::vec3& lossyScale) const {
  glm::vec3 scale = glm::abs(lossyScale);
  int axis = direction >= kAxisX && direction <= kAxisZ ? direction : kAxisY;
  // The modulo picks the two axes across the capsule: for Y (1), Z and X.
  float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.centre = center * lossyScale;
  shape.axis = axis;
  shape.radius = std::abs(radius) * across;
  // Widening can outgrow the length: radius 0.5, height 2 at scale (3, 1, 1) gives radius 1.5 and
  // height 3, a sphere.
  shape.height = std::max(std::abs(height) * scale[axis], 2 * shape.radius);
  return shape;
}

}  // namespace engine
