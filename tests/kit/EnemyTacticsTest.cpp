// How enemies fight, on small fixtures with a navigation mesh: the reaction time before
// the first shot, cover behind a crate on the far side from the player and ducking
// there, a pair that flanks, pinning down a player who ducks out of sight, rushing a
// reloading player, falling back when badly hurt, reloading, searching where the player
// was heard, the roles' different ways, and the poses an animator is given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "KitWorld.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/media/Animator.h"
#include "engine/physics/Physics.h"
#include "kit/Enemy.h"
#include "kit/EnemyAI.h"
#include "kit/NavMesh.h"
#include "kit/Player.h"
#include "kit/Weapon.h"

namespace kit {
namespace {

using engine::FlatDistance;

// A player who does not die soon, on a floor.
struct Fight {
  Fight() {
    world.Floor();
    player = &world.SpawnPlayer({0, 0, 0});
    player->hitPoints = player->maximumHitPoints = 10000;
  }
  void AddMesh() {
    auto& mesh = *world.harness.CreateObject("Navigation").AddComponent<NavMesh>();
    mesh.boundsMin = {-30, -2, -30};
    mesh.boundsMax = {30, 6, 30};
  }
  /// A rifleman facing the player, that never runs for cover when hit.
  EnemyAI& Rifleman(glm::vec3 position) {
    float yaw = glm::degrees(std::atan2(-position.x, -position.z));
    EnemyAI& ai = *world.SpawnEnemy(position, yaw).GetComponent<EnemyAI>();
    ai.coverChance = 0;
    return ai;
  }

  testing::KitWorld world;
  Player* player = nullptr;
};

class EnemyTacticsTest : public ::testing::Test, public Fight {};

TEST_F(EnemyTacticsTest, NoShotBeforeTheReactionTime) {
  for (float reaction : {0.4f, 1.5f}) {
    SCOPED_TRACE(reaction);
    Fight fresh;
    EnemyAI& ai = fresh.Rifleman({0, 0, 12});
    ai.reactionSeconds = reaction;
    fresh.world.harness.Step(1);
    ASSERT_TRUE(ai.seesPlayer());
    fresh.world.harness.Run(reaction - 0.1f);
    EXPECT_EQ(ai.rounds(), ai.magazineSize) << "not a shot yet";
    fresh.world.harness.Run(0.4f);
    EXPECT_LT(ai.rounds(), ai.magazineSize) << "firing once it has reacted";
  }
}

TEST_F(EnemyTacticsTest, TakesCoverBehindACrateFromThePlayerAndDucksThere) {
  world.Wall({3, 0, 11}, {2.4f, 1.2f, 1});  // a crate between the player and the enemy's flank
  world.Wall({-9, 0, 20}, {2.4f, 1.2f, 1});  // another, further off
  AddMesh();
  EnemyAI& ai = Rifleman({0, 0, 14});
  ai.reactionSeconds = 0.2f;
  bool hidden = false;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    world.harness.Step(1);
    if (!ai.coverHeld() || !ai.crouched()) continue;
    // Ducked, the crate stands between the player's eyes and the enemy's head.
    glm::vec3 eye = player->aimPoint() + glm::vec3(0, 0.6f, 0);
    glm::vec3 head = ai.transform().Find("Head")->position();
    engine::RaycastHit hit;
    hidden = hidden || (engine::Physics::Raycast(eye, glm::normalize(head - eye), glm::distance(eye, head),
                                                 engine::Physics::kDefaultRaycastLayers, &hit) &&
                        hit.gameObject()->GetComponentInParent<Enemy>() == nullptr);
  }
  ASSERT_TRUE(ai.coverHeld());
  glm::vec3 at = ai.transform().position();
  EXPECT_LT(FlatDistance(at, {3, 0, 11}), 2.5f) << "at the near crate";
  EXPECT_GT(at.z, 11.5f) << "on its far side from the player";
  EXPECT_TRUE(hidden);
  EXPECT_LT(player->hitPoints, player->maximumHitPoints) << "and fires from there";
}

TEST_F(EnemyTacticsTest, OfAPairOneHoldsTheFrontAndTheOtherFlanks) {
  AddMesh();
  EnemyAI& front = Rifleman({-1, 0, 16});
  EnemyAI& second = Rifleman({2, 0, 17});
  world.harness.Run(8);
  EXPECT_NE(front.flanking(), second.flanking()) << "one of them goes round";
  EnemyAI& flanker = second.flanking() ? second : front;
  EnemyAI& holder = second.flanking() ? front : second;
  auto bearing = [&](const EnemyAI& ai) {
    glm::vec3 to = ai.transform().position() - player->transform().position();
    return glm::degrees(std::atan2(to.x, to.z));
  };
  EXPECT_GT(std::abs(bearing(flanker) - bearing(holder)), 40) << "from another side";
  EXPECT_LT(FlatDistance(flanker.transform().position(), {0, 0, 0}), flanker.attackRange);
}

TEST_F(EnemyTacticsTest, RushesAPlayerWhoReloads) {
  world.Wall({0, 0, 11}, {3, 1.2f, 1});
  AddMesh();
  EnemyAI& ai = Rifleman({0, 0, 15});
  world.harness.Run(5);
  ASSERT_TRUE(ai.coverHeld());
  float hiding = FlatDistance(ai.transform().position(), {0, 0, 0});
  Weapon& gun = *player->weapon();
  gun.reloadTime = 10;
  gun.roundsInMagazine = 0;
  ASSERT_TRUE(gun.StartReload());
  world.harness.Run(3);
  EXPECT_FALSE(ai.coverHeld()) << "out of cover";
  EXPECT_LT(FlatDistance(ai.transform().position(), {0, 0, 0}), hiding - 4) << "closing in";
}

// A rifleman in cover whose target ducks out of sight fires on where it was a while:
// the shots strike the player's wall, pin the player down (its spread widens) and stop.
TEST_F(EnemyTacticsTest, FromCoverItPinsDownAPlayerWhoDucksOutOfSight) {
  world.Wall({0, 0, 11}, {3, 1.2f, 1});
  AddMesh();
  EnemyAI& ai = Rifleman({0, 0, 15});
  world.harness.Run(5);
  ASSERT_TRUE(ai.coverHeld());
  world.Wall({0, 0, 1.2f}, {5, 3, 0.4f});
  world.harness.Step(1);
  ASSERT_FALSE(ai.seesPlayer());
  float hitPoints = player->hitPoints;
  int rounds = ai.rounds(), shotsWhileSuppressing = 0, shotsAfter = 0;
  float widest = 0;
  for (float time = 0; time < ai.suppressSeconds + 1; time += 1 / 60.0f) {
    world.harness.Step(1);
    int shots = std::max(rounds - ai.rounds(), 0);
    rounds = ai.rounds();
    if (time < ai.suppressSeconds - 0.1f) shotsWhileSuppressing += shots;
    else if (time > ai.suppressSeconds + 0.1f) shotsAfter += shots;
    widest = std::max(widest, player->weapon()->restingSpread());
  }
  EXPECT_GE(shotsWhileSuppressing, 3) << "it kept firing on the place";
  EXPECT_EQ(shotsAfter, 0) << "and stopped";
  EXPECT_FLOAT_EQ(player->hitPoints, hitPoints) << "into the wall";
  world.harness.Run(3);
  EXPECT_FLOAT_EQ(player->suppression(), 0) << "pinned down only a while";
  EXPECT_GT(widest, player->weapon()->restingSpread() * 1.2f) << "near misses spoil the player's aim";
}

TEST_F(EnemyTacticsTest, BadlyHurtItFallsBackToCover) {
  world.Wall({4, 0, 16}, {2.4f, 1.2f, 1});
  AddMesh();
  EnemyAI& ai = Rifleman({0, 0, 12});
  ai.role = EnemyRole::Heavy;  // fights in the open until hurt
  world.harness.Run(1);
  ASSERT_EQ(ai.state(), EnemyState::Attack);
  ASSERT_FALSE(ai.coverHeld());
  Enemy& body = *ai.GetComponent<Enemy>();
  body.Damage(body.hitPoints * 0.5f, {0, 0, 1}, {0, 1, 0}, &player->gameObject(), true, false);
  EXPECT_EQ(ai.state(), EnemyState::Attack) << "half its hit points: it fights on";
  body.Damage(body.hitPoints * 0.5f, {0, 0, 1}, {0, 1, 0}, &player->gameObject(), true, false);
  EXPECT_EQ(ai.state(), EnemyState::TakeCover) << "a quarter left: it falls back";
  world.harness.Run(4);  // round the crate to its far side
  EXPECT_LT(FlatDistance(ai.transform().position(), {4, 0, 16}), 2.5f);
  EXPECT_TRUE(ai.crouched());
}

TEST_F(EnemyTacticsTest, ReloadsWhenTheMagazineIsEmpty) {
  EnemyAI& ai = Rifleman({0, 0, 12});
  ai.magazineSize = 3;
  ai.burstShots = 3;
  ai.reactionSeconds = 0.1f;
  ai.reloadSeconds = 1.5f;
  bool reloading = false, firedDuringReload = false, refilled = false;
  int rounds = 3;
  for (int frame = 0; frame < 60 * 5; ++frame) {
    world.harness.Step(1);
    firedDuringReload = firedDuringReload || (reloading && ai.rounds() < rounds);
    refilled = refilled || (rounds == 0 && ai.rounds() == 3);
    EXPECT_EQ(ai.reloading(), ai.rounds() == 0) << "an empty magazine is being reloaded";
    reloading = ai.reloading();
    rounds = ai.rounds();
  }
  EXPECT_FALSE(firedDuringReload);
  EXPECT_TRUE(refilled);
}

TEST_F(EnemyTacticsTest, SearchesWhereThePlayerWasHeardThenGivesUp) {
  world.Wall({0, 0, 5}, {12, 3, 0.4f});  // hides the player from the enemy
  AddMesh();
  EnemyAI& ai = Rifleman({0, 0, 12});
  ai.searchSeconds = 6;
  world.harness.Step(1);
  ASSERT_FALSE(ai.seesPlayer());
  glm::vec3 noise(0, 0, 9);  // a shot heard on the enemy's side of the wall; nobody is there
  ai.HearShot(noise);
  bool searched = false;
  float nearest = 100;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    world.harness.Step(1);
    searched = searched || ai.state() == EnemyState::Search;
    nearest = std::min(nearest, FlatDistance(ai.transform().position(), noise));
  }
  EXPECT_TRUE(searched);
  EXPECT_LT(nearest, 1.5f) << "it went to look";
  world.harness.Run(4);
  EXPECT_EQ(ai.state(), EnemyState::Idle) << "and gave up";
}

// The same start, three roles: the rifleman goes to ground, the heavy walks on firing,
// the knife runner sprints in and strikes.
TEST_F(EnemyTacticsTest, TheRolesFightDifferently) {
  struct Case {
    EnemyRole role;
    bool takesCover;
    float closesTo;  // metres from the player after 6 s, at most
  } cases[] = {
      {EnemyRole::Rifleman, true, 100},
      {EnemyRole::Heavy, false, 13},
      {EnemyRole::KnifeRunner, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.role));
    Fight fresh;
    fresh.world.Wall({2, 0, 14}, {2.4f, 1.2f, 1});
    fresh.AddMesh();
    EnemyAI& ai = fresh.Rifleman({0, 0, 18});
    ai.role = c.role;
    if (c.role == EnemyRole::KnifeRunner) {
      ai.burstShots = 0;
      ai.attackRange = 3;
      ai.keepDistance = 0.8f;
      ai.chaseSpeed = 5;
    }
    if (c.role == EnemyRole::Heavy) ai.keepDistance = 10;
    bool covered = false;
    for (int frame = 0; frame < 60 * 6; ++frame) {
      fresh.world.harness.Step(1);
      covered = covered || ai.coverHeld();
    }
    EXPECT_EQ(covered, c.takesCover);
    EXPECT_LT(FlatDistance(ai.transform().position(), {0, 0, 0}), c.closesTo);
    EXPECT_LT(fresh.player->hitPoints, fresh.player->maximumHitPoints) << "and hurts the player";
  }
}

// An animator with a state per pose is played through them as the fight goes.
TEST_F(EnemyTacticsTest, TheAnimatorIsGivenTheFightsPoses) {
  world.Wall({0, 0, 11}, {3, 1.2f, 1});
  AddMesh();
  Enemy& body = world.SpawnEnemy({0, 0, 16}, 180);
  auto& animator = *body.gameObject().AddComponent<engine::Animator>();
  for (const char* pose : {"Idle", "Walk", "Run", "Crouch", "Aim", "Fire", "Reload", "Hit", "Death"})
    animator.states.push_back({pose, 1, true});
  EnemyAI& ai = *body.GetComponent<EnemyAI>();
  ai.coverChance = 0;
  ai.magazineSize = 6;
  std::set<std::string> seen;
  for (int frame = 0; frame < 60 * 10; ++frame) {
    if (frame == 60 * 8) body.Damage(10, {0, 0, -1}, {0, 1, 0}, &player->gameObject(), true, false);
    world.harness.Step(1);
    seen.insert(animator.currentStateName());
    EXPECT_EQ(animator.GetBool("Crouch"), ai.crouched());
  }
  for (const char* pose : {"Run", "Crouch", "Aim", "Fire", "Reload", "Hit"}) EXPECT_TRUE(seen.count(pose)) << pose;
}

}  // namespace
}  // namespace kit
