// The menu's timed daily reward: coins may be claimed once every delaTimeForPrize
// seconds, in cycles of four slots shown as four day buttons, each timed claim paying
// more than the one before, with a live countdown to the next claim. What matters across
// runs is in the saved keys "DailyReward", "Multiplier", "lastPlayTime" and "TotalCash";
// the component only caches the clock, the countdown and a refresh request.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class RewardSystem : public engine::Component {
 public:
  /// The reward clock's origin: 1970-01-01 08:00:00 UTC.
  static constexpr std::chrono::seconds kRewardClockOrigin{8 * 3600};

  // --- Scene fields ------------------------------------------------------------------------
  engine::Ref<engine::GameObject> DailyRewPanel;
  /// Carries the Image whose sprite shows the claim state.
  engine::Ref<engine::GameObject> ClaimButton;
  /// One object with a Button per slot of a cycle.
  std::vector<engine::Ref<engine::GameObject>> DailyButtons;
  /// Sprite names: a claim is possible, was just made, is refused.
  std::string Claim;
  std::string Claimed;
  std::string NotReady;
  /// hh:mm:ss.
  engine::Ref<engine::Text> TimeLeft;
  engine::Ref<engine::Text> RewardText1;
  engine::Ref<engine::Text> RewardText2;
  engine::Ref<engine::Text> RewardText3;
  engine::Ref<engine::Text> RewardText4;
  /// "NEXT AWARD IN : " hh:mm:ss.
  engine::Ref<engine::Text> TimeLeftDRS;
  /// Seconds that must pass after a claim before the next one.
  int delaTimeForPrize = 60;
  /// The base amount of a reward, in coins.
  int DailyCash = 100;
  // What the player sees of the cycle (each may be left unset):
  /// The claim button's caption, kept in step with its sprite: "CLAIM", "CLAIMED", "NOT YET".
  engine::Ref<engine::Text> ClaimLabel;
  /// One per day button: today's slot (the one a claim now fills, or the one claimed
  /// last while the next must wait) shows its highlight.
  std::vector<engine::Ref<engine::GameObject>> DayHighlights;
  /// One per day button: a mark shown on the slots claimed in this cycle.
  std::vector<engine::Ref<engine::GameObject>> DayChecks;

  // --- State -------------------------------------------------------------------------------
  /// The reward clock in whole seconds, refreshed every frame.
  std::int32_t timestamp = 0;
  std::chrono::system_clock::time_point FirstRewardTime{kRewardClockOrigin};
  int Hours = 0;
  int Minutes = 0;
  int Seconds = 0;
  /// Seconds left until the next claim; zero or less when one is possible.
  int TemTime = 0;
  /// Asks the next frame to refresh the four amount texts.
  bool UpdateDRS = false;

  // --- Lifecycle -----------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;

  // --- Operations bound in the scene -----------------------------------------------------------
  /// Claims the reward when the wait is over (Pid is ignored).
  void giveTimePrize(int Pid);
  /// Opens the panel; the next frame shows whether a claim is possible.
  void DRPToggle();
  void close();

  /// Whole seconds from origin to now, truncated toward zero and held within 32 bits
  /// (the count passes the 32-bit range in January 2038; it stops there).
  static std::int32_t RewardClock(std::chrono::system_clock::time_point origin,
                                  std::chrono::system_clock::time_point now);

 private:
  void ShowAmounts(int firstFactor);
  /// Today's highlight and the claimed marks.
  void ShowSlots();
  void SetClaimSprite(const std::string& sprite);
  engine::Button& DayButton(size_t index) const;
};

}  // namespace game
