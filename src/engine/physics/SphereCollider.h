// A sphere collider. A non-uniform scale uses its largest factor, so the sphere
// encloses the scaled object.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  ColliderShape ScaledShape(const glm::vec3& lossyScale) const override;

  /// In local units.
  float radius = 0.5f;
};

}  // namespace engine
