/*
 * Keeps the member list and switches the others off when one member comes on. Toggles enter and
 * leave by themselves through Join and Leave, which also drop members whose Ref has gone null.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/ui/Toggle.h"

namespace engine {

SP_REGISTER_COMPONENT(ToggleGroup) {
  type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  type.NoFrameSteps();
}

void ToggleGroup::Join(Toggle& toggle) {
  std::erase_if(members_, [](const Ref<Toggle>& member) { return !member; });
  if (std::find(members_.begin(), members_.end(), Ref<Toggle>(toggle)) == members_.end()) members_.push_back(&toggle);
}

void ToggleGroup::Leave(Toggle& toggle) {
  std::erase_if(members_, [&toggle](const Ref<Toggle>& member) { return !member || member.get() == &toggle; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const Ref<Toggle>& member : members_)
    if (Toggle* toggle = member.get(); toggle && toggle->group.get() == this && toggle->isActiveAndEnabled() && toggle->isOn())
      on.push_back(toggle);
  return on;
}

void ToggleGroup::TurnOthersOff(Toggle& on, bool notify) {
  // A copy: a listener may move toggles between groups.
  std::vector<Ref<Toggle>> members = members_;
  for (const Ref<Toggle>& member : members) {
    Toggle* toggle = member.get();
    if (toggle == nullptr || toggle == &on || toggle->group.get() != this || !toggle->isOn()) continue;
    // Written directly rather than through Set, so the rule about the last toggle on is not
    // consulted here.
    toggle->isOn_ = false;
    toggle->ShowGraphic();
    if (notify) toggle->onValueChanged.Invoke(false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  // Raised during the loop, because Set would otherwise refuse to switch off the last toggle still
  // on; the group's own setting is put back afterwards.
  bool allowed = allowSwitchOff;
  allowSwitchOff = true;
  for (Toggle* toggle : ActiveToggles()) toggle->Set(false, notify);
  allowSwitchOff = allowed;
}

}  // namespace engine
