/*
 * Rewrites the text only when one of the two shared counts differs from the pair last displayed.
 */
#include "game/hud/AmmoManager.h"

#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/state/CrossSceneState.h"

namespace game {

SP_CROSS_SCENE_STATE(AmmoManager) {
  AmmoManager::AmmoLeft = 0;
  AmmoManager::TotalAmmo = 0;
}

SP_REGISTER_COMPONENT(AmmoManager) { type.Field("AmmoText", &AmmoManager::AmmoText); }

void AmmoManager::Awake() {
  if (auto* own = GetComponent<engine::Text>()) AmmoText = own;
}

void AmmoManager::Update() {
  engine::Text& text = *AmmoText;
  // shown_ forces the first write: counts of 0 and 0 equal the initial cached pair, so the text
  // would otherwise keep its old content.
  if (shown_ && AmmoLeft == shownLeft_ && TotalAmmo == shownTotal_) return;
  shownLeft_ = AmmoLeft;
  shownTotal_ = TotalAmmo;
  shown_ = true;
  text.text = engine::FormatDecimal(AmmoLeft) + " / " + engine::FormatDecimal(TotalAmmo);
}

}  // namespace game
