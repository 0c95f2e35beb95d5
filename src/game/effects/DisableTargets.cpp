#include "game/effects/DisableTargets.h"

#include <vector>

#include "engine/ui/Text.h"

namespace game {

namespace {
// Images on the root's object and its active descendants; disabled images count, images
// on inactive objects do not.
std::vector<engine::Image*> GroupOf(const engine::Ref<engine::Image>& root) {
  return root->gameObject().GetComponentsInChildren<engine::Image>();
}

void SetGroupEnabled(const engine::Ref<engine::Image>& root, bool enabled) {
  for (engine::Image* image : GroupOf(root)) image->SetEnabled(enabled);
}
}  // namespace

SP_REGISTER_COMPONENT(DisableTargets) {
  type.Field("TargetBlue", &DisableTargets::TargetBlue);
  type.Field("TargetRed", &DisableTargets::TargetRed);
  type.Method("Click", &DisableTargets::Click);
  type.NoFrameSteps();
}

void DisableTargets::Click() {
  const bool shown = TargetBlue->enabled();
  SetGroupEnabled(TargetBlue, !shown);
  SetGroupEnabled(TargetRed, !shown);
  engine::Ref<engine::Text> label = GetComponentInChildren<engine::Text>();
  label->text = shown ? "Enable targets" : "Disable targets";
}

}  // namespace game
