// A level played with a keyboard, a mouse or a gamepad, as desktop shooters are:
// - a click on the view (where no widget takes it) takes the mouse for looking and fires
//   nothing; while it is taken, clicks fire and never reach widgets (the UI's rule);
// - while a panel wants the pointer (a PointerPanel shows, game time stands still, an
//   advert covers the game) the mouse is let go, and it is taken again when the last
//   such panel goes, if it was taken when the first came;
// - Escape or the pad's Start pauses a level in play and resumes a paused one;
// - the hints' key (H, the pad's d-pad up, or as bound) opens and closes the hints;
// - Enter, Space or the pad's A presses the main button of an uncovered PointerPanel.
// Where keyboard navigation has widgets to reach (a settings screen) the keys are its own.
//
// It runs in BeginFrame, after the UI's events, before any component's frame steps. The
// front end makes one for a person at the controls; the attract mode's bot needs none.
#pragma once

#include "engine/core/System.h"

namespace engine {
class EventSystem;
class InputSystem;
class Runtime;
}  // namespace engine

namespace game {

class GameManager;
class PointerPanel;

class DesktopControls final : public engine::System {
 public:
  explicit DesktopControls(engine::Runtime& runtime);

  void BeginFrame() override;
  void EndFrame() override;

  /// An advert covers the game (the front end says so before each frame).
  bool advertShowing = false;

  /// The window lost the mouse by itself (it lost the focus; a browser's Escape ends its
  /// pointer lock unseen by the page): a level in play pauses, as Escape would have.
  void MouseLost();

  /// The mouse is locked to the window for looking.
  bool mouseTaken() const;
  /// A PointerPanel that shows and whose main button a press at its centre reaches, or null.
  PointerPanel* UncoveredPanel() const;

 private:
  void TakeMouse(bool take);
  /// A level in play: the play panel shows and game time runs.
  static bool Playing(const GameManager& mission);
  /// Escape, Start, the hints' key, Enter, Space and A.
  void Keys(GameManager* mission);
  bool WantsPointer(GameManager* mission) const;
  /// Keyboard navigation has widgets to reach now or had at the end of the last frame.
  bool Navigating() const;

  engine::Runtime& runtime_;
  engine::InputSystem& input_;
  engine::EventSystem& events_;
  /// The mouse was taken when a panel came up: take it again once none wants the pointer.
  bool retake_ = false;
  bool navigatingBefore_ = false;
};

}  // namespace game
