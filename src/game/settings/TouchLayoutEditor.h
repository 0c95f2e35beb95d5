// The touch layout editor: the level's on-screen controls alone over the frozen level (or,
// in the menu, over a picture of one), where a player drags a control to move it, makes
// the chosen one bigger or smaller, more or less see-through, mirrors everything for the
// left hand, or resets the lot. Each change is saved at once and every level uses it.
//
// It sits on a full-screen overlay above the controls that takes every press: a press
// chooses the control under it, a drag moves it. While it is open every other part of the
// controls' canvas is hidden (the HUD, the pause panel, the settings screen itself) and
// shown again as it was when the editor closes.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class TouchLayout;

class TouchLayoutEditor : public engine::Component, public engine::PointerHandler {
 public:
  // --- Scene fields ----------------------------------------------------------------------------
  /// The controls edited; the scene's first TouchLayout when unset (a level's, from the
  /// settings screen that every level shares).
  engine::Ref<TouchLayout> Layout;
  /// A frame put around the chosen control.
  engine::Ref<engine::GameObject> Selection;
  /// The chosen control's name, size and opacity as the player reads them.
  engine::Ref<engine::Text> SelectedName;
  engine::Ref<engine::Text> ScaleText;
  engine::Ref<engine::Text> OpacityText;
  engine::Ref<engine::Toggle> LeftHandedToggle;

  // --- Bound in the scene ---------------------------------------------------------------------
  /// Shows the editor over the controls alone.
  void Open();
  /// Puts back everything Open hid.
  void Close();
  /// The chosen control a tenth bigger (1) or smaller (-1).
  void Resize(int by);
  /// The chosen control a tenth more (1) or less (-1) opaque.
  void Fade(int by);
  void SetLeftHanded(bool on);
  /// Every control back to its own place, size and opacity; right-handed.
  void ResetLayout();

  void Update() override;

  // --- PointerHandler ---------------------------------------------------------------------------
  bool receivesPress() const override { return true; }
  bool receivesDrag() const override { return true; }
  void OnPointerDown(const engine::PointerEventData& event) override;
  void OnBeginDrag(const engine::PointerEventData& event) override;
  void OnDrag(const engine::PointerEventData& event) override;
  void OnEndDrag(const engine::PointerEventData& event) override;

  /// The control chosen, or "".
  const std::string& selected() const { return selected_; }

 private:
  TouchLayout& Edited();
  /// The control under a screen point (the last in hierarchy order), or null.
  engine::GameObject* ControlAt(glm::vec2 point);
  engine::GameObject* ControlNamed(const std::string& name);
  /// Changes one member of the chosen control's entry and saves the layout.
  void Change(const std::string& member, float value);
  void ShowSelection();

  std::string selected_;
  glm::vec2 dragStart_{0};      // the chosen control's unmirrored place when the drag began
  glm::vec2 pointerStart_{0};   // screen point where it began
  // What Open hid, to show again.
  std::vector<engine::Ref<engine::GameObject>> hidden_;
  std::vector<engine::Ref<engine::GameObject>> shown_;
};

}  // namespace game
