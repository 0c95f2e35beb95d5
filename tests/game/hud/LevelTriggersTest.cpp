// The small level triggers: a door that opens once for the player, the climb re-arming
// volume, the diagnostic trigger, and the flag marker.
#include <gtest/gtest.h>

#include "../LevelFixture.h"
#include "engine/core/ComponentType.h"
#include "engine/media/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/hud/Doors.h"
#include "game/hud/EdgeClimbTriggerActivate.h"
#include "game/hud/PlayerManager.h"

namespace game::leveltest {
namespace {

// Builds small trigger volumes inside a launched level, puts an enemy or the player into them and
// reads the component under test afterwards. An enemy gets there through Move(), which also syncs
// the physics, and the player through Teleport(). Steps follow each move so that the overlap can
// be noticed before the test checks it. The flag marker test needs no volume and asks the
// component registry instead.
class LevelTriggersTest : public LevelFixture {
 protected:
  /// A trigger volume 3 m across, standing at position.
  engine::GameObject& Volume(const char* name, glm::vec3 position) {
    // The centre is raised by half the height, so position is the middle of the volume's floor.
    // For {10, 0, -20} the box covers x 8.5 to 11.5, y 0 to 3 and z -21.5 to -18.5.
    engine::GameObject& volume = harness().CreateObject(name);
    volume.transform().SetPosition(position);
    auto& box = *volume.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = {3, 3, 3};
    box.center = {0, 1.5f, 0};
    return volume;
  }
  /// Moves an object (an enemy, a crate) into place where the physics sees it.
  void Move(engine::GameObject& object, glm::vec3 position) {
    object.transform().SetPosition(position);
    engine::Physics::SyncTransforms();
  }
};

TEST_F(LevelTriggersTest, ADoorOpensOnceForThePlayerAndStaysShutForOthers) {
  Launch();
  engine::GameObject& door = Volume("Door", {10, 0, -20});
  auto& animator = *door.AddComponent<engine::Animator>();
  animator.states = {{"Closed", 1, true}, {"Door_open", 1, false}};
  animator.Play("Closed");
  auto& doors = *door.AddComponent<Doors>();
  Step();

  // The enemy has to go first: once the player has opened the door the component is disabled, and
  // an enemy's entry would then prove nothing.
  Move(Enemies(1)[0]->gameObject(), {10, 0, -20});
  Step(3);
  EXPECT_EQ(animator.currentStateName(), "Closed");
  EXPECT_TRUE(doors.enabled());

  Teleport({10, 0, -20});
  Step(3);
  EXPECT_EQ(animator.currentStateName(), "Door_open");
  // Opening once rests on the component switching itself off, so that is what is checked here
  // rather than a second entry.
  EXPECT_FALSE(doors.enabled());
}

TEST_F(LevelTriggersTest, AnythingEnteringTheReArmingVolumeSwitchesTheClimbVolumeOn) {
  Launch();
  engine::GameObject& climb = Volume("ClimbVolume", {-30, 0, -30});
  auto& climbBox = *climb.GetComponent<engine::BoxCollider>();
  // Switched off by hand, so that finding it enabled later can only come from the re-arming
  // volume.
  climbBox.SetEnabled(false);
  engine::GameObject& rearm = Volume("ReArm", {10, 0, -20});
  rearm.AddComponent<EdgeClimbTriggerActivate>()->triggerToActivate = &climbBox;
  Step();

  Move(Enemies(1)[0]->gameObject(), {10, 0, -20});  // not the player
  Step(3);
  EXPECT_TRUE(climbBox.enabled());
  // x = -6 lies outside the volume's 8.5 to 11.5, so the next move is a new entry and not a
  // continued stay.
  Move(Enemies(1)[0]->gameObject(), {-6, 0, 15});
  Step(3);
  Move(Enemies(1)[0]->gameObject(), {10, 0, -20});  // on again: nothing changes
  Step(3);
  EXPECT_TRUE(climbBox.enabled());
  EXPECT_TRUE(Faults().empty());
}

TEST_F(LevelTriggersTest, TheDiagnosticTriggerLogsOnlyForAnObjectNamedExactlyTarget1) {
  Launch();
  engine::GameObject& gate = Volume("Gate", {10, 0, -20});
  gate.AddComponent<PlayerManager>();
  Step();
  // The log count adds up over both passes, so the name that must not log goes first: 0 lines
  // after target1, then 1 after Target1. In the other order the target1 pass would still find the
  // earlier line.
  for (const char* name : {"target1", "Target1"}) {
    SCOPED_TRACE(name);
    engine::GameObject& enemy = Enemies(1)[1]->gameObject();
    enemy.SetName(name);
    Move(enemy, {10, 0, -20});
    Step(3);
    EXPECT_EQ(harness().CountLogLines("here i am"), std::string(name) == "Target1" ? 1u : 0u);
    // Takes the enemy out again so that the next pass starts with a fresh entry.
    Move(enemy, {-2, 0, 15});
    Step(3);
  }
}

TEST_F(LevelTriggersTest, TheFlagMarkerIsRegisteredForScenesAndDoesNothing) {
  // Looked up by its registered name, the string a scene would use, so renaming the registration
  // breaks this test.
  const engine::ComponentType* marker = engine::ComponentRegistry::Global().Find("CaptureFlag");
  ASSERT_NE(marker, nullptr);
  EXPECT_FALSE(marker->receivesFrameSteps());
  Launch();
  EXPECT_NE(Object("flag").GetComponent(*marker), nullptr);
}

}  // namespace
}  // namespace game::leveltest
