// The line under the tutorial's message that names the control of the step the player is
// on ("CROUCH: {Crouch}"), in the words of the device in use (a ControlPrompt on the same
// text does the naming).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class TutorialManager;

class TutorialPrompt : public engine::Component {
 public:
  void Update() override;

  engine::Ref<TutorialManager> Tutorial;
  /// One line per step, 0 to 9; a step without one shows nothing.
  std::vector<std::string> Prompts;

 private:
  int step_ = -1;
};

}  // namespace game
