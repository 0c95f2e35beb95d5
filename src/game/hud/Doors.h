// A door that opens once for the player: the first "Player" collider to enter its
// trigger volume plays the door's "Door_open" state, and the component switches off.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

class Doors : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
