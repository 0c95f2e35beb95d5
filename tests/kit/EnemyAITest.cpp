// Enemies' senses and fighting: sight through a clear line and, once fighting, out to the
// reach of the gun, a wall that hides the player, hearing shots and footsteps, and close combat.
#include <gtest/gtest.h>

#include <string>

#include "KitWorld.h"
#include "engine/core/Runtime.h"
#include "kit/Enemy.h"
#include "kit/EnemyAI.h"
#include "kit/Hooks.h"
#include "kit/Player.h"
#include "kit/Walker.h"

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

TEST(EnemyAIHearingTest, FootstepsAreHeardThroughAWallAsFarAsTheGaitCarries) {
  // The player passes the enemy's back for a second, a wall between them: only its
  // footsteps can give it away, a run within stepHearingRange, a walk within a third.
  struct Case {
    const char* gait;
    float distance;
    bool heard;
  };
  for (const Case& c : {Case{"run", 10, true}, Case{"run", 15, false}, Case{"walk", 3, true},
                        Case{"walk", 6, false}, Case{"crouch", 2, false}}) {
    SCOPED_TRACE(::testing::Message() << c.gait << " at " << c.distance << " m");
    testing::KitWorld heard;
    heard.Floor();
    heard.Wall({0, 0, c.distance / 2}, {40, 3, 0.2f});
    Player& walker = heard.SpawnPlayer({-3, 0, 0}, 90);
    EnemyAI& ai = *heard.SpawnEnemy({0, 0, c.distance}, 0).GetComponent<EnemyAI>();
    ai.stepHearingRange = 12;
    std::string gait = c.gait;
    walker.walker()->crouch = gait == "crouch";
    heard.harness.input().Press(engine::KeyCode::W);
    if (gait == "run") heard.harness.input().Press(engine::KeyCode::LeftShift);
    heard.harness.Run(1.0);
    EXPECT_FALSE(ai.seesPlayer());
    EXPECT_EQ(ai.state() != EnemyState::Idle, c.heard);
    if (c.heard) {
      EXPECT_NEAR(ai.lastKnownPosition().z, 0, 0.5f) << "it goes to where the step was";
    }
  }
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
