// A box collider: size along the object's local axes, centred on `center`.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  ColliderShape ScaledShape(const glm::vec3& lossyScale) const override;

  /// Full edge lengths in local units.
  glm::vec3 size{1};
};

}  // namespace engine
