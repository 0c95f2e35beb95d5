// A text that names controls: whatever is written into its Text is a template whose
// {Control} names (ControlNames) read as the key, pad button or on-screen control of the
// device the player used last, and are written again when the player changes device or
// the text is shown again (after a rebinding on the settings screen). A key's caption
// beside an on-screen button says nothing to a finger: HideOnTouch leaves it blank there.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/input/InputTypes.h"

namespace game {

class ControlPrompt : public engine::Component {
 public:
  void OnEnable() override { Refresh(true); }
  void LateUpdate() override { Refresh(false); }

  /// Blank while the player is on the touch screen.
  bool HideOnTouch = false;

  /// The text as written, with its control names in braces.
  const std::string& templateText() const { return template_; }

 private:
  void Refresh(bool always);

  std::string template_;
  std::string shown_;  // what this component last wrote
  engine::InputDevice device_ = engine::InputDevice::KeyboardMouse;
};

}  // namespace game
