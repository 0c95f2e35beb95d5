// The mission paths by the precedence of the level flags: what the set-up does with the
// kill target and the clock, what happens when the kill target is reached, and how each
// path is won and lost, played through to its result panel.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "../LevelFixture.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelManager.h"
#include "game/mission/LevelTimer.h"
#include "kit/Enemy.h"
#include "kit/Player.h"

namespace game::leveltest {
namespace {

using nlohmann::json;

// The helpers are public because the play functions of the cases are free functions and lambdas
// that drive the fixture from outside.
class MissionPaths : public LevelFixture {
 public:
  /// Stands in a zone until its bar has filled, then steps out.
  void Capture(std::string_view zone) {
    // The zone's object must already be active, so the kill target has to be reached and a frame
    // stepped before this is called.
    EnterZone(zone);
    // Ten seconds have to outlast the fill of each zone used here. A capture that wins at once may
    // have its result panel open before this returns, which RunToResult still finds.
    RunFor(10);
    Teleport({0, 0, -10});
    Step(2);
  }

  // Writes into level 1's data, so it must run before Launch. Fields that aren't named keep the
  // fixture's values, such as the kill target of three.
  void Configure(const json& levelFields) {
    for (const auto& [key, value] : levelFields.items()) Level(1)[key] = value;
  }

  // Returns the whole set of active objectives, so a comparison also fails when an objective is on
  // that should be off.
  std::set<std::string> ActiveObjectives() const {
    std::set<std::string> active;
    for (const char* id : {"flag", "bomb", "plantZone", "nextFlag", "defendFlag"})
      if (Object(id).activeSelf()) active.insert(id);
    return active;
  }
};

// --- Set-up ------------------------------------------------------------------------------------

struct SetUpCase {
  const char* name;
  // GoogleTest finds this by name and prints the case's name in its messages instead of the raw
  // bytes of the struct.
  friend void PrintTo(const SetUpCase& c, std::ostream* out) { *out << c.name; }
  json level;
  int killTarget;
  bool countsUp;
  // Left at 0 and not checked when the clock counts up.
  float startTime;  // of a countdown
  bool completeOnTimeOver;
  bool defendFlagShown;
};

// The parameter comes in through WithParamInterface because the fixture already brings its own
// test base class; TestWithParam would add a second one.
class SetUpByPrecedence : public MissionPaths, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(SetUpByPrecedence, TakesTheKillTargetAndTheClock) {
  const SetUpCase& c = GetParam();
  Configure(c.level);
  Controller()["NPCToKill"] = 4;  // the scene's own target, which only a pure defend mission keeps
  Controller()["NPCKilled"] = 7;  // reset by the set-up
  Launch();
  EXPECT_EQ(mission().NPCToKill, c.killTarget);
  EXPECT_EQ(mission().NPCKilled, 0);
  EXPECT_EQ(clock().incrementTime, c.countsUp);
  if (!c.countsUp) {
    // Launch has run one frame, so a countdown from 60 stands near 59.983 here.
    EXPECT_NEAR(clock().LevelTime, c.startTime - 1.0f / 60, 1e-3);
  }
  EXPECT_EQ(clock().CompleteOnTimeOver, c.completeOnTimeOver);
  EXPECT_EQ(Object("defendFlag").activeSelf(), c.defendFlagShown);
  EXPECT_TRUE(Faults().empty());
}

// The mixed cases fix the precedence. DefendFlag beats TimeLevel, so TimedUnderDefend starts at 60
// and not 90, and a two-stage level drops the time limit, so TimedUnderTwoStage counts up.
// Two-stage levels take FirstKills as their target, a pure defend mission keeps the scene's 4, and
// the others take the level's 3. CompleteOnTimeOver reaches the clock in the Defend case but is
// ignored in the Timed one.
INSTANTIATE_TEST_SUITE_P(
    Paths, SetUpByPrecedence,
    ::testing::Values(
        SetUpCase{"Kill", json::object(), 3, true, 0, false, false},
        SetUpCase{"Timed", {{"TimeLevel", true}, {"TotalTime", 90}, {"CompleteOnTimeOver", true}}, 3, false, 90, false,
                  false},
        SetUpCase{"TwoStage", {{"ActivateAnotherObjectAfterFirstFlag", true}, {"FirstKills", 2}}, 2, true, 0, false,
                  false},
        SetUpCase{"Defend", {{"DefendFlag", true}, {"TimeToDefend", 60}, {"CompleteOnTimeOver", true}}, 4, false, 60,
                  true, true},
        SetUpCase{"DefendThenCapture",
                  {{"DefendFlag", true}, {"ActivateAnotherObjectAfterFirstFlag", true}, {"FirstKills", 2},
                   {"TimeToDefend", 45}},
                  2, false, 45, false, true},
        SetUpCase{"TimedUnderDefend",
                  {{"TimeLevel", true}, {"TotalTime", 90}, {"DefendFlag", true}, {"TimeToDefend", 60}}, 4, false, 60,
                  false, true},
        SetUpCase{"TimedUnderTwoStage",
                  {{"TimeLevel", true}, {"TotalTime", 90}, {"ActivateAnotherObjectAfterFirstFlag", true},
                   {"FirstKills", 1}},
                  1, true, 0, false, false},
        SetUpCase{"KillSettingsHaveNoEffect", {{"KillsLevel", true}, {"NumberOfKills", 9}}, 3, true, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The objective step ------------------------------------------------------------------------------

struct ObjectiveCase {
  const char* name;
  friend void PrintTo(const ObjectiveCase& c, std::ostream* out) { *out << c.name; }
  json level;
  int headShots;  // of the level's three kills
  // The exact set of objectives that may be active after the step; empty when the mission fails
  // instead.
  std::set<std::string> shown;
  bool briefing;
  // Expected in the order shown, with the head shot pop-ups left out.
  std::vector<std::string> popUps;
  bool failed;
};

class ObjectiveByPrecedence : public MissionPaths, public ::testing::WithParamInterface<ObjectiveCase> {};

TEST_P(ObjectiveByPrecedence, StartsWhenTheKillTargetIsReached) {
  const ObjectiveCase& c = GetParam();
  Configure(c.level);
  Launch();
  EXPECT_FALSE(mission().flagActivated());
  // This many of the kills are head shots and the rest are ordinary, so the kill target is reached
  // either way and just the head shot count varies.
  KillAll(1, c.headShots);
  // The controller notices the reached target on its next frame, so nothing has switched on before
  // this step.
  Step();
  EXPECT_EQ(ActiveObjectives(), c.shown);
  EXPECT_EQ(Object("briefing").activeSelf(), c.briefing);
  // Every briefing of a normal level is the level's own text, whatever the step passes.
  if (c.briefing) {
    EXPECT_EQ(TextOf("briefingText"), "Briefing 1");
  }
  // Works on a copy, because the head shot pop-ups are erased from it before the comparison.
  std::vector<std::string> shown = popUpsShown();
  std::erase(shown, "Head Shot!!!");
  EXPECT_EQ(shown, c.popUps);
  EXPECT_EQ(mission().missionClosed(), c.failed);
}

// Head shots are judged first: 2 of 2 lead to the flag even with DisposeBomb and PlantBomb set,
// while 1 of 2 fails the mission and shows no objective. Disposing then goes before planting. When
// a defend stage ends, nextFlag replaces defendFlag, which must be off again for the set to match.
INSTANTIATE_TEST_SUITE_P(
    Paths, ObjectiveByPrecedence,
    ::testing::Values(
        ObjectiveCase{"Capture", json::object(), 0, {"flag"}, true, {}, false},
        ObjectiveCase{"Dispose", {{"DisposeBomb", true}}, 0, {"bomb"}, true, {}, false},
        ObjectiveCase{"Plant", {{"PlantBomb", true}}, 0, {"plantZone"}, true, {}, false},
        ObjectiveCase{"DisposeBeforePlant", {{"DisposeBomb", true}, {"PlantBomb", true}}, 0, {"bomb"}, true, {}, false},
        ObjectiveCase{"HeadShotsLeadToTheCapture",
                      {{"HeadShotLevel", true}, {"NumberOfHeadshots", 2}, {"DisposeBomb", true}, {"PlantBomb", true}},
                      2, {"flag"}, true, {}, false},
        ObjectiveCase{"HeadShotShortfallFails", {{"HeadShotLevel", true}, {"NumberOfHeadshots", 2}}, 1, {}, false,
                      {"Mission Failed"}, true},
        ObjectiveCase{"DefendStageEnds",
                      {{"DefendFlag", true}, {"ActivateAnotherObjectAfterFirstFlag", true}, {"FirstKills", 3}},
                      0, {"nextFlag"}, true, {"Flag Defended!"}, false},
        ObjectiveCase{"TwoStageCapture", {{"ActivateAnotherObjectAfterFirstFlag", true}, {"FirstKills", 3}}, 0,
                      {"flag"}, true, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionPaths, AKillTargetOfZeroStartsTheObjectiveOnTheFirstFrame) {
  Configure({{"ActivateAnotherObjectAfterFirstFlag", true}, {"FirstKills", 0}});
  // Zero kills already meet a target of zero, so the frame run by Launch starts the objective with
  // every enemy still alive.
  Launch();
  EXPECT_TRUE(mission().flagActivated());
  EXPECT_EQ(ActiveObjectives(), std::set<std::string>{"flag"});
}

TEST_F(MissionPaths, APureDefendWithATargetOfZeroRunsAnObjectiveStepThatDoesNothing) {
  Configure({{"DefendFlag", true}, {"TimeToDefend", 30}});
  Launch();
  // The flag is set although nothing was switched on: the step ran once and found no objective to
  // start, so the mission is still decided by its clock.
  EXPECT_TRUE(mission().flagActivated());
  EXPECT_EQ(ActiveObjectives(), std::set<std::string>{"defendFlag"});
  EXPECT_FALSE(Object("briefing").activeSelf());
  EXPECT_EQ(TextOf("kills"), "0");  // a pure defend mission has no kill target to show
}

TEST_F(MissionPaths, TheTutorialBriefingShowsThePassedTextOnceWhenAsked) {
  Configure({{"TutorialLevel", true}});
  Launch();
  // ShowArgMessage works for one message. The first ShowMessage uses the passed text and clears
  // it, so the second falls back to the level's own briefing.
  mission().ShowArgMessage = true;
  mission().ShowMessage("Shoot the target");
  EXPECT_EQ(TextOf("briefingText"), "Shoot the target");
  EXPECT_FALSE(mission().ShowArgMessage);
  mission().ShowMessage("Again");
  EXPECT_EQ(TextOf("briefingText"), "Briefing 1");
}

// --- Played through ------------------------------------------------------------------------------

struct PlayCase {
  const char* name;
  friend void PrintTo(const PlayCase& c, std::ostream* out) { *out << c.name; }
  json level;
  // Runs after Launch and plays just the player's part; the wait for the result is left to
  // RunToResult. An empty function lets the clock decide.
  std::function<void(MissionPaths&)> play;
  int panel;
};

class PlayedThrough : public MissionPaths, public ::testing::WithParamInterface<PlayCase> {
 public:
  /// Steps until a result panel opens; its index, or -1 after limit seconds.
  int RunToResult(double limitSeconds = 60) {
    // The limit counts frames, 60 s being 3600 steps, and not game time, so a level whose time
    // stands still can't loop for ever.
    for (int i = 0; i < static_cast<int>(limitSeconds * 60); ++i) {
      Step();
      for (int panel : ActivePanels())
        if (panel == GameManager::kCompletePanel || panel == GameManager::kFailedPanel) return panel;
    }
    // A path that never ends therefore fails the comparison with its expected panel instead of
    // hanging.
    return -1;
  }
};

TEST_P(PlayedThrough, ReachesItsResult) {
  const PlayCase& c = GetParam();
  Configure(c.level);
  Launch();
  c.play(*this);
  EXPECT_EQ(RunToResult(), c.panel);
  // The result panel must also be the sole one open, with the play panel closed behind it.
  EXPECT_EQ(ActivePanels(), std::vector<int>{c.panel});
  // The message is built just when the check fails, so front() is not reached on an empty list.
  EXPECT_TRUE(Faults().empty()) << Faults().front();
}

// The order matters: the flag is inactive until the kill target is reached, and the step lets the
// controller switch it on before the player enters it.
void KillAndCapture(MissionPaths& f) {
  f.KillAll(1);
  f.Step();
  f.Capture("flag");
}

// Far more than the player's hit points, so one hit is enough.
void Die(MissionPaths& f) { f.player().Damage(1000, nullptr, false); }

// The time limits are chosen around the ten seconds Capture takes. Cases to be won by a capture
// get 30 or 60 s, and those decided by the clock get 3 s, well within RunToResult's limit.
INSTANTIATE_TEST_SUITE_P(
    Paths, PlayedThrough,
    ::testing::Values(
        PlayCase{"KillWon", json::object(), KillAndCapture, GameManager::kCompletePanel},
        PlayCase{"KillLostByDeath", json::object(), Die, GameManager::kFailedPanel},
        PlayCase{"TimedWon", {{"TimeLevel", true}, {"TotalTime", 30}}, KillAndCapture, GameManager::kCompletePanel},
        PlayCase{"TimedLostByTheClock", {{"TimeLevel", true}, {"TotalTime", 3}}, [](MissionPaths&) {},
                 GameManager::kFailedPanel},
        PlayCase{"DefendWonByTheClock", {{"DefendFlag", true}, {"TimeToDefend", 3}, {"CompleteOnTimeOver", true}},
                 [](MissionPaths&) {}, GameManager::kCompletePanel},
        PlayCase{"DefendLostByTheClock", {{"DefendFlag", true}, {"TimeToDefend", 3}}, [](MissionPaths&) {},
                 GameManager::kFailedPanel},
        PlayCase{"DefendThenCaptureWon",
                 {{"DefendFlag", true}, {"ActivateAnotherObjectAfterFirstFlag", true}, {"FirstKills", 3},
                  {"TimeToDefend", 60}},
                 [](MissionPaths& f) {
                   f.KillAll(1);
                   f.Step();
                   // The second stage is won at nextFlag; the flag of a plain capture mission
                   // stays off on this path.
                   f.Capture("nextFlag");
                 },
                 GameManager::kCompletePanel},
        PlayCase{"DefendThenCaptureLostByTheClock",
                 {{"DefendFlag", true}, {"ActivateAnotherObjectAfterFirstFlag", true}, {"FirstKills", 3},
                  {"TimeToDefend", 3}},
                 [](MissionPaths&) {}, GameManager::kFailedPanel},
        PlayCase{"TwoStageWon", {{"ActivateAnotherObjectAfterFirstFlag", true}, {"FirstKills", 2}},
                 [](MissionPaths& f) {
                   // Two kills meet FirstKills, so the third enemy is still alive and the capture
                   // must win all the same.
                   f.Kill(*f.Enemies(1)[0]);
                   f.Kill(*f.Enemies(1)[1]);
                   f.Step();
                   f.Capture("flag");
                 },
                 GameManager::kCompletePanel},
        PlayCase{"HeadShotWon", {{"HeadShotLevel", true}, {"NumberOfHeadshots", 3}},
                 [](MissionPaths& f) {
                   // All three kills have to be head shots to meet the 3 required; the shortfall
                   // case below makes 2 and fails without a capture.
                   f.KillAll(1, 3);
                   f.Step();
                   f.Capture("flag");
                 },
                 GameManager::kCompletePanel},
        PlayCase{"HeadShotLostByShortfall", {{"HeadShotLevel", true}, {"NumberOfHeadshots", 3}},
                 [](MissionPaths& f) { f.KillAll(1, 2); }, GameManager::kFailedPanel},
        PlayCase{"DisposeWon", {{"DisposeBomb", true}},
                 [](MissionPaths& f) {
                   f.KillAll(1);
                   f.Step();
                   f.Capture("bomb");
                 },
                 GameManager::kCompletePanel},
        PlayCase{"PlantWonByTheBlast", {{"PlantBomb", true}},
                 [](MissionPaths& f) {
                   f.KillAll(1);
                   f.Step();
                   // Capture moves the player away once the bomb is planted, which is what lets
                   // the blast win the mission instead of killing the player.
                   f.Capture("plantZone");
                 },
                 GameManager::kCompletePanel},
        PlayCase{"PlantLostByStandingInTheBlast", {{"PlantBomb", true}},
                 [](MissionPaths& f) {
                   f.KillAll(1);
                   f.Step();
                   // Uses EnterZone and not Capture, since Capture would step out of the zone and
                   // turn this into the winning case.
                   f.EnterZone("plantZone");
                   f.RunFor(10);  // planted; the player stays beside the bomb
                 },
                 GameManager::kFailedPanel}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::leveltest
