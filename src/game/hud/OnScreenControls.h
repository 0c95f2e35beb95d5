// The level's on-screen touch controls (stick, look pad, buttons, the auto-fire toggle
// and the tutorial's pointing hands), shown once a finger has touched the screen in this
// run or when the player's setting (or --touch-controls) asks for them. Until then no part
// of the screen is a look pad or a fire button, and a desktop's mouse has the view.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class OnScreenControls : public engine::Component {
 public:
  void Update() override;

  /// The object holding the controls.
  engine::Ref<engine::GameObject> Controls;

 private:
  bool shown_ = false;  // as the scene leaves them: hidden
};

}  // namespace game
