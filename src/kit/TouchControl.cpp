/*
 * Translates pointer events into player input: a press holds a button or anchors the stick, drags
 * steer, and lifting, ending the drag or being disabled all lead to Release.
 */
#include "kit/TouchControl.h"

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"

namespace kit {

SP_REGISTER_COMPONENT(TouchControl) {
  type.Field("control", &TouchControl::control);
  type.Field("input", &TouchControl::input);
  type.Field("stickRadius", &TouchControl::stickRadius);
  type.NoFrameSteps();
}

PlayerInput* TouchControl::target() {
  if (!input) input = engine::Runtime::Current().FindObjectOfType<PlayerInput>();
  return input.get();
}

void TouchControl::OnDisable() { Release(); }

void TouchControl::Release() {
  // Several events may end one press; the flag lets only the first take effect.
  if (!held_) return;
  held_ = false;
  PlayerInput* player = input.get();
  if (player == nullptr) return;
  // The look pad needs no reset, as it only adds movement while dragged.
  if (control == TouchControlKind::MoveStick) player->SetTouchMove({0, 0});
  else if (!isSurface()) player->SetTouchButton(control, false);
}

void TouchControl::OnPointerDown(const engine::PointerEventData& event) {
  PlayerInput* player = target();
  if (player == nullptr) return;
  held_ = true;
  pressedAt_ = event.position;
  if (!isSurface()) player->SetTouchButton(control, true);
}

void TouchControl::OnPointerUp(const engine::PointerEventData&) { Release(); }

void TouchControl::OnDrag(const engine::PointerEventData& event) {
  PlayerInput* player = target();
  if (player == nullptr || !held_) return;
  if (control == TouchControlKind::LookPad) {
    player->AddTouchLook(event.delta);
  } else if (control == TouchControlKind::MoveStick) {
    // At the default radius of 80, a drag of 40 pixels gives 0.5. The floor of 1 avoids dividing
    // by zero.
    glm::vec2 deflection = (event.position - pressedAt_) / (stickRadius > 1 ? stickRadius : 1.0f);
    // Beyond full deflection the direction is kept and the length cut to 1.
    if (float length = glm::length(deflection); length > 1) deflection /= length;
    player->SetTouchMove(deflection);
  }
}

void TouchControl::OnEndDrag(const engine::PointerEventData&) { Release(); }

}  // namespace kit
