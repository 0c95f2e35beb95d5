// A diagnostic trigger: writes "here i am" to the log when an object named exactly
// "Target1" enters its volume. Its gate fields are held for the scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class PlayerManager : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;

  // --- Fields ----------------------------------------------------------------------------------
  engine::Ref<engine::GameObject> LeftGate;   // carried for the scene; nothing reads it
  engine::Ref<engine::GameObject> RightGate;  // carried for the scene; nothing reads it
};

}  // namespace game
