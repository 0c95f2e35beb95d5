// A change of the coin balance shown where the player looks for coins: "+100" (or
// "-800") pops up, rises and fades with its object's Animation, and the coin sound plays
// for a gain. The menu shows it whenever the balance changes: a daily claim, a purchase,
// a rewarded video's coins.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animation;
class AudioSource;
class Text;
}  // namespace engine

namespace game {

class CoinPopup : public engine::Component {
 public:
  // --- Scene fields --------------------------------------------------------------------------
  /// Shows the amount.
  engine::Ref<engine::Text> Amount;
  /// Plays its clip for a gain; may be left unset.
  engine::Ref<engine::AudioSource> Sound;
  /// Seconds (unscaled) the pop-up stays up.
  float ShowSeconds = 1.4f;

  /// Shows the change (nothing for 0) from now on, replacing one still shown.
  void Show(int coins);
  /// Hides the pop-up once its time is up.
  void Update() override;

  /// What the pop-up reads for a change: "+100", "-800".
  static std::string Caption(int coins);

 private:
  double hideAt_ = 0;
};

}  // namespace game
