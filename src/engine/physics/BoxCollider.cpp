/*
 * Turns a box's local size and offset into a scaled shape.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace engine {

SP_REGISTER_COMPONENT(BoxCollider) {
  type.Inherits<Collider>();
  type.Field("size", &BoxCollider::size);
  type.NoFrameSteps();
}

ColliderShape BoxCollider::ScaledShape(const glm::vec3& lossyScale) const {
  glm::vec3 scale = glm::abs(lossyScale);
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Box;
  // Signed scale mirrors the offset; extents use magnitudes: size 2 at scale -3 gives half extent
  // 3.
  shape.centre = center * lossyScale;
  shape.halfExtents = glm::abs(size) * scale * 0.5f;
  return shape;
}

}  // namespace engine
