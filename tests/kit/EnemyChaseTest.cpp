// Enemies finding their way on the level's navigation mesh: out of a dead end that
// steering probes alone never leave, after a player who moved elsewhere, and between
// patrol waypoints on either side of a wall.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "KitWorld.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "kit/Enemy.h"
#include "kit/EnemyAI.h"
#include "kit/NavMesh.h"
#include "kit/Player.h"

namespace kit {
namespace {

using engine::FlatDistance;

struct ChaseWorld {
  ChaseWorld() {
    world.Floor();
    player = &world.SpawnPlayer({0, 0, 0});
    player->hitPoints = 1000;
  }
  void AddMesh() {
    auto& mesh = *world.harness.CreateObject("Navigation").AddComponent<NavMesh>();
    mesh.boundsMin = {-25, -2, -25};
    mesh.boundsMax = {25, 6, 25};
  }
  // A knife runner: it walks right up to the player and strikes, and never forgets it.
  EnemyAI& Runner(glm::vec3 position, float yaw) {
    EnemyAI& ai = *world.SpawnEnemy(position, yaw).GetComponent<EnemyAI>();
    ai.coverChance = 0;
    ai.burstShots = 0;
    ai.attackRange = 2;
    ai.keepDistance = 1;
    ai.forgetSeconds = 60;
    return ai;
  }
  // Runs until the enemy stands by the player, or the time is up; true when it got there.
  bool RunUntilBeside(EnemyAI& ai, double seconds) {
    for (double t = 0; t < seconds; t += world.harness.frameSeconds()) {
      world.harness.Step(1);
      if (FlatDistance(ai.transform().position(), player->transform().position()) < 2.2f) return true;
    }
    return false;
  }

  testing::KitWorld world;
  Player* player = nullptr;
};

// A cup of walls open to the north, round the middle of the floor.
void AddCup(testing::KitWorld& world) {
  world.Wall({0, 0, 4}, {8.4f, 3, 0.4f});
  world.Wall({-4, 0, 7}, {6, 3, 0.4f}, 90);
  world.Wall({4, 0, 7}, {6, 3, 0.4f}, 90);
}

TEST(EnemyChaseTest, LeavesADeadEndToReachThePlayerBehindItsWall) {
  for (bool mesh : {true, false}) {
    SCOPED_TRACE(mesh ? "on the mesh" : "by steering probes");
    ChaseWorld fresh;
    AddCup(fresh.world);  // the enemy inside it, the player to the south
    if (mesh) fresh.AddMesh();
    EnemyAI& ai = fresh.Runner({0, 0, 7}, 180);
    fresh.world.harness.Step(1);
    ai.HearShot(fresh.player->transform().position());
    EXPECT_EQ(fresh.RunUntilBeside(ai, 15), mesh);
    if (mesh) {
      fresh.world.harness.Run(2);
      EXPECT_LT(fresh.player->hitPoints, 1000) << "and strikes";
    }
  }
}

TEST(EnemyChaseTest, PlansAgainWhenThePlayerTurnsUpElsewhere) {
  ChaseWorld chase;
  auto& world = chase.world;
  Player*& player = chase.player;
  world.Wall({-8.5f, 0, 5}, {23, 3, 0.4f});  // x from -20 to 3: the way round is east
  chase.AddMesh();
  EnemyAI& ai = chase.Runner({0, 0, 10}, 180);
  world.harness.Step(1);
  ai.HearShot(player->transform().position());
  world.harness.Run(3);
  ASSERT_LT(ai.transform().position().z, 5) << "round the east end, south of the wall";
  EXPECT_GT(ai.transform().position().x, 0);

  // Heard again, behind the wall it just came round.
  glm::vec3 elsewhere(-5, 0, 10);
  player->transform().SetPosition(elsewhere);
  world.harness.Step(1);
  ai.HearShot(elsewhere);
  EXPECT_TRUE(chase.RunUntilBeside(ai, 12));
  world.harness.Run(1);
  EXPECT_EQ(ai.state(), EnemyState::Attack);
}

TEST(EnemyChaseTest, PatrolWalksRoundTheWallBetweenItsWaypoints) {
  for (bool mesh : {true, false}) {
    SCOPED_TRACE(mesh ? "on the mesh" : "by steering probes");
    testing::KitWorld world;
    std::string scene = R"({"objects": [
      {"id": 1, "prefab": "kit/Floor"},
      {"id": 2, "prefab": "kit/Wall", "transform": {"position": [0, 0, 4]},
       "overrides": [{"component": "BoxCollider", "fields": {"size": [8.4, 3, 0.4]}}]},
      {"id": 3, "prefab": "kit/Wall", "transform": {"position": [-4, 0, 7], "rotation": [0, 90, 0]},
       "overrides": [{"component": "BoxCollider", "fields": {"size": [6, 3, 0.4]}}]},
      {"id": 4, "prefab": "kit/Wall", "transform": {"position": [4, 0, 7], "rotation": [0, 90, 0]},
       "overrides": [{"component": "BoxCollider", "fields": {"size": [6, 3, 0.4]}}]},
      {"id": 10, "name": "Inside", "transform": {"position": [0, 0, 7]}},
      {"id": 11, "name": "Outside", "transform": {"position": [0, 0, 1]}},
      {"id": 20, "prefab": "kit/Enemy", "transform": {"position": [0, 0, 7], "rotation": [0, 180, 0]},
       "overrides": [{"component": "EnemyAI", "fields": {"waypoints": [{"ref": 10}, {"ref": 11}]}}]})";
    if (mesh) {
      scene += R"(, {"id": 30, "name": "Navigation", "components": [{"type": "NavMesh",
                 "fields": {"boundsMin": [-15, -2, -15], "boundsMax": [15, 6, 15]}}]})";
    }
    scene += "]}";
    ASSERT_TRUE(world.harness.LoadSceneFromString(scene)) << world.harness.sceneError();
    engine::GameObject& guard = *world.harness.FindObjectById(20);
    ASSERT_EQ(guard.GetComponent<EnemyAI>()->state(), EnemyState::Patrol);
    glm::vec3 outside = world.harness.FindObjectById(11)->transform().position();
    bool reached = false;
    for (int frame = 0; frame < 60 * 25 && !reached; ++frame) {
      world.harness.Step(1);
      reached = FlatDistance(guard.transform().position(), outside) < 0.5f;
    }
    EXPECT_EQ(reached, mesh);
  }
}

}  // namespace
}  // namespace kit
