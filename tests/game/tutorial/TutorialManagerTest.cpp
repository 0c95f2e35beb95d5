// The tutorial coach in the fixture's level, played as the tutorial: ten hidden controls
// and hints, its own message panel with a continue button, and an inactive tutorial enemy.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TutorialManager.h"
#include "kit/PlayerInput.h"
#include "kit/Weapon.h"
#include "game/LevelFixture.h"

namespace game {
namespace {

constexpr float kCheck = 10;  // the default seconds between checks

// The level with the tutorial added to its scene file; a table's case may make its own.
class TutorialWorld : public leveltest::LevelWorld {
 public:
  TutorialWorld() { AddTutorial(false); }

  TutorialManager& tutor() { return *Object("tutor").GetComponent<TutorialManager>(); }
  const std::string& message() { return TextOf("tutText"); }
  bool Shown(const char* prefix, int i) { return Object(prefix + std::to_string(i)).activeSelf(); }
  void Continue() { Press("TutorialPanel/Continue"); }
  void Turn(float degrees) { player().transform().Rotate(glm::vec3(0, 1, 0), degrees, engine::Space::World); }
  /// Starts at a later step, as if the earlier ones had passed.
  void JumpTo(int step) { tutor().Current = step; }
};

class TutorialTest : public ::testing::Test, public TutorialWorld {};

TEST_F(TutorialTest, WelcomesWithEveryControlHiddenAndNoCheckBeforeContinue) {
  Launch();
  EXPECT_EQ(message(), "Welcome to Tutorial Level");
  EXPECT_TRUE(Object("tutPanel").activeSelf());
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(Shown("element", i) || Shown("hand", i)) << i;
  Turn(30);
  RunFor(2 * kCheck);
  EXPECT_EQ(tutor().Current, 0);
  EXPECT_EQ(tutor().TimeSinceButtonInteraction, 0);
}

TEST_F(TutorialTest, ContinueRevealsTheStepAndStartsTheClock) {
  Launch();
  Continue();
  EXPECT_TRUE(tutor().StartTime);
  EXPECT_TRUE(Shown("element", 0) && Shown("hand", 0));
  RunFor(1);
  EXPECT_NEAR(tutor().TimeSinceButtonInteraction, 1, 0.02);
}

TEST_F(TutorialTest, LookStepPassesOnlyAfterATurnOfAboutASixthOfADegree) {
  struct Case { float degrees; bool passes; };
  for (Case c : {Case{0.25f, true}, Case{0.1f, false}, Case{0, false}}) {
    SCOPED_TRACE(c.degrees);
    TutorialWorld world;
    world.Launch();
    world.Continue();
    world.Turn(c.degrees);
    world.RunFor(kCheck + 0.05);
    EXPECT_EQ(world.tutor().Current, c.passes ? 1 : 0);
    if (c.passes) {
      EXPECT_EQ(world.message(), "WellDone, Now Let's Try walking");
      EXPECT_FALSE(world.Shown("element", 0));
      EXPECT_FALSE(world.tutor().StartTime);  // the next step waits for continue
    } else {
      EXPECT_EQ(world.message(), "Welcome to Tutorial Level");
      EXPECT_TRUE(world.tutor().StartTime);  // a failed check keeps the clock running
      EXPECT_LT(world.tutor().TimeSinceButtonInteraction, 0.1f);
    }
  }
}

TEST_F(TutorialTest, WalkAndRunStepsCompareWithThePositionWhenThePreviousStepPassed) {
  Launch();
  Turn(5);
  Continue();
  RunFor(kCheck + 0.05);
  ASSERT_EQ(tutor().Current, 1);
  // Moved before continue still counts: the baseline is the pass of step 0.
  Teleport(player().transform().position() + glm::vec3(0.5f, 0, 0));
  Continue();
  RunFor(kCheck + 0.05);
  EXPECT_EQ(tutor().Current, 2);
  EXPECT_EQ(message(), "WellDone, Now Let's Try Running");
  Continue();  // standing still fails
  RunFor(kCheck + 0.05);
  EXPECT_EQ(tutor().Current, 2);
}

TEST_F(TutorialTest, LatchedControlsPassTheirStepsAtTheFirstCheck) {
  struct Case { int step; const char* message; void (*use)(TutorialWorld&); };
  const Case cases[] = {
      {3, "WellDone, Now Let's Try Jump", [](TutorialWorld& w) { w.player().input().crouchHold = true; }},
      {4, "WellDone, Now Let's Try Shooting", [](TutorialWorld& w) { w.player().input().jumpHold = true; }},
      {5, "WellDone, Now Let's Try Aim", [](TutorialWorld& w) { w.player().weapon()->shooting = true; }},
      {6, "WellDone, Now Let's Try Reload", [](TutorialWorld& w) { w.player().zoomed = true; }},
      {7, "WellDon, Let's Try AutoFire", [](TutorialWorld& w) { w.player().weapon()->reloading = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    TutorialWorld world;
    world.Launch();
    world.JumpTo(c.step);
    // Directly, not by a press: a pointer press on the panel may also reach the fire control.
    world.tutor().EnableCount();
    world.RunFor(kCheck + 0.05);
    EXPECT_EQ(world.tutor().Current, c.step) << "passed without the control";
    ASSERT_NE(world.player().weapon(), nullptr);
    // The flag is seen by the tutorial's frame; the kit clears it again in its own.
    c.use(world);
    world.tutor().Update();
    world.RunFor(kCheck + 0.05);
    EXPECT_EQ(world.tutor().Current, c.step + 1);
    EXPECT_EQ(world.message(), c.message);
  }
}

TEST_F(TutorialTest, ShootingStepShowsItsHintAndTheLookHint) {
  Launch();
  JumpTo(5);
  Continue();
  EXPECT_TRUE(Shown("hand", 5) && Shown("hand", 0));
  EXPECT_TRUE(Shown("element", 5));
}

// The press on Continue is the panel's, not a shot: only a press on the view shoots.
TEST_F(TutorialTest, ContinueDoesNotPassTheShootingStepByItself) {
  Launch();
  JumpTo(5);
  ASSERT_NE(player().weapon(), nullptr);
  int rounds = player().weapon()->roundsInMagazine;
  Continue();
  RunFor(kCheck + 0.05);
  EXPECT_EQ(tutor().Current, 5);
  EXPECT_FALSE(tutor().ShootInteracted);
  EXPECT_EQ(player().weapon()->roundsInMagazine, rounds);

  engine::ScriptedInputSource& input = harness().input();
  // Empty screen, left of the middle: no widget there.
  glm::vec2 view(engine::Screen::width() * 0.3f, engine::Screen::height() * 0.5f);
  ASSERT_EQ(harness().runtime().GetSystem<engine::EventSystem>().PressTargetAt(view), nullptr);
  input.TouchDown(1, view);
  Step(20);
  input.TouchUp(1, view);
  RunFor(kCheck + 0.05);
  EXPECT_EQ(tutor().Current, 6);
  EXPECT_EQ(message(), "WellDone, Now Let's Try Aim");
}

TEST_F(TutorialTest, EnemyStepNeedsAutoFireThenActivatesTheEnemyOnce) {
  Launch();
  JumpTo(8);
  Continue();
  RunFor(kCheck + 0.05);
  EXPECT_EQ(tutor().Current, 8);
  EXPECT_FALSE(Object("tutEnemy").activeSelf()) << "no auto fire, no enemy";

  mission().AutoFire = true;
  Step();
  mission().AutoFire = false;  // switched off again: still latched
  RunFor(kCheck + 0.05);
  EXPECT_TRUE(Object("tutEnemy").activeSelf());
  EXPECT_TRUE(tutor().enemyActivated());
  EXPECT_EQ(tutor().Current, 8);
  EXPECT_EQ(TextOf("briefingText"), "Enemy Activated, Go and Kill the enemy shown in the map!");
  EXPECT_FALSE(mission().ShowArgMessage);

  mission().NPCKilled = 1;
  RunFor(kCheck + 0.05);
  EXPECT_EQ(tutor().Current, 9);
  EXPECT_EQ(message(), "WellDon, Go and pick the Gun and try Switching");
}

TEST_F(TutorialTest, EnemyAlreadyKilledPassesStepEightWithoutTheAnnouncement) {
  Launch();
  JumpTo(8);
  mission().AutoFire = true;
  mission().NPCKilled = 1;
  Continue();
  RunFor(kCheck + 0.05);
  EXPECT_EQ(tutor().Current, 9);
  EXPECT_FALSE(Object("tutEnemy").activeSelf());
  EXPECT_FALSE(tutor().enemyActivated());
}

TEST_F(TutorialTest, LastStepRevealsItsEntriesAndItsChecksDoNothing) {
  Launch();
  JumpTo(9);
  Continue();
  EXPECT_TRUE(Shown("element", 9) && Shown("hand", 9));
  RunFor(kCheck + 1);
  EXPECT_EQ(tutor().Current, 9);
  EXPECT_GT(tutor().TimeSinceButtonInteraction, kCheck);  // never reset at the last step
}

TEST_F(TutorialTest, ZeroCheckIntervalChecksEachPassedStepOnTheNextFrame) {
  Fields("tutor", "TutorialManager")["InitTimeCheck"] = 0;
  Launch();
  Turn(5);
  player().input().crouchHold = true;
  tutor().Update();
  Continue();
  RunFor(kCheck + 0.05);  // the first check still waits the initial 10 s
  ASSERT_EQ(tutor().Current, 1);
  EXPECT_EQ(tutor().timeToCheck(), 0);
  Teleport(player().transform().position() + glm::vec3(1, 0, 0));
  Step();
  EXPECT_EQ(tutor().Current, 2) << "checked without continue";
  Teleport(player().transform().position() + glm::vec3(1, 0, 0));
  Step();
  Step();
  EXPECT_EQ(tutor().Current, 4) << "the latched crouch passes at once";
}

// The whole tutorial played with the devices only: the scripted input, the auto-fire
// toggle and a kill.
TEST_F(TutorialTest, PlayedThroughAllTenStepsWithScriptedInput) {
  Launch();
  engine::ScriptedInputSource& input = harness().input();
  auto hold = [&](engine::KeyCode key, int frames) {
    input.Press(key);
    Step(frames);
    input.Release(key);
    Step();
  };
  const std::string passMessages[] = {
      "WellDone, Now Let's Try walking", "WellDone, Now Let's Try Running", "WellDone, Now Let's Try Crouch",
      "WellDone, Now Let's Try Jump", "WellDone, Now Let's Try Shooting", "WellDone, Now Let's Try Aim",
      "WellDone, Now Let's Try Reload", "WellDon, Let's Try AutoFire", "WellDon, Go and pick the Gun and try Switching"};
  for (int step = 0; step < 9; ++step) {
    SCOPED_TRACE(step);
    Continue();
    Step();
    switch (step) {
      case 0:
        input.ControllerAxis(engine::ControllerAxis::RightX, 1);
        Step(10);
        input.ControllerAxis(engine::ControllerAxis::RightX, 0);
        break;
      case 1: hold(engine::KeyCode::W, 30); break;
      case 2:
        input.Press(engine::KeyCode::LeftShift);
        hold(engine::KeyCode::W, 30);
        input.Release(engine::KeyCode::LeftShift);
        break;
      case 3: hold(engine::KeyCode::C, 5); hold(engine::KeyCode::C, 5); break;
      case 4: Step(60); hold(engine::KeyCode::Space, 3); break;
      case 5: hold(engine::KeyCode::LeftControl, 20); break;
      case 6:
        input.MouseDown(1);
        Step(10);
        input.MouseUp(1);
        break;
      case 7: hold(engine::KeyCode::R, 3); break;
      case 8:
        Flip("Play/AutoFire");
        RunFor(kCheck + 0.05);
        ASSERT_TRUE(Object("tutEnemy").activeSelf());
        Kill(*Enemies(1)[0]);
        break;
    }
    RunFor(kCheck + 0.05);
    ASSERT_EQ(tutor().Current, step + 1);
    EXPECT_EQ(message(), passMessages[step]);
  }
  EXPECT_TRUE(Faults().empty());
}

}  // namespace
}  // namespace game
