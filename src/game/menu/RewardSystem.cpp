/*
 * Measures a saved claim time against a wall clock, so the wait goes on counting while the game is
 * closed. Update refreshes the clock, works out the countdown and redraws the slots. giveTimePrize
 * compares against that cached clock instead of reading the time itself, so the clock has to be
 * filled before a claim can arrive. A claim writes the saved values and the claim sprite; the next
 * Update turns the saved values into the countdown, the highlight and the checks. The cycle
 * restarts in Update as well, not in the claim that filled the last slot.
 */
#include "game/menu/RewardSystem.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/SavedKeys.h"
#include "game/state/SavedProgress.h"

namespace game {

using engine::Prefs;

namespace {

constexpr int kSecondsPerHour = 3600;
constexpr int kSecondsPerMinute = 60;
constexpr int kHoursShown = 24;  // the countdown shows hours of a day only

// Saturates instead of wrapping, so a value worked out in 64 bits keeps its sign when it is stored
// in an int: 3,000,000,000 becomes 2,147,483,647.
int HoldTo32Bits(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

std::string ClockText(int hours, int minutes, int seconds) {
  return engine::Format00(hours) + ":" + engine::Format00(minutes) + ":" + engine::Format00(seconds);
}

}  // namespace

SP_REGISTER_COMPONENT(RewardSystem) {
  type.Field("DailyRewPanel", &RewardSystem::DailyRewPanel);
  type.Field("ClaimButton", &RewardSystem::ClaimButton);
  type.Field("DailyButtons", &RewardSystem::DailyButtons);
  type.Field("Claim", &RewardSystem::Claim).NamesAsset(engine::AssetKind::Sprite);
  type.Field("Claimed", &RewardSystem::Claimed).NamesAsset(engine::AssetKind::Sprite);
  type.Field("NotReady", &RewardSystem::NotReady).NamesAsset(engine::AssetKind::Sprite);
  type.Field("TimeLeft", &RewardSystem::TimeLeft);
  type.Field("RewardText1", &RewardSystem::RewardText1);
  type.Field("RewardText2", &RewardSystem::RewardText2);
  type.Field("RewardText3", &RewardSystem::RewardText3);
  type.Field("RewardText4", &RewardSystem::RewardText4);
  type.Field("TimeLeftDRS", &RewardSystem::TimeLeftDRS);
  type.Field("delaTimeForPrize", &RewardSystem::delaTimeForPrize);
  type.Field("DailyCash", &RewardSystem::DailyCash);
  type.Field("ClaimLabel", &RewardSystem::ClaimLabel);
  type.Field("DayHighlights", &RewardSystem::DayHighlights);
  type.Field("DayChecks", &RewardSystem::DayChecks);
  type.Method("giveTimePrize", &RewardSystem::giveTimePrize);
  type.Method("DRPToggle", &RewardSystem::DRPToggle);
  type.Method("close", &RewardSystem::close);
  type.SinglePerObject();
}

std::int32_t RewardSystem::RewardClock(std::chrono::system_clock::time_point origin,
                                       std::chrono::system_clock::time_point now) {
  // Ticks of 100 ns, as the clock's platform counts them, then seconds as a double.
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  // The fraction survives the division and is dropped only by the final cast: 25,000,000 ticks are
  // 2.5 and give 2. A time before the origin gives a negative count, -2.5 becoming -2.
  double seconds = static_cast<double>(std::chrono::duration_cast<Ticks>(now - origin).count()) / 1e7;
  // Truncation toward zero; a count past 32 bits would be undefined, so it stops at the limits.
  double held = std::clamp(seconds, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                           static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  return static_cast<std::int32_t>(held);
}

// --- Lifecycle -----------------------------------------------------------------------------------

void RewardSystem::Awake() {
  // A claim can arrive before the first frame's Update (a tap in the frame the menu
  // opened); it then sees the time of the wake, not the 1970 origin.
  timestamp = RewardClock(FirstRewardTime, engine::Clock::UtcNow());
}

void RewardSystem::Start() {
  UpdateDRS = true;
  int claimed = Prefs::GetInt(SavedKeys::DailyReward);
  // The stored count is also the index of the next free slot. A count of 2 locks slots 0 and 1 and
  // leaves slot 2 and those after it open.
  for (size_t i = 0; i < DailyButtons.size(); ++i) DayButton(i).interactable = static_cast<int>(i) >= claimed;
  SavedProgress::ApplyDailyRewardStart();
  ShowAmounts(Prefs::GetInt(SavedKeys::Multiplier));
  UpdateDRS = false;
}

void RewardSystem::Update() {
  timestamp = RewardClock(FirstRewardTime, engine::Clock::UtcNow());

  if (UpdateDRS) {
    // A timed claim pays DailyCash times the stored multiplier plus one, so the first label starts
    // at that factor.
    ShowAmounts(Prefs::GetInt(SavedKeys::Multiplier) + 1);
    UpdateDRS = false;
  }

  // Held in 64 bits because the difference and the sum below can leave the int range when the two
  // times lie far apart.
  std::int64_t lastClaim = Prefs::GetInt(SavedKeys::LastPlayTime);
  // A claim opens in the very second the wait ends. With a claim at 1000 and a wait of 60, 1059
  // leaves TemTime at 1 and 1060 brings it to 0 and shows Claim. ShowSlots and giveTimePrize
  // repeat this test, so the three must change together or the menu would offer a claim that is
  // then refused.
  if (timestamp - lastClaim >= delaTimeForPrize) SetClaimSprite(Claim);
  TemTime = HoldTo32Bits(delaTimeForPrize + lastClaim - timestamp);

  // Restarts the cycle once the count has gone past its maximum, and opens the day buttons again.
  // Multiplier is not touched here, so the next cycle's amounts carry on from it. The refresh
  // request is set after this frame's check for it, so the labels follow one frame later.
  if (Prefs::GetInt(SavedKeys::DailyReward) > SavedKeys::kDailyRewardMax) {
    Prefs::DeleteKey(SavedKeys::DailyReward);
    UpdateDRS = true;
    for (size_t i = 0; i < DailyButtons.size(); ++i) DayButton(i).interactable = true;
  }

  if (TemTime > 0) {
    // Whole days are dropped: 90,000 seconds left is 25 hours, and 25 % 24 shows 01:00:00. A
    // TemTime of zero or less goes to the other branch, since its remainders could be negative.
    Hours = (TemTime / kSecondsPerHour) % kHoursShown;
    Minutes = (TemTime / kSecondsPerMinute) % 60;
    Seconds = TemTime % 60;
  } else {
    Hours = Minutes = Seconds = 0;
  }
  TimeLeft->text = ClockText(Hours, Minutes, Seconds);
  TimeLeftDRS->text = "NEXT AWARD IN : " + ClockText(Hours, Minutes, Seconds);
  // Runs after the possible restart above, so the highlight and the checks are drawn from the new
  // count rather than the finished cycle's.
  ShowSlots();
}

// With a count of 2, slots 0 and 1 are checked, and the highlight is on slot 2 when a claim is
// possible or on slot 1 during the wait. A count of 0 during the wait makes today -1, which
// matches no slot.
void RewardSystem::ShowSlots() {
  int claimed = Prefs::GetInt(SavedKeys::DailyReward);
  bool ready = static_cast<std::int64_t>(timestamp) - Prefs::GetInt(SavedKeys::LastPlayTime) >= delaTimeForPrize;
  int today = ready ? claimed : claimed - 1;
  for (size_t i = 0; i < DayHighlights.size(); ++i) DayHighlights[i]->SetActive(static_cast<int>(i) == today);
  for (size_t i = 0; i < DayChecks.size(); ++i) DayChecks[i]->SetActive(static_cast<int>(i) < claimed);
}

// --- Claims --------------------------------------------------------------------------------------

void RewardSystem::giveTimePrize(int /*Pid*/) {
  // A claim's coins, its time and its slot are saved together: a crash never pays a claim
  // twice or marks one claimed unpaid.
  Prefs::Batch claim;
  // The presence of the key, not its value, tells a first claim from a later one, so no wait is
  // tested on this path.
  if (!Prefs::HasKey(SavedKeys::LastPlayTime)) {
    // The first claim ever pays the base amount and leaves the multiplier alone.
    Prefs::SetInt(SavedKeys::LastPlayTime, timestamp);
    engine::Log::Info("Initial Timestamp saved...");
    SavedProgress::AddCash(DailyCash);
    if (!DailyButtons.empty()) {
      Prefs::SetInt(SavedKeys::DailyReward, 1);
      DayButton(0).interactable = false;
    }
    SetClaimSprite(Claimed);
    return;
  }

  if (static_cast<std::int64_t>(timestamp) - Prefs::GetInt(SavedKeys::LastPlayTime) >= delaTimeForPrize) {
    // Raised before paying: with DailyCash 100 and a stored multiplier of 1, the claim pays 200
    // and stores 2. The product is formed in 64 bits and held at the int limit.
    int multiplier = Prefs::GetInt(SavedKeys::Multiplier) + 1;
    Prefs::SetInt(SavedKeys::Multiplier, multiplier);
    SavedProgress::AddCash(HoldTo32Bits(static_cast<std::int64_t>(DailyCash) * multiplier));
    Prefs::SetInt(SavedKeys::LastPlayTime, timestamp);
    // The claimed slot is the one at the stored count; the sprite turns Claimed only
    // for the slots passed on the way, so a claim into slot 0 leaves it as it was.
    for (size_t i = 0; i < DailyButtons.size(); ++i) {
      // The count is read again on each pass, so the break is essential. Without it the count just
      // raised would match the next index too, and one claim would use up the remaining slots.
      if (static_cast<int>(i) == Prefs::GetInt(SavedKeys::DailyReward)) {
        Prefs::SetInt(SavedKeys::DailyReward, static_cast<int>(i) + 1);
        DayButton(i).interactable = false;
        break;
      }
      SetClaimSprite(Claimed);
    }
    return;
  }

  // A refused claim saves nothing; only the sprite and its caption change.
  SetClaimSprite(NotReady);
}

void RewardSystem::DRPToggle() {
  DailyRewPanel->SetActive(true);
  // Update changes the sprite only when a claim is possible. Starting from NotReady keeps a
  // Claimed left by an earlier claim from still showing during the wait.
  SetClaimSprite(NotReady);
}

void RewardSystem::close() { DailyRewPanel->SetActive(false); }

// --- Helpers -------------------------------------------------------------------------------------

void RewardSystem::ShowAmounts(int firstFactor) {
  const engine::Ref<engine::Text>* texts[] = {&RewardText1, &RewardText2, &RewardText3, &RewardText4};
  for (int k = 0; k < 4; ++k) {
    // The labels carry four consecutive factors: DailyCash 100 and a firstFactor of 3 give 300,
    // 400, 500 and 600.
    std::int64_t amount = static_cast<std::int64_t>(DailyCash) * (static_cast<std::int64_t>(firstFactor) + k);
    engine::Text& label = **texts[k];
    label.text = std::to_string(amount);
  }
}

// The caption is found by comparing sprite names, so the three names have to differ. If two are
// equal, the first match in the order Claim, Claimed, NotReady decides the caption. The label may
// be unset, but a button without an Image throws.
void RewardSystem::SetClaimSprite(const std::string& sprite) {
  auto* image = ClaimButton->GetComponent<engine::Image>();
  if (image == nullptr) throw engine::MissingReference("the ClaimButton \"" + ClaimButton->name() + "\" has no Image");
  image->sprite = sprite;
  if (engine::Text* label = ClaimLabel.get()) {
    if (sprite == Claim) label->text = "CLAIM";
    else if (sprite == Claimed) label->text = "CLAIMED";
    else if (sprite == NotReady) label->text = "NOT YET";
  }
}

// Throws for an index past the list, by way of at(), and for an object without a Button, so
// callers can use the reference without a check.
engine::Button& RewardSystem::DayButton(size_t index) const {
  engine::GameObject& day = *DailyButtons.at(index);
  auto* button = day.GetComponent<engine::Button>();
  if (button == nullptr) throw engine::MissingReference("the day button \"" + day.name() + "\" has no Button");
  return *button;
}

}  // namespace game
