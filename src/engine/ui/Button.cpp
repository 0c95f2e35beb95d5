/*
 * Sends a pointer click and a direct Press through one interactable check, without which onClick
 * does not run.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentType.h"

namespace engine {

SP_REGISTER_COMPONENT(Button) {
  type.Inherits<Selectable>();
  type.Field("onClick", &Button::onClick);
  type.Method("Press", &Button::Press);
  type.NoFrameSteps();
}

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace engine
