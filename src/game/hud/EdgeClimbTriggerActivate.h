// Re-arms one of the kit's edge-climb volumes, which switches itself off when the player
// leaves it after a climb: anything entering this volume (no tag test) switches it on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

namespace game {

class EdgeClimbTriggerActivate : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;

  // --- Fields ----------------------------------------------------------------------------------
  /// The edge-climb volume to switch back on.
  engine::Ref<engine::BoxCollider> triggerToActivate;
};

}  // namespace game
