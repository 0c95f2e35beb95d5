// An edge-climb volume: a box trigger at the foot of a ledge. A player inside it who
// faces the ledge and presses jump is lifted onto the ledge. When the player leaves the
// volume after a climb, the volume switches its collider off; a separate volume of the
// level switches it on again where the player comes back.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider;
class Collider;
}

namespace kit {

class EdgeClimb final : public engine::Component {
 public:
  void Awake() override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  /// A climb started from this volume and the player has not left it yet.
  bool climbed() const { return climbed_; }

  // --- Fields --------------------------------------------------------------------------------
  /// Where the player's feet end up: on top of the ledge.
  engine::Ref<engine::Transform> climbTo;
  float climbSeconds = 0.8f;
  /// The player must face the ledge within this many degrees either side.
  float facingAngle = 60;
  /// The volume's collider; the box on this object when unset.
  engine::Ref<engine::BoxCollider> volume;

 private:
  bool climbed_ = false;
};

}  // namespace kit
