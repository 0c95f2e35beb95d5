// A wreck that is kicked into the air as soon as it is created: before its first frame
// its own physics body gets an upward explosion impulse from its own position.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

namespace game {

class ExplodedVehicle : public engine::Component {
 public:
  static constexpr float kKickStrength = 50;
  static constexpr float kKickRadius = 2;
  static constexpr float kKickLift = 50;

  void Start() override;

 private:
  engine::Ref<engine::Rigidbody> rb;
};

}  // namespace game
