// Enemies' senses and fighting: sight through a clear line and, once fighting, out to the
// reach of the gun, a wall that hides the player, hearing shots, and close combat.
#include <gtest/gtest.h>

#include "KitWorld.h"
#include "engine/core/Runtime.h"
#include "kit/Enemy.h"
#include "kit/EnemyAI.h"
#include "kit/Hooks.h"
#include "kit/Player.h"

namespace kit {
namespace {

class EnemyAITest : public ::testing::Test {
 protected:
  EnemyAITest() {
    world.Floor();
    player = &world.SpawnPlayer({0, 0, 0});
    player->hitPoints = 1000;
  }
  EnemyAI& Enemy(glm::vec3 position, float yaw) {
    EnemyAI& ai = *world.SpawnEnemy(position, yaw).GetComponent<EnemyAI>();
    ai.coverChance = 0;
    return ai;
  }

  testing::KitWorld world;
  Player* player = nullptr;
};

TEST_F(EnemyAITest, EnemyThatSeesThePlayerChasesAndShootsIt) {
  EnemyAI& ai = Enemy({0, 0, 30}, 180);  // facing the player, beyond attack range
  world.harness.Step(1);
  EXPECT_TRUE(ai.seesPlayer());
  EXPECT_EQ(ai.state(), EnemyState::Chase);
  world.harness.Run(2.0);
  EXPECT_LT(ai.transform().position().z, 28) << "it closes in";
  world.harness.Run(6.0);
  EXPECT_EQ(ai.state(), EnemyState::Attack);
  EXPECT_LT(player->hitPoints, 1000) << "its bursts find the player";
}

TEST_F(EnemyAITest, OnceFightingItKeepsThePlayerInSightAsFarOffAsItShoots) {
  EnemyAI& ai = Enemy({0, 0, 20}, 180);
  ai.sightRange = 30;
  ai.attackRange = 50;
  ai.keepDistance = 10;
  world.harness.Step(1);
  ASSERT_TRUE(ai.seesPlayer());
  // The player backs off beyond the sight range but within the reach of its gun.
  player->transform().SetPosition({0, 0, -22});
  world.harness.Step(2);
  EXPECT_TRUE(ai.seesPlayer()) << "found once, the player stays found";

  EnemyAI& fresh = Enemy({6, 0, 14}, 180);  // 36 m off, facing it, never alerted
  fresh.sightRange = 30;
  fresh.attackRange = 50;
  world.harness.Step(1);
  EXPECT_FALSE(fresh.seesPlayer()) << "spotting the player is still up to the sight range";
}

TEST_F(EnemyAITest, WallHidesThePlayer) {
  world.Wall({0, 0, 5}, {6, 3, 0.4f});
  EnemyAI& ai = Enemy({0, 0, 12}, 180);
  world.harness.Run(3.0);
  EXPECT_FALSE(ai.seesPlayer());
  EXPECT_EQ(ai.state(), EnemyState::Idle);
  EXPECT_FLOAT_EQ(player->hitPoints, 1000);
}

TEST_F(EnemyAITest, PlayerBehindTheViewConeIsNotSeenButItsShotsAreHeard) {
  EnemyAI& ai = Enemy({0, 0, 12}, 0);  // its back to the player
  player->transform().SetEulerAngles({0, 90, 0});  // the shot goes wide
  world.harness.Run(1.0);
  EXPECT_FALSE(ai.seesPlayer());
  world.harness.input().Tap(engine::KeyCode::Mouse0);
  world.harness.Step(1);
  EXPECT_EQ(ai.state(), EnemyState::Alert);
  world.harness.Run(1.5);
  EXPECT_TRUE(ai.seesPlayer()) << "it turned towards the noise";
}

TEST_F(EnemyAITest, RunningFootstepsAreHeardFartherThanWalkingOnes) {
  EnemyAI& ai = Enemy({0, 0, 8}, 0);  // its back to the player
  ai.stepHearingRange = 12;
  player->transform().SetEulerAngles({0, 90, 0});  // across, not towards it
  world.harness.input().Press(engine::KeyCode::W);
  world.harness.Run(1.0);
  EXPECT_EQ(ai.state(), EnemyState::Idle) << "a walk 8 m off goes unheard";
  world.harness.input().Press(engine::KeyCode::LeftShift);
  world.harness.Run(1.0);
  EXPECT_FALSE(ai.seesPlayer());
  EXPECT_NE(ai.state(), EnemyState::Idle) << "a run is heard";
}

TEST_F(EnemyAITest, CloseEnemyStrikesWithMelee) {
  EnemyAI& ai = Enemy({0, 0, 1.5f}, 180);
  ai.burstShots = 0;
  world.harness.Run(2.5);
  EXPECT_EQ(ai.state(), EnemyState::Attack);
  EXPECT_FLOAT_EQ(player->hitPoints, 1000 - 3 * ai.meleeDamage) << "at once, then once a second";
}

TEST_F(EnemyAITest, DeadEnemyStopsFighting) {
  EnemyAI& ai = Enemy({0, 0, 10}, 180);
  world.harness.Step(1);
  ai.GetComponent<kit::Enemy>()->Die();
  world.harness.Run(3.0);
  EXPECT_EQ(ai.state(), EnemyState::Dead);
  EXPECT_FLOAT_EQ(player->hitPoints, 1000);
}

}  // namespace
}  // namespace kit
