// Enemy damage and death, the body parts' forwarding and head-shot checks, and "Die".
#include <gtest/gtest.h>

#include "KitWorld.h"
#include "engine/core/Runtime.h"
#include "engine/media/Animator.h"
#include "kit/BodyPart.h"
#include "kit/Enemy.h"
#include "kit/EnemyAI.h"
#include "kit/Hooks.h"

namespace kit {
namespace {

// Each test starts with one standing enemy of 100 hit points, its AI switched off, and hooks that
// count kills and head shots. The hooks are set in the constructor body because the world member
// clears them all in its own constructor, which runs first.
class EnemyTest : public ::testing::Test {
 protected:
  EnemyTest() {
    Hooks::Get().enemyDeath = [this](Enemy&) { ++kills; };
    Hooks::Get().headShot = [this](BodyPart&) {
      ++headShots;
      killBeforeHeadShot = kills > 0;
    };
    world.Floor();
    enemy = &world.SpawnEnemy({0, 0, 0});
    enemy->GetComponent<EnemyAI>()->SetEnabled(false);
    world.harness.Step(1);
  }

  // Looks under whatever enemy points at now, so a test that repoints enemy gets the new one's
  // parts. The name must be that of a child with a BodyPart: neither lookup is checked.
  BodyPart& Part(const char* name) {
    return *enemy->transform().Find(name)->gameObject().GetComponent<BodyPart>();
  }

  testing::KitWorld world;
  Enemy* enemy = nullptr;
  int kills = 0;
  int headShots = 0;
  bool killBeforeHeadShot = false;
};

TEST_F(EnemyTest, DamageKillsOnceAndCountsWhoeverDealtIt) {
  enemy->Damage(60, {0, 0, 1}, {0, 0, -5}, nullptr, false, true);
  EXPECT_FLOAT_EQ(enemy->hitPoints, 40);
  EXPECT_FALSE(enemy->dead());
  enemy->Damage(40, {0, 0, 1}, {0, 0, -5}, nullptr, false, true);
  EXPECT_TRUE(enemy->dead()) << "zero hit points is dead";
  EXPECT_EQ(kills, 1) << "an explosion's kill counts";
  // The AI component is disabled in this fixture, yet the death still has to reach its state.
  EXPECT_EQ(enemy->GetComponent<EnemyAI>()->state(), EnemyState::Dead);
  EXPECT_EQ(Part("Head").gameObject().layer(), enemy->corpseLayer) << "auto fire no longer finds the corpse";

  enemy->Damage(50, {0, 0, 1}, {0, 0, -5}, nullptr, true, false);
  EXPECT_EQ(kills, 1) << "a dead enemy is never counted twice";
  EXPECT_FLOAT_EQ(enemy->hitPoints, 0);
}

TEST_F(EnemyTest, DieMessageKillsWithoutTheHook) {
  enemy->gameObject().SendMessage("Die");
  EXPECT_TRUE(enemy->dead());
  EXPECT_EQ(kills, 0);
  world.harness.Run(1.0);
  // 270 is a quarter turn backwards about x: -90 degrees counted from 0 to 360.
  EXPECT_NEAR(enemy->transform().eulerAngles().x, 270, 1) << "the body lies on its back";
}

TEST_F(EnemyTest, WithADeathClipTheModelFallsByItAndThePartsLieDownWithIt) {
  auto* animator = enemy->gameObject().AddComponent<engine::Animator>();
  animator->states = {{"Idle", 1, true}, {"Death", 1.2f, false}};
  world.harness.Step(1);
  // Taken before the death, because the root stays upright and only the parts' own heights can
  // show the fall: the head must end below 30% of this.
  float standing = Part("Head").transform().position().y;
  enemy->Die();
  world.harness.Run(1.0);
  EXPECT_EQ(animator->currentStateName(), "Death");
  EXPECT_NEAR(enemy->transform().eulerAngles().x, 0, 1) << "the clip, not the root, lays the model down";
  EXPECT_LT(Part("Head").transform().position().y, standing * 0.3f) << "the corpse's parts still stand";
  EXPECT_LT(Part("Body").transform().position().y, 0.5f);
}

// The first hit is not the player's and takes its plain 20, from 100 to 80. The second is scaled
// to 20 * 0.7 = 14 and leaves 66.
TEST_F(EnemyTest, PartsMultiplyOnlyThePlayersHits) {
  BodyPart& legs = Part("Legs");  // multiplier 0.7
  legs.Hit(20, {0, 0, 1}, {0, 0, -5}, nullptr, false, false);
  EXPECT_FLOAT_EQ(enemy->hitPoints, 80);
  legs.Hit(20, {0, 0, 1}, {0, 0, -5}, nullptr, true, false);
  EXPECT_FLOAT_EQ(enemy->hitPoints, 66);
}

TEST_F(EnemyTest, HeadShotChecks) {
  struct Case {
    const char* name;
    const char* part;
    float damage;
    float distance;
    bool byPlayer;
    bool explosion;
    bool alreadyDead;
    int hits;  // the same hit this many times
    int expectedHeadShots;
  };
  // On the head, 40 from the player has to kill an enemy of 100 hit points and 10 must not. The
  // hit that is not the player's deals 400 because it is not multiplied: it has to kill by itself,
  // so that only byPlayer can deny the head shot.
  const Case cases[] = {
      {"killing head hit", "Head", 40, 10, true, false, false, 1, 1},
      {"not a head part", "Body", 200, 10, true, false, false, 1, 0},
      {"not a killing hit", "Head", 10, 10, true, false, false, 1, 0},
      {"from just under 500", "Head", 40, 499.9f, true, false, false, 1, 1},
      {"from 500", "Head", 40, 500, true, false, false, 1, 0},
      {"an explosion", "Head", 40, 10, true, true, false, 1, 0},
      {"not the player's hit", "Head", 400, 10, false, false, false, 1, 0},
      {"second hit on the same part", "Head", 40, 10, true, false, false, 2, 1},
      {"enemy already dead", "Head", 1, 10, true, false, true, 1, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    enemy = &world.SpawnEnemy({0, 0, 0});
    enemy->GetComponent<EnemyAI>()->SetEnabled(false);
    // Zero is written directly, so no death has run when the hit lands; that row expects the hit
    // to score all the same.
    enemy->hitPoints = test.alreadyDead ? 0 : 100;
    headShots = kills = 0;
    BodyPart& part = Part(test.part);
    // Measured back from the part itself along the hit's direction, so the distance is exactly the
    // row's number: 499.9 still scores, 500 does not.
    glm::vec3 attacker = part.transform().position() - glm::vec3(0, 0, test.distance);
    for (int i = 0; i < test.hits; ++i) part.Hit(test.damage, {0, 0, 1}, attacker, nullptr, test.byPlayer, test.explosion);
    EXPECT_EQ(headShots, test.expectedHeadShots);
    EXPECT_EQ(part.headShotScored(), test.expectedHeadShots > 0);
  }
}

TEST_F(EnemyTest, KillingHeadShotCountsTheKillFirst) {
  Part("Head").Hit(40, {0, 0, 1}, {0, 1.6f, -10}, nullptr, true, false);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(headShots, 1);
  EXPECT_TRUE(killBeforeHeadShot);
}

// A hit that fails the check must not use up the part's single head shot: 10 leaves the enemy
// alive and the part unscored, then 40 kills and scores.
TEST_F(EnemyTest, HeadPartThatDidNotKillCanScoreLater) {
  BodyPart& head = Part("Head");
  head.Hit(10, {0, 0, 1}, {0, 1.6f, -10}, nullptr, true, false);
  EXPECT_EQ(headShots, 0);
  head.Hit(40, {0, 0, 1}, {0, 1.6f, -10}, nullptr, true, false);
  EXPECT_EQ(headShots, 1);
}

}  // namespace
}  // namespace kit

namespace kit {
namespace {

TEST_F(EnemyTest, KillMaySlowTheGameForAMomentOfRealTime) {
  enemy->slowMotionChance = 1;
  enemy->Damage(200, {0, 0, 1}, {0, 0, -5}, nullptr, true, false);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), enemy->slowMotionScale);
  // Waits in real time because game time is running slowed; the extra 0.05 s steps past the end of
  // the slow motion.
  world.harness.RunRealtime(enemy->slowMotionSeconds + 0.05);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);

  // A pause that comes in the meantime is not undone.
  Enemy& second = world.SpawnEnemy({3, 0, 0});
  second.slowMotionChance = 1;
  second.Die();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), second.slowMotionScale);
  engine::Time::SetTimeScale(0);
  world.harness.RunRealtime(second.slowMotionSeconds + 0.05);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
}

}  // namespace
}  // namespace kit
