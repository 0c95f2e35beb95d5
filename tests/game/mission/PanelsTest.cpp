// The level's panels and buttons: the result panels with their coins, award and unlock
// rule, pause and resume, restart, next and home, hints, the coin bonus and the
// auto-fire toggle, pressed as a finger presses them.
#include <gtest/gtest.h>

#include "../CommitRecordingStore.h"
#include "../LevelFixture.h"
#include "adnet/ScriptedAds.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Toggle.h"
#include "game/menu/MainMenuManager.h"
#include "game/mission/GameManager.h"
#include "game/state/SavedKeys.h"

namespace game::leveltest {
namespace {

using engine::Prefs;
using nlohmann::json;

// Plays the level's panels from the button side. A test seeds Prefs and the MainMenuManager
// statics, launches, often wins through Complete(), presses a button by its scene path, then reads
// back the saved keys, the panel texts, the time scale and the recorded ad calls. Seeding comes
// before Launch() because the mission reads these values while it runs. Tests that loop over cases
// build their own LevelWorld for each one, so every case starts from a fresh level.
class PanelsTest : public LevelFixture {
 protected:
  /// Plays level index levelIndex: its group at that index of a 29-entry LevelsEnemy.
  static void PlayLevelIndex(LevelWorld& world, int levelIndex) {
    // Only the entry at levelIndex refers to level1, so the fixture's playable group sits at the
    // index under test and level0 fills the rest. levelIndex has to be 0 to 28; outside that range
    // no entry would refer to level1.
    json groups = json::array();
    for (int i = 0; i < 29; ++i) groups.push_back({{"ref", i == levelIndex ? "level1" : "level0"}});
    world.Controller()["LevelsEnemy"] = groups;
    world.Controller()["TestLevel"] = levelIndex;
  }
  // Wins the level in the order the mission needs: the kills first, one frame for the controller
  // to notice them, then the capture. The 2.5 s outlast the delay before the complete panel opens.
  // A failed ASSERT here leaves only this helper, and the calling test carries on.
  void Complete() {
    KillAll(1);
    Step();
    mission().FlagCaptured = true;
    RunFor(2.5);
    ASSERT_EQ(ActivePanels(), std::vector<int>{GameManager::kCompletePanel});
  }
};

TEST_F(PanelsTest, CompletionPaysTheAwardUnlocksTheNextMissionAndFreezesTime) {
  Prefs::SetInt(SavedKeys::TotalCash, 1000);
  // The fixture plays level index 1, which is mission 2, the newest one unlocked, so winning it
  // raises the stored value to 3. The balance goes from 1000 to 1250 with the award of 250.
  Prefs::SetInt(SavedKeys::MissionCompleted, 2);
  MainMenuManager::AwardMissionSpec = 250;
  adnet::ScriptedAds& ads = InstallAds();
  ads.SetInterstitialReady(true);
  Launch();
  Complete();
  EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), 1250);
  EXPECT_EQ(TextOf("compCash"), "1250");
  EXPECT_EQ(Prefs::GetInt(SavedKeys::MissionCompleted), 3);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(ads.CountCalls("ShowInterstitial()"), 1);
}

TEST_F(PanelsTest, TheAwardAndTheUnlockAreSavedAsOneCommit) {
  auto recorder = std::make_unique<testsupport::CommitRecordingStore>();
  // The reference is taken before the move. Moving the unique_ptr hands over ownership but leaves
  // the store at the same address, so it can still be asked for its commits afterwards.
  testsupport::CommitRecordingStore& store = *recorder;
  harness().runtime().SetPrefs(std::move(recorder));
  Prefs::SetInt(SavedKeys::MissionCompleted, 2);
  MainMenuManager::AwardMissionSpec = 250;
  Launch();
  Complete();
  ASSERT_EQ(Prefs::GetInt(SavedKeys::MissionCompleted), 3);
  // The commit that holds TotalCash must hold MissionCompleted too. A save between the two writes
  // would leave TotalCash in a commit of its own and fail here.
  EXPECT_EQ(store.CommitOf(SavedKeys::TotalCash), (testsupport::CommitRecordingStore::Commit{"TotalCash", "MissionCompleted"}));
}

TEST_F(PanelsTest, TheUnlockRuleRaisesOnlyTheNewestMissionUpToTwentyNine) {
  struct Case {
    int levelIndex;
    int stored;
    int after;
  };
  // The value rises by one step when it is at most the level index plus one: index 1 with 1
  // unlocked gives 2, not 3. Index 1 with 3 unlocked is a replay and changes nothing. Index 28 is
  // the last level and raises nothing, even from 28.
  for (Case c : {Case{0, 1, 2}, Case{1, 1, 2}, Case{1, 3, 3}, Case{26, 27, 28}, Case{27, 28, 29}, Case{27, 29, 29},
                 Case{28, 28, 28}, Case{28, 29, 29}}) {
    SCOPED_TRACE(testing::Message() << "level index " << c.levelIndex << " with " << c.stored << " unlocked");
    LevelWorld world;
    PlayLevelIndex(world, c.levelIndex);
    MainMenuManager::AwardMissionSpec = 40;
    Prefs::SetInt(SavedKeys::MissionCompleted, c.stored);
    world.Launch();
    ASSERT_EQ(world.mission().currentLevel(), c.levelIndex);
    // Called directly, which skips the kills, the capture and the delay, so only the payment and
    // the unlock are under test.
    world.mission().GameComplete();
    EXPECT_EQ(Prefs::GetInt(SavedKeys::MissionCompleted), c.after);
    EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), 40);  // paid on every completion, replays too
  }
}

TEST_F(PanelsTest, ALevelStartedWithoutTheMenuPaysNothingAndOpensItsPanelsWithoutAds) {
  // No award is set and no ads are installed, so the balance has to stay at 70 and opening the
  // complete panel must not record a fault.
  Prefs::SetInt(SavedKeys::TotalCash, 70);
  Launch();
  Complete();
  EXPECT_EQ(TextOf("compCash"), "70");
  EXPECT_TRUE(Faults().empty());
}

TEST_F(PanelsTest, PauseShowsOnlyItsPanelWithTheBalanceAndResumeOnlyThePlayHud) {
  Prefs::SetInt(SavedKeys::TotalCash, 42);
  adnet::ScriptedAds& ads = InstallAds();
  Launch();
  Press("Play/Pause");
  EXPECT_EQ(ActivePanels(), std::vector<int>{GameManager::kPausePanel});
  EXPECT_EQ(TextOf("pauseCash"), "42");
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(ads.CountCalls("IsInterstitialReady()"), 1);  // not ready: only logged
  EXPECT_TRUE(harness().LogContains("[Kavo Ads] Interstitial ad has not been cached."));
  Press("Paused/Resume");
  EXPECT_EQ(ActivePanels(), std::vector<int>{GameManager::kPlayPanel});
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(PanelsTest, RestartReplaysTheSameMissionAndKeepsTheCoins) {
  // With Test off the level comes from CurrentMission, so mission 2 plays index 1. The restarted
  // scene has to arrive at the same index from that static value.
  Controller()["Test"] = false;
  MainMenuManager::CurrentMission = 2;
  MainMenuManager::AwardMissionSpec = 100;
  Launch();
  Complete();
  // Kept only to compare addresses: a different "game" object afterwards proves that the scene was
  // loaded anew. It is not read through after the restart.
  engine::GameObject* before = &Object("game");
  PressAndLeave("Complete/Restart");
  Step();
  EXPECT_EQ(harness().runtime().activeScene().name(), "Level1");
  EXPECT_NE(&Object("game"), before);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(mission().currentLevel(), 1);
  // One award of 100 from an empty balance: restarting neither takes the coins back nor pays
  // again.
  EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), 100);
  EXPECT_EQ(ActivePanels(), std::vector<int>{GameManager::kPlayPanel});
}

TEST_F(PanelsTest, NextAndHomeGoToTheMenuWithTimeRunning) {
  for (bool next : {true, false}) {
    SCOPED_TRACE(next ? "Next" : "Home");
    LevelWorld world;
    MainMenuManager::CurrentMission = 2;
    world.Launch();
    // More than the full health of 110 at level index 1, so one hit loses the mission; the 2.5 s
    // then let the failed panel open.
    world.player().Damage(1000, nullptr, false);
    world.RunFor(2.5);
    if (next) world.mission().Next();
    else world.PressAndLeave("Failed/Home");
    world.Step();
    EXPECT_EQ(world.harness().runtime().activeScene().name(), "MainMenu");
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // Both ways end in the same menu with the same mission, and IsNext alone tells them apart.
    EXPECT_EQ(MainMenuManager::IsNext, next);
    EXPECT_EQ(MainMenuManager::CurrentMission, 2);
  }
}

TEST_F(PanelsTest, HintsOpenWithTheLevelsHintsAndClose) {
  for (const char* hints : {"Hints 1", ""}) {
    SCOPED_TRACE(hints);
    LevelWorld world;
    world.Level(1)["LevelHints"] = hints;
    world.Launch();
    world.Press("Play/Hints");
    EXPECT_TRUE(world.Object("hints").activeSelf());
    EXPECT_EQ(world.TextOf("hintsText"), hints);
    world.Press("HintsPanel/Close");
    EXPECT_FALSE(world.Object("hints").activeSelf());
  }
}

TEST_F(PanelsTest, TheCoinBonusLeavesItsGrantPendingUntilAVideoFinishes) {
  adnet::ScriptedAds& ads = InstallAds();
  Prefs::SetInt(SavedKeys::TotalCash, 10);
  Launch();
  Complete();
  Press("Complete/DoubleCoins");
  // The press marks the grant as pending before any video has been shown, so it survives there
  // being none ready.
  EXPECT_EQ(Prefs::GetInt(SavedKeys::DoubleCoins), 1);
  EXPECT_EQ(ads.CountCalls("ShowRewardedVideo()"), 0);  // none ready: the grant waits

  ads.SetRewardedReady(true);
  Press("Complete/DoubleCoins");
  EXPECT_EQ(ads.CountCalls("ShowRewardedVideo()"), 1);
  ASSERT_TRUE(ads.Emit(adnet::AdKind::RewardedVideo, adnet::AdEvent::Finish));
  // 10 + 500: two presses still pay once, because the pending mark is a flag and not a count, and
  // the finished video clears it.
  EXPECT_EQ(Prefs::GetInt(SavedKeys::TotalCash), 510);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::DoubleCoins), 0);
  EXPECT_EQ(TextOf("compCash"), "10");  // not refreshed by the grant
}

TEST_F(PanelsTest, TheAutoFireToggleSwitchesAutoFire) {
  Launch();
  ASSERT_FALSE(mission().AutoFire);
  Flip("Play/AutoFire");
  EXPECT_TRUE(mission().AutoFire);
  Flip("Play/AutoFire");
  EXPECT_FALSE(mission().AutoFire);
}

}  // namespace
}  // namespace game::leveltest
