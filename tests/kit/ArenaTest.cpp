// The walker's moves and the shipped arena: a scripted player walks, runs, crouches,
// jumps, aims and climbs; in the arena prefab the enemies patrol, see and fight back.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/trigonometric.hpp>

#include "KitWorld.h"
#include "engine/core/Runtime.h"
#include "engine/input/Cursor.h"
#include "engine/media/Camera.h"
#include "kit/Weapon.h"
#include "kit/Enemy.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "kit/EdgeClimb.h"
#include "kit/EnemyAI.h"
#include "kit/Hooks.h"
#include "kit/Player.h"
#include "kit/PlayerInput.h"
#include "kit/Walker.h"

namespace kit {
namespace {

using engine::KeyCode;

// Every test gets its own world, with the player at the origin facing +Z. Both pointers lead to
// objects owned by world, so they must not outlive it.
class WalkerTest : public ::testing::Test {
 protected:
  WalkerTest() {
    world.Floor();
    player = &world.SpawnPlayer({0, 0, 0});
    walker = player->walker();
    world.harness.Step(5);
  }
  // Measures travel along +Z only, so the player must still face that way. KeyCode::None as the
  // held key gives the plain walk. The start position is read afresh, so calls can follow one
  // another wherever the last one ended.
  float DistanceIn(double seconds, KeyCode held) {
    world.harness.input().Press(held);
    world.harness.input().Press(KeyCode::W);
    float before = player->transform().position().z;
    world.harness.Run(seconds);
    world.harness.input().Release(KeyCode::W);
    world.harness.input().Release(held);
    // The end position is read after this half second, so the distance includes any slide after
    // release, and the next call gets a player who has had time to stop.
    world.harness.Run(0.5);
    return player->transform().position().z - before;
  }

  testing::KitWorld world;
  Player* player = nullptr;
  Walker* walker = nullptr;
};

TEST_F(WalkerTest, RunsFasterThanItWalksAndCrouchesSlowerAndLower) {
  float walked = DistanceIn(2, KeyCode::None);
  float ran = DistanceIn(2, KeyCode::LeftShift);
  // Speeding up and slowing down are part of the measured distance, hence the wide margin round
  // two seconds at full walking speed.
  EXPECT_NEAR(walked, 2 * walker->walkSpeed, 1.5f);
  EXPECT_GT(ran, walked * 1.4f);

  world.harness.input().Press(KeyCode::C);
  world.harness.Run(0.5);
  EXPECT_TRUE(walker->crouch);
  EXPECT_TRUE(player->input().crouchHold);
  EXPECT_NEAR(walker->height(), walker->crouchingHeight, 1e-3f);
  world.harness.input().Release(KeyCode::C);
  world.harness.Run(0.5);
  EXPECT_NEAR(walker->height(), walker->standingHeight, 1e-3f) << "stands up again with room above";
}

TEST_F(WalkerTest, CrouchSetByAZoneStaysUntilTheControlChanges) {
  // Set on the walker directly, with no key touched: the idle crouch control must not overwrite it
  // on the following frames.
  walker->crouch = true;
  walker->hideWeapon = true;
  world.harness.Run(1);
  EXPECT_TRUE(walker->crouch);
  EXPECT_LT(walker->height(), walker->standingHeight);
  world.harness.input().Tap(KeyCode::Mouse0);
  world.harness.Step(1);
  // The literal 12 is the untouched magazine, so this check depends on the spawned weapon's
  // starting rounds.
  EXPECT_EQ(player->weapon()->roundsInMagazine, 12) << "a lowered weapon does not fire";
  walker->crouch = walker->hideWeapon = false;
  world.harness.Run(1);
  EXPECT_NEAR(walker->height(), walker->standingHeight, 1e-3f);
}

TEST_F(WalkerTest, JumpsOffTheGroundAndLandsAgain) {
  world.harness.input().Press(KeyCode::Space);
  world.harness.Step(1);
  EXPECT_TRUE(player->input().jumpHold);
  // A quarter of a second catches the player in mid-air; the longer run below leaves time to come
  // down.
  world.harness.Run(0.25);
  world.harness.input().Release(KeyCode::Space);
  EXPECT_FALSE(walker->grounded());
  EXPECT_GT(player->transform().position().y, 0.4f);
  world.harness.Run(1.5);
  EXPECT_TRUE(walker->grounded());
}

TEST_F(WalkerTest, AimingZoomsTheCameraAndLookingIsPitchLimited) {
  world.harness.input().MouseDown(1);
  world.harness.Run(0.5);
  EXPECT_TRUE(player->zoomed);
  EXPECT_FLOAT_EQ(player->camera->fieldOfView, player->weapon()->zoomFieldOfView);
  world.harness.input().MouseUp(1);
  world.harness.Step(1);
  EXPECT_FALSE(player->zoomed);

  // The fixture leaves mouseLookNeedsLockedCursor at its default, so the cursor is locked before
  // the mouse is moved.
  engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
  world.harness.input().MoveMouseBy({300, 0});
  world.harness.Step(1);
  // The player starts at yaw 0, so at a sensitivity of 1 a move of 300 turns the view 30 degrees.
  EXPECT_NEAR(player->transform().eulerAngles().y, 300 * 0.1f * player->input().mouseSensitivity, 0.5f);
  world.harness.input().MoveMouseBy({0, 5000});
  world.harness.Step(1);
  // Looking up lowers the pitch, so the upper limit of the view is minimumPitch.
  EXPECT_FLOAT_EQ(walker->pitch(), walker->minimumPitch) << "looking up stops at the limit";
}

TEST_F(WalkerTest, EdgeClimbLiftsThePlayerOntoTheLedgeAndSwitchesOffAfterwards) {
  engine::GameObject& ledge = world.Spawn("kit/Ledge", {0, 0, 1.5f});
  EdgeClimb& climb = *ledge.GetComponentInChildren<EdgeClimb>();
  world.harness.input().Press(KeyCode::W);
  // W stays down from here until after the climb, so the player presses against the ledge and then
  // walks on across it.
  world.harness.Run(0.4);  // into the volume at the ledge's foot
  world.harness.input().Press(KeyCode::Space);
  world.harness.Run(1.2);
  world.harness.input().Release(KeyCode::Space);
  // By now the player may be still in the volume or already through it. Leaving clears climbed()
  // and disables the volume, so either sign proves the climb.
  EXPECT_TRUE(climb.climbed() || !climb.volume->enabled());
  EXPECT_NEAR(player->transform().position().y, 1.2f, 0.1f) << "on top of the ledge";
  world.harness.Run(1.0);  // walks on, out of the volume
  world.harness.input().Release(KeyCode::W);
  world.harness.Step(2);
  EXPECT_FALSE(climb.volume->enabled()) << "switched off after the climb";
  EXPECT_FALSE(climb.climbed());
}

TEST(ArenaTest, ShippedArenaLoadsAndItsEnemiesFightBack) {
  testing::KitWorld world;
  int deaths = 0, kills = 0, damage = 0;
  Hooks::Get().playerDeath = [&](Player&) { ++deaths; };
  Hooks::Get().enemyDeath = [&](Enemy&) { ++kills; };
  Hooks::Get().playerDamaged = [&](Player&, float) { ++damage; };
  // Auto fire is answered through this hook, so the weapon can shoot with no fire input from the
  // test.
  Hooks::Get().autoFireOn = [] { return true; };
  engine::GameObject& arena = world.Spawn("kit/Arena", {0, 0, 0});
  auto enemies = arena.GetComponentsInChildren<EnemyAI>();
  // Must stop the test on a mismatch, because the checks below index the enemies by their order in
  // the prefab.
  ASSERT_EQ(enemies.size(), 3u);
  Player& player = *arena.GetComponentInChildren<Player>();
  player.hitPoints = 400;
  world.harness.Run(2);
  EXPECT_EQ(enemies[0]->state(), EnemyState::Patrol);
  EXPECT_EQ(enemies[2]->state(), EnemyState::Idle);

  // The player keeps facing the patrol in the north, wherever it takes cover, and lets
  // auto fire work.
  for (int turn = 0; turn < 40; ++turn) {
    glm::vec3 to = enemies[0]->transform().position() - player.transform().position();
    // Yaw is measured from +Z towards +X, so x comes first in atan2: an offset of (5, 0, 5) gives
    // 45 degrees and (0, 0, -5) gives 180. The aim is renewed every half second, over 20 seconds
    // in all.
    player.transform().SetEulerAngles({0, glm::degrees(std::atan2(to.x, to.z)), 0});
    world.harness.Run(0.5);
  }
  EXPECT_GT(damage, 0) << "the enemies fought back";
  EXPECT_GT(kills, 0) << "auto fire brought one down";
  // An exception in a component is found only by searching the log, since the counts above could
  // still pass.
  EXPECT_FALSE(world.harness.LogContains("exception in")) << "no component step failed";
}

}  // namespace
}  // namespace kit
