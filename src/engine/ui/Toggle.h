// An on/off switch: a click flips isOn while it is interactable, and onValueChanged runs
// with the new state. In a group, turning one on turns the others off, and the last one
// on cannot be switched off unless the group allows it. The graphic (a check mark) is
// shown only while on.
#pragma once

#include "engine/core/EventBinding.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle final : public Selectable {
 public:
  /// Shown (enabled) only while the toggle is on.
  Ref<Graphic> graphic;
  /// Shown while off, in the graphic's stead (a switch's knob at its off end); may be unset.
  Ref<Graphic> offGraphic;
  /// The group it belongs to, if any; SetGroup changes it while enabled.
  Ref<ToggleGroup> group;
  /// Runs with the new state (a bool) whenever it changes.
  EventBinding onValueChanged;

  bool isOn() const { return isOn_; }
  /// Changes the state; onValueChanged runs only when it actually changes.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  /// Leaves its group and joins this one (or none with null).
  void SetGroup(ToggleGroup* newGroup);

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEventData& event) override;
  void OnSubmit() override {
    if (IsInteractable()) SetIsOn(!isOn_);
  }

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = true;
};

}  // namespace engine
