// Keyboard and gamepad navigation of the UI: the arrow keys, the gamepad's d-pad or left
// stick move a focus between the widgets a player can reach, Tab walks them in order,
// Enter or Space (gamepad A) presses the focused one, and Escape (gamepad B, a phone's
// back key) presses the topmost CancelButton. The focus shows while the player
// navigates and hides at the next mouse move, click or touch.
//
// Only widgets under an active NavigationGroup take part, so a level in play keeps its
// arrow keys for walking; and only those a press could reach: a widget under an overlay
// (a dialog's backdrop) is passed over. A widget in a scroll view counts while the view
// itself is uncovered, even when scrolled out of sight, and the view scrolls to show it
// when it takes the focus.
//
// Held directions repeat after a short delay. Runs in BeginFrame, after the input system
// and before any component's frame steps, on unscaled time.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace engine {

class InputSystem;
class Runtime;
class Selectable;

class UiNavigation final : public System {
 public:
  explicit UiNavigation(Runtime& runtime);

  void BeginFrame() override;
  void SceneUnloading(const Scene& scene) override;

  // --- The focus ---------------------------------------------------------------------------------
  /// The focused widget, or null.
  Selectable* focused() const { return focused_.get(); }
  /// True while the focus is shown (the player is navigating by keys or gamepad).
  bool focusShown() const { return shown_; }
  /// Moves the focus to widget (null clears it) and shows it; the widget's onSelect runs
  /// and a scroll view around it scrolls to show it.
  void Focus(Selectable* widget);

  // --- What the keys do (also for tests and scripted players) -------------------------------------
  /// One step in a direction (unit steps on screen, y up): a focused slider takes its own
  /// axis; otherwise the focus moves to the nearest widget that way. With nothing
  /// focused, the first widget takes the focus.
  void Move(glm::vec2 direction);
  /// The next (or previous) widget in hierarchy order, wrapping round.
  void Next(bool backwards);
  void Submit();
  /// Presses the topmost reachable CancelButton; false when there is none.
  bool Cancel();

  /// The widgets navigation can reach now, in hierarchy order.
  std::vector<Selectable*> Candidates() const;

  /// While set, keys do not navigate (a key binding waits for the key to bind).
  bool suspended = false;

 private:
  /// The direction held this frame (keys, d-pad or stick), and whether it just went down.
  glm::vec2 HeldDirection(bool& freshPress) const;
  bool Reachable(Selectable& widget) const;
  /// The widget navigation starts from: one marked focusFirst, else the first.
  Selectable* FirstCandidate(const std::vector<Selectable*>& candidates) const;
  void SetShown(bool shown);

  Runtime& runtime_;
  InputSystem& input_;
  Ref<Selectable> focused_;
  bool shown_ = false;
  glm::vec2 held_{0};
  double repeatAt_ = 0;
};

}  // namespace engine
