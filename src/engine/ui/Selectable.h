// The base of widgets a finger presses (Button, Toggle, Slider): whether it is
// interactable, and the state the renderer tints its target graphic by.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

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

  /// Interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  SelectionState currentState() const;
  /// The colour the renderer multiplies the target graphic's colour by.
  Color stateColor() const;
  bool isPressed() const { return pressed_; }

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
};

}  // namespace engine
