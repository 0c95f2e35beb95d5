/*
 * Reduces the flags set by pointer and navigation calls to one state, and that state to a tint.
 * The state is worked out at each request, so a change of interactable shows without any
 * notification. A subclass that overrides OnDisable or OnPointerDown should call the version here,
 * as Slider does.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

SP_REGISTER_COMPONENT(Selectable) {
  type.Field("interactable", &Selectable::interactable);
  type.Field("targetGraphic", &Selectable::targetGraphic);
  type.Field("normalColor", &Selectable::normalColor);
  type.Field("highlightedColor", &Selectable::highlightedColor);
  type.Field("pressedColor", &Selectable::pressedColor);
  type.Field("disabledColor", &Selectable::disabledColor);
  type.Field("onSelect", &Selectable::onSelect);
  type.Field("focusFirst", &Selectable::focusFirst);
  type.NoFrameSteps();
}

// The order is the priority: a widget both hovered and pressed is Pressed, and Disabled hides the
// other flags.
SelectionState Selectable::currentState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  if (focused_) return SelectionState::Focused;
  return SelectionState::Normal;
}

Color Selectable::stateColor() const {
  switch (currentState()) {
    case SelectionState::Highlighted:
    case SelectionState::Focused: return highlightedColor;
    case SelectionState::Pressed: return pressedColor;
    case SelectionState::Disabled: return disabledColor;
    case SelectionState::Normal: break;
  }
  return normalColor;
}

void Selectable::Awake() {
  RectTransform::Of(gameObject());
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
  // Otherwise the widget could come back still looking pressed or hovered.
  pressed_ = false;
  hovered_ = false;
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
}

// Unconditional, so a widget disabled during a press does not stay pressed.
void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }

}  // namespace engine
