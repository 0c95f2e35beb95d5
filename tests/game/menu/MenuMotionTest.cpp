// The shipped menu's moving parts as a player meets them: the home panel's radar turns,
// its intel map's button hides and shows both groups of marks, its soldier answers the
// arrow keys and space, the loading needle swings, and the gun shop's rifle turns only
// while held.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "MenuFixture.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/media/Animator.h"
#include "engine/ui/Image.h"

namespace game::menutest {
namespace {

// Plays the shipped menu frame by frame and reads the outcome from the live objects. The cases
// launch the menu, find objects by id, feed in presses, keys or mouse moves, and run frames before
// looking at an angle or an animator state. ById throws instead of returning null, so a missing id
// fails the test at the lookup. Turns are compared through DeltaAngle, which gives the signed
// shortest way round, so a wrap at 360 degrees does not disturb them.
class MenuMotionTest : public MenuFixture {
 protected:
  engine::GameObject& ById(std::string_view id) {
    engine::GameObject* object = harness().FindObjectById(id);
    if (object == nullptr) throw std::runtime_error("no object " + std::string(id));
    return *object;
  }
  float TurnZ(std::string_view id) { return ById(id).transform().localEulerAngles().z; }
};

TEST_F(MenuMotionTest, TheHomeRadarTurnsAndTheIntelButtonHidesAndShowsBothGroups) {
  Launch();
  float before = TurnZ("homeRadarSweep");
  harness().Step(5);
  // Five frames for -10 degrees means -2 degrees a frame.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(before, TurnZ("homeRadarSweep")), -10, 1e-2f);

  auto marks = [&](std::string_view group) {
    int shown = 0;
    for (engine::Image* image : ById(group).GetComponentsInChildren<engine::Image>(true)) shown += image->enabled();
    return shown;
  };
  EXPECT_EQ(marks("intelBlue"), 4);  // the group's root and its three marks
  Press("Home/Intel/ToggleTargets");
  EXPECT_EQ(marks("intelBlue") + marks("intelRed"), 0);
  EXPECT_EQ(TextAt("Home/Intel/ToggleTargets/Label"), "Enable targets");
  Press("Home/Intel/ToggleTargets");
  // With blue back at its 4, a total of 9 leaves 5 for red.
  EXPECT_EQ(marks("intelBlue") + marks("intelRed"), 9);
  EXPECT_EQ(TextAt("Home/Intel/ToggleTargets/Label"), "Disable targets");
}

TEST_F(MenuMotionTest, TheSoldierFallsOnTheDownArrowAndStandsOnTheUpArrow) {
  Launch();
  auto& animator = *ById("homeSoldier").GetComponent<engine::Animator>();
  harness().input().Tap(engine::KeyCode::Space);
  harness().Step();
  EXPECT_EQ(animator.currentStateName(), "anim_open");
  harness().Run(0.6);
  EXPECT_EQ(animator.currentStateName(), "anim_idle") << "arms up, then at ease again";

  harness().input().Tap(engine::KeyCode::DownArrow);
  harness().Run(0.6);
  EXPECT_EQ(animator.currentStateName(), "anim_fall");
  // Euler angles may read 270 for this pose; DeltaAngle from 0 turns that into -90.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0, TurnZ("homeSoldierFigure")), -90, 0.5f) << "lying down";
  harness().input().Tap(engine::KeyCode::UpArrow);
  harness().Step(2);
  EXPECT_EQ(animator.currentStateName(), "anim_idle");
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0, TurnZ("homeSoldierFigure")), 0, 1e-3f);
}

TEST_F(MenuMotionTest, TheLoadingNeedleSwingsWhileTheLevelLoads) {
  Launch();
  Press("Home/Play");
  Press("Missions/PlayBtn");
  Press("Guns/PlayBtn");
  float first = TurnZ("loadingNeedle");
  // Must end before the level replaces the menu: the needle is looked up again afterwards, and
  // ById throws once it is gone.
  harness().Run(1.5);
  EXPECT_NE(TurnZ("loadingNeedle"), first);
}

TEST_F(MenuMotionTest, TheShopsRifleTurnsOnlyWhileHeld) {
  Launch();
  Press("Home/Guns");
  engine::Transform& rifle = ById("gunPreview").transform();
  const float start = rifle.localEulerAngles().y;
  engine::ScriptedInputSource& input = harness().input();
  input.MoveMouse({1500, 560});
  input.MoveMouseBy({40, 0});
  harness().Step(2);
  EXPECT_NEAR(rifle.localEulerAngles().y, start, 1e-3f) << "not held: it stays";
  input.MouseDown();
  // The press gets a frame of its own, so the drag that follows arrives with the button already
  // held.
  harness().Step();
  input.MoveMouseBy({40, 0});
  harness().Step();
  input.MouseUp();
  harness().Step();
  // Only the size of the turn is checked, not its direction.
  EXPECT_GT(std::abs(engine::Mathf::DeltaAngle(start, rifle.localEulerAngles().y)), 1.0f);
}

}  // namespace
}  // namespace game::menutest
