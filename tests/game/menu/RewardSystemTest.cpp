// The daily reward on the shipped menu scene with a fixed clock: the schedule over five
// claims, a claim that comes too early, a relaunch on a SQLite store, the countdown
// texts, and the reward clock itself.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>

#include "../CommitRecordingStore.h"
#include "MenuFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/state/SavedKeys.h"

namespace game::menutest {
namespace {

using engine::Prefs;
using std::chrono::seconds;
using Amounts = std::vector<std::string>;


// Drives the daily reward through its claim button and a clock the test moves by hand, then reads
// the outcome from the saved keys, the day buttons and the claim button's sprite. A claim pays,
// saves its time and closes one day's slot; the next is accepted 60 seconds later. DailyReward
// counts the slots used in the current cycle and Multiplier sets how much a claim pays. Moving the
// clock changes nothing on screen until a frame runs, which is why Wait always steps after
// advancing it. A store of the test's own must be in place before the menu launches.
class RewardSystemTest : public MenuFixture {
 protected:
  void OpenPanel() {
    Launch();
    Press("Home/DailyReward");
  }
  void Claim() { Press(std::string(kRewardWindow) + "ClaimButton"); }
  Amounts AmountTexts() {
    Amounts amounts;
    for (int day = 1; day <= 4; ++day) amounts.push_back(TextAt(std::string(kRewardWindow) + "Day" + std::to_string(day) + "/Amount"));
    return amounts;
  }
  std::vector<bool> DayButtonsInteractable() {
    std::vector<bool> states;
    for (auto& day : reward().DailyButtons) states.push_back(day->GetComponent<engine::Button>()->interactable);
    return states;
  }
  const std::string& Sprite() { return reward().ClaimButton->GetComponent<engine::Image>()->sprite; }
  int Coins() { return Prefs::GetInt(SavedKeys::TotalCash); }
  void Wait(int secondsOnTheClock) {
    harness().clock().Advance(seconds(secondsOnTheClock));
    harness().Step();
  }
};

TEST_F(RewardSystemTest, EachClaimIsSavedAsOneCommit) {
  using Commit = testsupport::CommitRecordingStore::Commit;
  auto recorder = std::make_unique<testsupport::CommitRecordingStore>();
  // Taken before the move: the runtime owns the store afterwards, and this reference is the test's
  // only way to it.
  testsupport::CommitRecordingStore& store = *recorder;
  harness().runtime().SetPrefs(std::move(recorder));
  OpenPanel();
  Claim();
  // Cash, claim time and slot count belong together: if they were saved apart, a stop between them
  // could leave the cash paid and the claim still open. Multiplier is absent because the first
  // claim does not change it.
  EXPECT_EQ(store.CommitOf(SavedKeys::TotalCash), (Commit{"lastPlayTime", "TotalCash", "DailyReward"}));
  Wait(60);
  Claim();
  ASSERT_EQ(Coins(), 300);
  EXPECT_EQ(store.CommitOf(SavedKeys::TotalCash), (Commit{"Multiplier", "TotalCash", "lastPlayTime", "DailyReward"}));
}

TEST_F(RewardSystemTest, FreshInstallCanClaimAtOnce) {
  OpenPanel();
  EXPECT_TRUE(Object("DailyRewardPanel").activeSelf());
  EXPECT_EQ(Sprite(), reward().Claim) << "the frame after the panel opened";
  EXPECT_EQ(TextAt(std::string(kRewardWindow) + "TimeLeft"), "00:00:00");
  EXPECT_EQ(AmountTexts(), (Amounts{"100", "200", "300", "400"}));
  EXPECT_EQ(Prefs::GetInt(SavedKeys::Multiplier), 1);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::UpdateDailyReward), 0);
  // The key itself must have been written, not merely read as 0.
  EXPECT_TRUE(Prefs::HasKey(SavedKeys::UpdateDailyReward));
  Press(std::string(kRewardWindow) + "Close");
  EXPECT_FALSE(Object("DailyRewardPanel").activeSelf());
}

TEST_F(RewardSystemTest, FiveClaimsPayOneHundredMoreEachAndTheCycleStartsAgainAfterFour) {
  OpenPanel();
  Claim();
  EXPECT_EQ(Coins(), 100);
  EXPECT_TRUE(harness().LogContains("Initial Timestamp saved..."));
  EXPECT_EQ(Prefs::GetInt(SavedKeys::Multiplier), 1) << "the first claim leaves the multiplier";
  EXPECT_EQ(DayButtonsInteractable(), (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(Sprite(), reward().Claimed);
  EXPECT_EQ(TextAt(std::string(kRewardWindow) + "TimeLeft"), "00:01:00");
  Wait(1);
  EXPECT_EQ(TextAt(std::string(kRewardWindow) + "TimeLeft"), "00:00:59") << "counting down";

  Wait(29);
  Claim();  // 30 s after the first: too early
  EXPECT_EQ(Sprite(), reward().NotReady);
  EXPECT_EQ(Coins(), 100);

  // Running totals: the second claim adds 200 to the first 100, the third 300 and the fourth 400.
  const int expectedCoins[] = {300, 600, 1000};
  for (int claim = 2; claim <= 4; ++claim) {
    SCOPED_TRACE(claim);
    Wait(60);
    EXPECT_EQ(Sprite(), reward().Claim);
    // The fourth straight from the handler, to see the full cycle before the next frame.
    if (claim < 4) Claim(); else reward().giveTimePrize(0);
    EXPECT_EQ(Coins(), expectedCoins[claim - 2]);
    EXPECT_EQ(Sprite(), reward().Claimed);
    EXPECT_EQ(Prefs::GetInt(SavedKeys::Multiplier), claim);
  }
  EXPECT_EQ(Prefs::GetInt(SavedKeys::DailyReward), 4);
  EXPECT_EQ(DayButtonsInteractable(), (std::vector<bool>{false, false, false, false}));

  harness().Step();  // the count of 4 is deleted and every day opens again
  EXPECT_FALSE(Prefs::HasKey(SavedKeys::DailyReward));
  EXPECT_EQ(DayButtonsInteractable(), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(AmountTexts(), (Amounts{"100", "200", "300", "400"}));
  // The amounts follow the reopened days one frame later. The fifth claim below then pays the 500
  // shown first.
  harness().Step();
  EXPECT_EQ(AmountTexts(), (Amounts{"500", "600", "700", "800"}));

  Wait(60);
  // A marker that is none of the reward's own sprites, so that any assignment during the claim
  // would show.
  reward().ClaimButton->GetComponent<engine::Image>()->sprite = "as it was";
  Claim();
  // 1000 from the first four claims and 500 for the fifth: the days start again, but the payout
  // keeps rising.
  EXPECT_EQ(Coins(), 1500);
  EXPECT_EQ(DayButtonsInteractable(), (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(Sprite(), "as it was") << "a claim into slot 0 leaves the sprite";
  EXPECT_EQ(TextAt("TopBar/TotalCash"), "1500");
}

TEST_F(RewardSystemTest, ARelaunchAfterTwoClaimsContinuesTheCycle) {
  UseSqliteStore();
  OpenPanel();
  Claim();
  Wait(60);
  Claim();
  ASSERT_EQ(Coins(), 300);

  Relaunch();
  harness().clock().Advance(seconds(120));
  Press("Home/DailyReward");
  // Read back from the store, the amounts start at 200 and not at a fresh install's 100.
  EXPECT_EQ(AmountTexts(), (Amounts{"200", "300", "400", "500"}));
  EXPECT_EQ(DayButtonsInteractable(), (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(Sprite(), reward().Claim);
  Claim();
  EXPECT_EQ(Coins(), 600) << "the third claim pays 300";
  EXPECT_EQ(Prefs::GetInt(SavedKeys::DailyReward), 3);
}

TEST_F(RewardSystemTest, TheCountdownShowsHoursMinutesAndSecondsOfADay) {
  Launch();
  struct Case {
    int remaining;
    const char* text;
  };
  // 3725 s is 1 h, 2 min and 5 s. 90000 s is 25 h, and the hours start again after 24, so it reads
  // 01. Below zero the text stays at zero.
  const Case cases[] = {{3725, "01:02:05"}, {90000, "01:00:00"}, {0, "00:00:00"}, {-50, "00:00:00"}, {59, "00:00:59"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remaining);
    // The claim was made so long ago that this much of the wait is left now.
    Prefs::SetInt(SavedKeys::LastPlayTime, reward().timestamp + c.remaining - reward().delaTimeForPrize);
    harness().Step();
    // The number itself is not held at zero: -50 stays -50, and only the texts stop there.
    EXPECT_EQ(reward().TemTime, c.remaining);
    EXPECT_EQ(TextAt(std::string(kRewardWindow) + "TimeLeft"), c.text);
    EXPECT_EQ(TextAt("Home/TimeLeftDRS"), std::string("NEXT AWARD IN : ") + c.text);
  }
}

TEST_F(RewardSystemTest, SlotsFollowTheNumberOfDayButtons) {
  for (size_t days : {size_t{1}, size_t{0}}) {
    SCOPED_TRACE(days);
    // Without this the second round would find the first round's claim time and multiplier, and
    // would not be a first claim paying 100.
    Prefs::DeleteAll();
    Launch();
    reward().DailyButtons.resize(days);
    reward().giveTimePrize(0);
    EXPECT_EQ(Coins(), 100);
    // With one button the claim uses slot 0 and saves the count. With none there is no slot to
    // count, yet the 100 is still paid.
    EXPECT_EQ(Prefs::HasKey(SavedKeys::DailyReward), days == 1);
    if (days == 1) {
      EXPECT_EQ(DayButtonsInteractable(), std::vector<bool>{false});
    }
  }
}

TEST_F(RewardSystemTest, AClaimBeforeTheFirstFrameTakesTheTimeOfTheWake) {
  // The assets are added by hand and the scene loaded directly, so the test can act between the
  // wake and the first frame.
  harness().AddAsset("build.json", buildList);
  harness().AddAsset("scenes/MainMenu.json", menuScene);
  LoadScene("MainMenu");  // woken, not started: a tap in this very frame
  reward().giveTimePrize(0);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::LastPlayTime), 1767196800);
}

TEST_F(RewardSystemTest, TheRewardClockCountsWholeSecondsFromEightOClockOnNewYearsDay1970) {
  using std::chrono::milliseconds;
  using std::chrono::system_clock;
  const system_clock::time_point origin{RewardSystem::kRewardClockOrigin};
  // The origin lies 8 hours, or 28800 s, after the Unix epoch, so the clock reads that much less
  // than Unix time.
  EXPECT_EQ(RewardSystem::RewardClock(origin, system_clock::time_point(seconds(1767225600))), 1767196800);
  EXPECT_EQ(RewardSystem::RewardClock(origin, origin + milliseconds(1900)), 1) << "truncated";
  // Rounding down would give -2 here.
  EXPECT_EQ(RewardSystem::RewardClock(origin, origin - milliseconds(1900)), -1) << "toward zero";
  // 2^32 seconds do not fit in 32 bits, and a plain narrowing would wrap to 0. The 1 is widened
  // first because shifting a 32-bit int by 32 is undefined.
  EXPECT_EQ(RewardSystem::RewardClock(origin, origin + seconds(std::int64_t{1} << 32)),
            std::numeric_limits<std::int32_t>::max())
      << "past January 2038 the clock stops";

  Launch();
  EXPECT_EQ(reward().timestamp, 1767196800) << "the harness clock: 2026-01-01 00:00 UTC";
}

}  // namespace
}  // namespace game::menutest
