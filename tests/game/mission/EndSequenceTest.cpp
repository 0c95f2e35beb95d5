// The end sequences, frame by frame: the fades to black, the pop-ups, the stopped clock
// and the result panel 2 s later (later still when paused in between); and the mends:
// a mission ends once, and a player at 1 hit point is alive.
#include <gtest/gtest.h>

#include <algorithm>

#include "../LevelFixture.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/menu/MainMenuManager.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelTimer.h"
#include "game/state/SavedKeys.h"
#include "kit/Player.h"
#include "kit/ScreenFade.h"

namespace game::leveltest {
namespace {

class EndSequenceTest : public LevelFixture {
 protected:
  int Count(const std::string& popUp) const {
    return static_cast<int>(std::count(popUpsShown().begin(), popUpsShown().end(), popUp));
  }
  /// Every enemy down and the capture made, as a zone would report it.
  void Win() {
    KillAll(1);
    Step();
    mission().FlagCaptured = true;
  }
  std::vector<float> Opacities() {
    std::vector<float> opacities;
    for (auto* fade : harness().runtime().FindObjectsOfType<kit::ScreenFade>()) opacities.push_back(fade->opacity());
    return opacities;
  }
};

TEST_F(EndSequenceTest, FailureFadesShowsThePopUpAtOnceAndThePanelTwoSecondsLater) {
  engine::Prefs::SetInt(SavedKeys::TotalCash, 1250);
  Launch();
  player().Damage(1000, nullptr, false);
  // The kit's death step fades on its own, and the failure sequence fades again.
  EXPECT_EQ(FadeCount(), 2);
  EXPECT_TRUE(clock().StopTimer);
  Step();
  EXPECT_EQ(PopUps(), std::vector<std::string>{"Mission Failed"});
  RunFor(1.0);
  for (float opacity : Opacities()) EXPECT_NEAR(opacity, 0.5f, 0.02f);
  RunFor(0.95);
  EXPECT_EQ(ActivePanels(), std::vector<int>{GameManager::kPlayPanel});
  EXPECT_EQ(engine::Time::timeScale(), 1);
  RunFor(0.1);
  EXPECT_EQ(ActivePanels(), std::vector<int>{GameManager::kFailedPanel});
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(TextOf("failCash"), "1250");
  // Frozen with the screen black: the overlays stay, the panel over them.
  Step(120);
  ASSERT_EQ(Opacities().size(), 2u);
  for (float opacity : Opacities()) EXPECT_NEAR(opacity, 1.0f, 1e-4f);
  EXPECT_FALSE(mission().callOnce());
}

TEST_F(EndSequenceTest, SuccessFadesTwiceShowsThePopUpAfterHalfASecondAndThePanelAfterTwo) {
  Launch();
  Win();
  Step();
  EXPECT_TRUE(mission().missionClosed());
  EXPECT_EQ(FadeCount(), 2);
  EXPECT_TRUE(clock().StopTimer);
  EXPECT_TRUE(PopUps().empty());
  RunFor(0.45);
  EXPECT_TRUE(PopUps().empty());
  RunFor(0.1);
  EXPECT_EQ(PopUps(), std::vector<std::string>{"Mission Completed"});
  RunFor(1.4);
  EXPECT_EQ(ActivePanels(), std::vector<int>{GameManager::kPlayPanel});
  RunFor(0.1);
  EXPECT_EQ(ActivePanels(), std::vector<int>{GameManager::kCompletePanel});
  EXPECT_EQ(Count("Mission Completed"), 1);
}

TEST_F(EndSequenceTest, PausingBetweenTheEndAndItsPanelDelaysThePanelUntilResumed) {
  Launch();
  player().Damage(1000, nullptr, false);
  RunFor(1);
  mission().Pause();
  Step(300);
  EXPECT_EQ(ActivePanels(), std::vector<int>{GameManager::kPausePanel});
  mission().Resume();
  RunFor(0.9);
  EXPECT_EQ(ActivePanels(), std::vector<int>{GameManager::kPlayPanel});
  RunFor(0.2);
  EXPECT_EQ(ActivePanels(), std::vector<int>{GameManager::kFailedPanel});
}

// A mission ends once: a win within the 2 s after the clock failed it opens no second
// panel and pays nothing; a death within the 2 s after the clock won it changes nothing.
TEST_F(EndSequenceTest, AMissionEndsOnceWhateverArrivesDuringItsEndSequence) {
  struct Case {
    const char* what;
    nlohmann::json level;
    bool dieAfter;
    int panel;
  };
  const Case cases[] = {
      {"a win after a clock failure", {{"TimeLevel", true}, {"TotalTime", 0.5f}}, false, GameManager::kFailedPanel},
      {"a death after a clock success",
       {{"DefendFlag", true}, {"TimeToDefend", 0.5f}, {"CompleteOnTimeOver", true},
        {"ActivateAnotherObjectAfterFirstFlag", true}, {"FirstKills", 3}},
       true, GameManager::kCompletePanel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelWorld world;
    for (const auto& [key, value] : c.level.items()) world.Level(1)[key] = value;
    MainMenuManager::AwardMissionSpec = 300;
    engine::Prefs::SetInt(SavedKeys::MissionCompleted, 2);
    world.Launch();
    world.RunFor(0.6);
    ASSERT_TRUE(world.mission().missionClosed());
    world.RunFor(1);
    if (c.dieAfter) {
      world.player().Damage(1000, nullptr, false);
    } else {
      world.KillAll(1);
      world.Step();
      world.mission().FlagCaptured = true;
    }
    world.RunFor(4);
    EXPECT_EQ(world.ActivePanels(), std::vector<int>{c.panel});
    const auto& shown = world.popUpsShown();
    bool paid = c.panel == GameManager::kCompletePanel;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Mission Failed"), paid ? 0 : 1);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Mission Completed"), paid ? 1 : 0);
    EXPECT_EQ(engine::Prefs::GetInt(SavedKeys::TotalCash), paid ? 300 : 0);
    EXPECT_EQ(engine::Prefs::GetInt(SavedKeys::MissionCompleted), paid ? 3 : 2);
  }
}

TEST_F(EndSequenceTest, EndSequencesCalledAgainDoNothing) {
  Launch();
  mission().GameOverDelayed();
  mission().GameCompleteDelayed();
  mission().GameOverDelayed();
  EXPECT_EQ(FadeCount(), 1);
  RunFor(3);
  EXPECT_EQ(popUpsShown(), std::vector<std::string>{"Mission Failed"});
  EXPECT_EQ(ActivePanels(), std::vector<int>{GameManager::kFailedPanel});
}

// The kit's player dies below 1 hit point; the controller's guard uses the same test.
TEST_F(EndSequenceTest, APlayerAtOneHitPointCanStillWin) {
  Launch();
  player().Damage(109, nullptr, false);
  ASSERT_FLOAT_EQ(player().hitPoints, 1);
  ASSERT_FALSE(player().dead());
  Step();
  EXPECT_TRUE(mission().callOnce());
  Win();
  RunFor(2.5);
  EXPECT_EQ(ActivePanels(), std::vector<int>{GameManager::kCompletePanel});
}

TEST_F(EndSequenceTest, TheDyingGuardClosesTheMissionBelowOneHitPoint) {
  Launch();
  player().hitPoints = 0.5f;  // the kit's death step is yet to come
  Step();
  EXPECT_FALSE(mission().callOnce());
  Win();
  RunFor(3);
  EXPECT_FALSE(mission().missionClosed());
  EXPECT_EQ(ActivePanels(), std::vector<int>{GameManager::kPlayPanel});
}

}  // namespace
}  // namespace game::leveltest
