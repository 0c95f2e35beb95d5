// The base of widgets a finger presses (Button, Toggle, Slider): whether it is
// interactable, and the state the renderer draws it in: hovered by the mouse, pressed,
// focused by keyboard or gamepad navigation (UiNavigation), or disabled.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/EventBinding.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

#include <glm/vec2.hpp>

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Focused, Disabled };

class Selectable : public Component, public PointerHandler {
 public:
  /// A widget that is not interactable ignores presses, and still stops them.
  bool interactable = true;
  /// Tinted by the state; the graphic on the widget's own object when unset.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  /// Runs when keyboard or gamepad navigation moves the focus onto this widget.
  EventBinding onSelect;
  /// Navigation starts here when nothing is focused (a panel's main button, the chosen item).
  bool focusFirst = false;

  /// Interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  SelectionState currentState() const;
  /// The colour the renderer multiplies the target graphic's colour by.
  Color stateColor() const;
  bool isPressed() const { return pressed_; }
  /// Has the navigation focus, shown while the player navigates by keys or gamepad.
  bool isFocused() const { return focused_; }

  // --- Navigation (UiNavigation calls these) ----------------------------------------------------
  /// A move in this direction (a unit step on screen, y up) while focused; true when the
  /// widget used it (a slider's value), false to let the focus move on.
  virtual bool OnNavigate(glm::vec2 direction) {
    (void)direction;
    return false;
  }
  /// Enter, or the gamepad's A, while focused: what a click does.
  virtual void OnSubmit() {}
  void SetFocused(bool focused) { focused_ = focused; }

  void Awake() override;
  void OnDisable() override;

  // --- PointerHandler ---------------------------------------------------------------------------
  bool receivesPress() const override { return true; }
  bool acceptsPointer() const override { return IsInteractable(); }
  void OnPointerDown(const PointerEventData& event) override;
  void OnPointerUp(const PointerEventData& event) override;
  void OnPointerEnter() override { hovered_ = true; }
  void OnPointerExit() override { hovered_ = false; }

 protected:
  Selectable() = default;

 private:
  bool pressed_ = false;
  bool hovered_ = false;
  bool focused_ = false;
};

}  // namespace engine
