// One pop-up message: whenever it is enabled (a fresh copy is) it plays its animation's
// default clip and has its object destroyed 1.5 s of game time later. Pop-ups are never
// reused.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
class Text;
}  // namespace engine

namespace game {

class MessageChild : public engine::Component {
 public:
  /// Seconds of game time a pop-up stays.
  static constexpr float kLifetime = 1.5f;

  void OnEnable() override;

  // --- Fields ----------------------------------------------------------------------------------
  engine::Ref<engine::Text> MessageText;  // carried for the scene; the spawner writes the root's text
  engine::Ref<engine::Animation> Anim;
};

}  // namespace game
