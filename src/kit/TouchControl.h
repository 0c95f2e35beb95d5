// An on-screen control of the player: a button (fire, jump, crouch, run, aim, reload,
// switch weapon), the move stick or the look pad. It sits on a UI element with a
// raycast-target graphic and feeds the player's input state through the same pointer
// events a finger makes.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "kit/PlayerInput.h"

namespace kit {

class TouchControl final : public engine::Component, public engine::PointerHandler {
 public:
  /// The input state fed; the scene's player input when unset.
  PlayerInput* target();

  void OnDisable() override;

  // --- PointerHandler ---------------------------------------------------------------------------
  bool receivesPress() const override { return true; }
  bool receivesDrag() const override { return isSurface(); }
  bool dragsAtOnce() const override { return isSurface(); }
  void OnPointerDown(const engine::PointerEventData& event) override;
  void OnPointerUp(const engine::PointerEventData& event) override;
  void OnDrag(const engine::PointerEventData& event) override;
  void OnEndDrag(const engine::PointerEventData& event) override;

  // --- Fields ----------------------------------------------------------------------------------
  TouchControlKind control = TouchControlKind::Fire;
  engine::Ref<PlayerInput> input;
  /// Pixels from the press to full deflection of the move stick.
  float stickRadius = 80;

 private:
  bool isSurface() const { return control == TouchControlKind::MoveStick || control == TouchControlKind::LookPad; }
  void Release();

  bool held_ = false;
  glm::vec2 pressedAt_{0};
};

}  // namespace kit
