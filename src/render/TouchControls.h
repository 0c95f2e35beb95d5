// The on-screen controls of a phone: a movement stick that appears where the left thumb
// lands, drag-to-look on the right, and round buttons for fire, aim, crouch, jump,
// reload and weapon switch. They turn fingers into what a keyboard and mouse would give
// the engine's input (axis values, held keys, look motion), so the game reads them
// through engine::Input like any other control. Positions are pixels from the bottom-left
// corner, y up, as the engine's input has them.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/input/InputSink.h"
#include "engine/input/KeyCode.h"

namespace render {

class TouchControls {
 public:
  struct Button {
    std::string label;
    /// The key the button holds down while pressed.
    engine::KeyCode key;
    glm::vec2 center{0};
    float radius = 0;
    int finger = -1;  // the finger holding it, or -1
    /// False where the scene's own UI lies under it: the button is not drawn and takes no finger.
    bool available = true;
    bool held() const { return finger >= 0; }
  };
  struct Stick {
    bool available = true;
    bool held = false;
    glm::vec2 base{0};
    glm::vec2 knob{0};
    float radius = 0;
  };

  /// The buttons and the keys they hold: fire (primary mouse button), aim (secondary),
  /// crouch (C), jump (space), reload (R), switch weapon (Q).
  TouchControls();

  /// Lays the controls out for a screen of this size in pixels.
  void SetScreen(glm::vec2 size);
  glm::vec2 screen() const { return screen_; }

  // --- Fingers: each returns true when the controls own that finger, which must then
  // not reach the game as a touch.
  bool FingerDown(int finger, glm::vec2 position, engine::InputSink& sink);
  bool FingerMoved(int finger, glm::vec2 position, engine::InputSink& sink);
  bool FingerUp(int finger, glm::vec2 position, engine::InputSink& sink);
  /// Lets go of every finger: keys up, stick centred (the controls are being hidden).
  void ReleaseAll(engine::InputSink& sink);
  /// Steps aside wherever the scene's UI takes presses (a level that brings its own
  /// on-screen controls, a HUD button): a part whose place onWidget reports is hidden,
  /// and let go of if it was held.
  void StepAside(const std::function<bool(glm::vec2)>& onWidget, engine::InputSink& sink);

  /// Look motion in pixels gathered since the last call.
  glm::vec2 TakeLookDelta();

  // --- What to draw ----------------------------------------------------------------------------
  const std::vector<Button>& buttons() const { return buttons_; }
  /// The stick where it is held, or at its resting place.
  Stick stick() const;
  /// Pixels the stick's knob may travel from its base.
  float stickRadius() const { return 70 * scale_; }

 private:
  Button* ButtonAt(glm::vec2 position);
  void MoveStick(glm::vec2 position, engine::InputSink& sink);

  glm::vec2 screen_{1280, 720};
  float scale_ = 1;
  std::vector<Button> buttons_;
  int stickFinger_ = -1;
  glm::vec2 stickBase_{0};
  glm::vec2 stickKnob_{0};
  bool stickAvailable_ = true;
  bool lookAvailable_ = true;
  int lookFinger_ = -1;
  glm::vec2 lookLast_{0};
  glm::vec2 lookDelta_{0};
};

}  // namespace render
