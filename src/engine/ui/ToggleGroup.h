// Keeps at most one of its toggles on (radio buttons). Toggles join it through their
// "group" field when enabled, or through Toggle::SetGroup.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

class ToggleGroup final : public Component {
 public:
  /// Lets the last toggle that is on be switched off, leaving none on.
  bool allowSwitchOff = false;

  /// The enabled members that are on.
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
  /// Turns every member off (allowed only with allowSwitchOff, as the last one stays on otherwise).
  void SetAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  void Join(Toggle& toggle);
  void Leave(Toggle& toggle);
  /// Turns the other members off after one was turned on.
  void TurnOthersOff(Toggle& on, bool notify);

  std::vector<Ref<Toggle>> members_;
};

}  // namespace engine
