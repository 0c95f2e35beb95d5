/*
 * Carries out the toggle's state changes. Clicks, submits and calls from code go through Set,
 * which checks the group's rule, stores the state, updates the graphics, then the group, and
 * notifies last.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentType.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

SP_REGISTER_COMPONENT(Toggle) {
  type.Inherits<Selectable>();
  // Writes through this property take the silent setter, so they run no onValueChanged.
  type.Property("isOn", &Toggle::isOn, &Toggle::SetIsOnWithoutNotify);
  type.Field("graphic", &Toggle::graphic);
  type.Field("offGraphic", &Toggle::offGraphic);
  type.Field("group", &Toggle::group);
  type.Field("onValueChanged", &Toggle::onValueChanged);
  type.Method("SetIsOn", &Toggle::SetIsOn);
  type.NoFrameSteps();
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
  if (newGroup == group.get()) return;
  if (ToggleGroup* old = group.get()) old->Leave(*this);
  group = newGroup;
  // A disabled toggle only records its new group; OnEnable joins it later.
  if (newGroup && isActiveAndEnabled()) {
    newGroup->Join(*this);
    if (isOn_) newGroup->TurnOthersOff(*this, true);
  }
}

void Toggle::OnEnable() {
  if (ToggleGroup* joined = group.get()) joined->Join(*this);
  ShowGraphic();
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* joined = group.get()) joined->Leave(*this);
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  // A disabled toggle counts as outside its group, so it may go off even as the last one on.
  ToggleGroup* joined = isActiveAndEnabled() ? group.get() : nullptr;
  // The last toggle on in a group stays on unless the group allows none.
  if (!on && joined && !joined->allowSwitchOff && joined->ActiveToggles().size() <= 1) return;
  isOn_ = on;
  ShowGraphic();
  if (on && joined) joined->TurnOthersOff(*this, notify);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* mark = graphic.get()) mark->SetEnabled(isOn_);
  if (Graphic* mark = offGraphic.get()) mark->SetEnabled(!isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine
