// A capsule collider: a cylinder with hemispherical caps along one local axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
 public:
  enum Direction { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };

  ColliderShape ScaledShape(const glm::vec3& lossyScale) const override;

  /// In local units; a scale across the axis uses the larger of its two factors.
  float radius = 0.5f;
  /// End to end, caps included, in local units; never less than twice the radius.
  float height = 2;
  /// The local axis the capsule lies along: 0 X, 1 Y, 2 Z (others count as Y).
  int direction = kAxisY;
};

}  // namespace engine
