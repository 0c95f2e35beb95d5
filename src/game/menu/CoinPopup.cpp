/*
 * Shows a coin change for a limited time on the unscaled clock. Show writes the caption, restarts
 * the object and sets a deadline; Update, running on that same object, switches it off once the
 * deadline passes.
 */
#include "game/menu/CoinPopup.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/media/Animation.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Text.h"

namespace game {

SP_REGISTER_COMPONENT(CoinPopup) {
  type.Field("Amount", &CoinPopup::Amount);
  type.Field("Sound", &CoinPopup::Sound);
  type.Field("ShowSeconds", &CoinPopup::ShowSeconds);
  type.Method("Show", &CoinPopup::Show);
  type.SinglePerObject();
}

// Only the plus is added by hand, since std::to_string already writes the minus.
std::string CoinPopup::Caption(int coins) { return (coins > 0 ? "+" : "") + std::to_string(coins); }

void CoinPopup::Show(int coins) {
  if (coins == 0) return;
  Amount->text = Caption(coins);
  engine::GameObject& popup = gameObject();
  // Shown afresh, so its animation starts again from the pop.
  popup.SetActive(false);
  popup.SetActive(true);
  if (auto* animation = popup.GetComponent<engine::Animation>()) animation->Play();
  // A second call while the pop-up is up moves the deadline, so the newer amount gets its full
  // time.
  hideAt_ = engine::Runtime::Current().time().unscaledTime + ShowSeconds;
  if (coins > 0) {
    if (engine::AudioSource* sound = Sound.get()) sound->Play();
  }
}

void CoinPopup::Update() {
  if (engine::Runtime::Current().time().unscaledTime >= hideAt_) gameObject().SetActive(false);
}

}  // namespace game
