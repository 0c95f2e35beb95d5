// Finding the way on a mesh built from real colliders: steps, overhangs and slopes,
// narrow gaps, turned and round solids, what does not shape the mesh, bad boxes, the
// shipped arena; obstacles that appear in play and the crowd walking round them and
// round itself, and as near as it can to a goal out of reach.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "KitWorld.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "kit/NavMesh.h"
#include "kit/NavMeshObstacle.h"

namespace kit {
namespace {

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Every leg of the path stays on the mesh, looked at every 20 cm.
void ExpectWalkableLegs(const NavMesh& mesh, glm::vec3 from, const std::vector<glm::vec3>& corners) {
  for (const glm::vec3& corner : corners) {
    int steps = static_cast<int>(FlatDistance(from, corner) / 0.2f) + 1;
    for (int i = 0; i <= steps; ++i) {
      glm::vec3 point = from + (corner - from) * (static_cast<float>(i) / static_cast<float>(steps));
      ASSERT_LT(FlatDistance(mesh.NearestWalkable(point), point), 0.05f)
          << "leg to " << corner.x << ", " << corner.z << " leaves the mesh at " << point.x << ", " << point.z;
    }
    from = corner;
  }
}

NavMesh& AddMesh(testing::KitWorld& world, glm::vec3 boundsMin = {-10, -2, -10}, glm::vec3 boundsMax = {10, 6, 10}) {
  auto& mesh = *world.harness.CreateObject("Navigation").AddComponent<NavMesh>();
  mesh.boundsMin = boundsMin;
  mesh.boundsMax = boundsMax;
  return mesh;
}

engine::BoxCollider& AddBox(testing::KitWorld& world, glm::vec3 middle, glm::vec3 size, glm::vec3 euler = {0, 0, 0}) {
  engine::GameObject& object = world.harness.CreateObject("Box");
  object.transform().SetPosition(middle);
  object.transform().SetEulerAngles(euler);
  auto& box = *object.AddComponent<engine::BoxCollider>();
  box.SetEnabled(false);  // re-enabled so the world takes the new size at once
  box.size = size;
  box.SetEnabled(true);
  return box;
}

struct BuildCase {
  const char* name;
  glm::vec3 middle, size, euler;
  bool walkable;   // at the probe point (0, height, 0.2)
  float height;    // of the floor there
  bool reachable;  // from the open floor at (-8, 0, 0)
};

TEST(NavMeshBuildTest, StepsOverhangsAndSlopes) {
  const BuildCase cases[] = {
      {"a 0.3 m step is stood on", {0, 0.15f, 0}, {2, 0.3f, 2}, {0, 0, 0}, true, 0.3f, true},
      {"a 0.7 m box is stood on but not climbed", {0, 0.35f, 0}, {3, 0.7f, 3}, {0, 0, 0}, true, 0.7f, false},
      {"a slab at 1.2 m leaves no head room", {0, 1.3f, 0}, {3, 0.2f, 3}, {0, 0, 0}, false, 0, false},
      {"a slab at 2.2 m is walked under", {0, 2.3f, 0}, {3, 0.2f, 3}, {0, 0, 0}, true, 0, true},
      {"a 20 degree ramp is walked up", {0, 0, 0}, {3, 0.2f, 6}, {-20, 0, 0}, true, 0.18f, true},
      {"a 60 degree ramp is too steep", {0, 0, 0}, {3, 0.2f, 6}, {-60, 0, 0}, false, 0, false},
  };
  for (const BuildCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::KitWorld world;
    world.Floor();
    AddBox(world, c.middle, c.size, c.euler);
    NavMesh& mesh = AddMesh(world);
    world.harness.Step(1);
    ASSERT_TRUE(mesh.baked());
    glm::vec3 probe(0, c.height, 0.2f);
    EXPECT_EQ(mesh.IsWalkable(probe), c.walkable);
    if (c.walkable) {
      EXPECT_NEAR(mesh.NearestWalkable(probe).y, c.height, 0.25f);
    }
    std::vector<glm::vec3> corners;
    EXPECT_EQ(mesh.FindPath({-8, 0, 0}, probe, corners) && mesh.IsWalkable(probe), c.reachable);
    if (c.reachable) {
      ExpectWalkableLegs(mesh, {-8, 0, 0}, corners);
      EXPECT_LT(FlatDistance(corners.back(), probe), 0.3f);
    }
  }
}

class NavMeshTest : public ::testing::Test {
 protected:
  NavMeshTest() { world.Floor(); }
  engine::BoxCollider& Box(glm::vec3 middle, glm::vec3 size) { return AddBox(world, middle, size); }

  testing::KitWorld world;
};

TEST_F(NavMeshTest, AgentsNeedTheirWidthBetweenWalls) {
  // Two gaps between three walls: 0.6 m (too narrow for a 0.4 m radius) and 2 m.
  Box({-5, 1.5f, 0}, {6, 3, 0.4f});     // to x = -2
  Box({0.6f, 1.5f, 0}, {4, 3, 0.4f});   // from -1.4 to 2.6: a 0.6 m gap at -1.7
  Box({6.6f, 1.5f, 0}, {4, 3, 0.4f});   // from 4.6: a 2 m gap at 3.6
  NavMesh& mesh = AddMesh(world);
  world.harness.Step(1);
  EXPECT_FALSE(mesh.IsWalkable({-1.7f, 0, 0}));
  EXPECT_TRUE(mesh.IsWalkable({3.6f, 0, 0}));
  EXPECT_FALSE(mesh.IsWalkable({-5, 0, 0})) << "inside a wall";
  EXPECT_FALSE(mesh.IsWalkable({-5, 0, 0.3f})) << "too close to its face";
  std::vector<glm::vec3> corners;
  ASSERT_TRUE(mesh.FindPath({-1.7f, 0, -3}, {-1.7f, 0, 3}, corners));
  ExpectWalkableLegs(mesh, {-1.7f, 0, -3}, corners);
  bool throughWideGap = false;
  for (const glm::vec3& corner : corners) throughWideGap = throughWideGap || (corner.x > 2.6f && corner.x < 4.6f);
  EXPECT_TRUE(throughWideGap);
  EXPECT_FALSE(mesh.HasLineOfWalk({-1.7f, 0, -3}, {-1.7f, 0, 3})) << "no straight way through the narrow gap";
  glm::vec3 normal(0);
  EXPECT_NEAR(mesh.DistanceToWall({0, 0, -2}, 5, &normal), 2 - 0.2f - 0.4f, 0.35f);
  EXPECT_LT(normal.z, -0.9f) << "from the wall towards the point";
}

TEST_F(NavMeshTest, RoundTurnedAndScaledSolidsBlockWhatTheyCover) {
  engine::GameObject& pillar = world.harness.CreateObject("Pillar");
  pillar.transform().SetPosition({5, 1, 0});
  pillar.AddComponent<engine::CapsuleCollider>()->radius = 0.5f;
  engine::GameObject& boulder = world.harness.CreateObject("Boulder");
  boulder.transform().SetPosition({0, 1, 5});
  boulder.AddComponent<engine::SphereCollider>()->radius = 1;
  engine::BoxCollider& turned = Box({-5, 1, 0}, {4, 2, 0.4f});
  turned.transform().SetEulerAngles({0, 45, 0});
  engine::BoxCollider& scaled = Box({0, 0.5f, -5}, {1, 1, 1});
  scaled.transform().SetLocalScale({3, 2, 0.5f});  // 3 m wide, 2 m high, 0.5 m deep
  NavMesh& mesh = AddMesh(world);
  world.harness.Step(1);
  struct Probe {
    glm::vec3 point;
    bool walkable;
  } probes[] = {
      {{5.2f, 0, 0.2f}, false},  {{6.6f, 0, 0}, true},           // the pillar's 0.5 m and an agent's 0.4 m
      {{0.2f, 0, 5.5f}, false},  {{0, 0, 3.3f}, true},           // under the boulder's bulge, and clear of it
      {turned.transform().TransformPoint({1.5f, -1, 0}), false},   // along the turned wall
      {turned.transform().TransformPoint({1.5f, -1, 1.5f}), true},  // and a metre and more off its face
      {{1.3f, 0, -5}, false},    {{2.6f, 0, -5}, true},          // the scaled box is 3 m wide
      {{0, 0, -3.6f}, true},                                    // and 0.5 m deep
  };
  for (const Probe& probe : probes) {
    EXPECT_EQ(mesh.IsWalkable(probe.point), probe.walkable) << probe.point.x << ", " << probe.point.z;
  }
}

TEST_F(NavMeshTest, MovingBodiesTriggersAndObstaclesDoNotShapeTheBuild) {
  engine::BoxCollider& trigger = Box({-4, 1, 0}, {2, 2, 2});
  trigger.isTrigger = true;
  engine::BoxCollider& crate = Box({4, 0.6f, 0}, {1.2f, 1.2f, 1.2f});
  crate.gameObject().AddComponent<engine::Rigidbody>();
  Box({0, 0.6f, 5}, {3, 1.2f, 3});
  NavMesh& mesh = AddMesh(world);
  world.harness.Step(1);
  EXPECT_TRUE(mesh.IsWalkable({-4, 0, 0}));
  EXPECT_TRUE(mesh.IsWalkable({crate.transform().position().x, 0, crate.transform().position().z}));
  EXPECT_FALSE(mesh.IsWalkable({0, 0, 5}));
  EXPECT_TRUE(mesh.IsWalkable({0, 1.2f, 5})) << "its top is floor";
}

TEST_F(NavMeshTest, BadBoxesAreReportedAndFindNoWay) {
  NavMesh& empty = AddMesh(world, {-10, -2, -10}, {-10, 6, 10});  // no width
  world.harness.Step(1);
  EXPECT_FALSE(empty.baked());
  EXPECT_TRUE(world.harness.LogContains("nothing to build"));
  std::vector<glm::vec3> corners;
  EXPECT_FALSE(empty.FindPath({0, 0, 0}, {1, 0, 1}, corners));
  EXPECT_EQ(empty.NearestWalkable({1, 0, 1}), glm::vec3(1, 0, 1));
  EXPECT_EQ(empty.AddAgent({0, 0, 0}, 0.4f, 1.8f, 3), -1);

  empty.boundsMin = {-10, 2, -10};  // above the floor
  empty.boundsMax = {10, 6, 10};
  empty.Bake();
  EXPECT_TRUE(empty.baked());
  EXPECT_FALSE(empty.IsWalkable({0, 0, 0}));
  EXPECT_TRUE(world.harness.LogContains("no walkable ground"));
  EXPECT_FALSE(empty.FindPath({0, 0, 0}, {1, 0, 1}, corners));
}

TEST(NavMeshSceneTest, TheShippedArenaBuildsWhenItsSceneLoads) {
  testing::KitWorld world;
  ASSERT_TRUE(world.harness.LoadSceneFromString(R"({"objects": [
    {"id": 1, "prefab": "kit/Arena"},
    {"id": 2, "name": "Navigation", "components": [
      {"type": "NavMesh", "fields": {"boundsMin": [-22, -2, -22], "boundsMax": [22, 8, 22]}}]}
  ]})")) << world.harness.sceneError();
  NavMesh* found = NavMesh::Current();
  ASSERT_NE(found, nullptr);
  NavMesh& mesh = *found;
  EXPECT_FALSE(mesh.baked()) << "not before the level's first frame";
  world.harness.Step(1);
  ASSERT_TRUE(mesh.baked());
  // The enemies and the player in the arena stand on ignored layers: their ground is free.
  EXPECT_TRUE(mesh.IsWalkable({-12, 0, -12})) << "where the sentry stands";
  EXPECT_TRUE(mesh.IsWalkable({0, 0, -8})) << "where the player stands";
  EXPECT_FALSE(mesh.IsWalkable({-8, 0, 4})) << "the middle wall";
  EXPECT_FALSE(mesh.IsWalkable({4, 0, 6})) << "under a crate";
  EXPECT_FALSE(mesh.IsWalkable({0, 0, 20})) << "the north wall";

  std::vector<glm::vec3> corners;
  glm::vec3 from(-8, 0, 1), to(-8, 0, 7);
  ASSERT_TRUE(mesh.FindPath(from, to, corners));
  ExpectWalkableLegs(mesh, from, corners);
  EXPECT_TRUE(corners.front().x < -13 || corners.front().x > -3) << "round an end of the wall";
  ASSERT_TRUE(mesh.FindPath(from, {4, 1.2f, 6}, corners));
  EXPECT_LT(corners.back().y, 0.3f) << "a crate is too high to step on: the way ends beside it";
  EXPECT_FALSE(mesh.FindPath(from, {30, 0, 0}, corners)) << "outside the walls";

  world.harness.FindObject("Navigation")->SetActive(false);
  EXPECT_EQ(NavMesh::Current(), nullptr);
}

// A wreck dropped across a corridor in play: the way through is cut, the crowd goes
// round, and the corridor opens again when the wreck goes.
TEST_F(NavMeshTest, AnObstacleInPlayCutsTheWayAndTheCrowdGoesRound) {
  // A corridor 4 m wide along z, with a side passage round its middle to the east.
  Box({-2.2f, 1.5f, 0}, {0.4f, 3, 20});
  Box({2.2f, 1.5f, -6.25f}, {0.4f, 3, 7.5f});
  Box({2.2f, 1.5f, 6.25f}, {0.4f, 3, 7.5f});  // a 5 m gap in the east wall
  Box({4.2f, 1.5f, 0}, {4.4f, 3, 0.4f});      // splits it: the loop runs east of x = 6.4
  NavMesh& mesh = AddMesh(world, {-10, -2, -10}, {10, 6, 10});
  world.harness.Step(1);
  ASSERT_TRUE(mesh.baked());
  std::vector<glm::vec3> corners;
  ASSERT_TRUE(mesh.FindPath({0, 0, -7}, {0, 0, 7}, corners));
  EXPECT_EQ(corners.size(), 1u) << "straight up the corridor";

  engine::GameObject& wreck = world.harness.CreateObject("Wreck");
  wreck.transform().SetPosition({0, 0, 0});
  wreck.transform().SetEulerAngles({0, 90, 0});  // lies across the corridor
  auto& box = *wreck.AddComponent<engine::BoxCollider>();
  box.size = {1.6f, 1.6f, 5.2f};
  box.center = {0, 0.8f, 0};
  wreck.AddComponent<NavMeshObstacle>();
  mesh.ApplyObstacles();
  EXPECT_FALSE(mesh.IsWalkable({0, 0, 0}));
  EXPECT_FALSE(mesh.IsWalkable({1.5f, 0, 0})) << "across the whole corridor";
  ASSERT_TRUE(mesh.FindPath({0, 0, -7}, {0, 0, 7}, corners));
  float east = 0;
  for (const glm::vec3& corner : corners) east = std::max(east, corner.x);
  EXPECT_GT(east, 6.4f) << "round by the side passage";

  int agent = mesh.AddAgent({0, 0, -7}, 0.4f, 1.8f, 4);
  ASSERT_GE(agent, 0);
  ASSERT_TRUE(mesh.MoveAgent(agent, {0, 0, 7}, 4));
  float eastmost = 0;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    world.harness.Step(1);
    glm::vec3 at = mesh.AgentPosition(agent);
    eastmost = std::max(eastmost, at.x);
    ASSERT_FALSE(std::abs(at.z) < 0.8f && std::abs(at.x) < 2) << "through the wreck at frame " << frame;
  }
  EXPECT_LT(FlatDistance(mesh.AgentPosition(agent), {0, 0, 7}), 1.0f);
  EXPECT_GT(eastmost, 6.4f);

  engine::Destroy(&wreck);
  world.harness.Step(1);
  mesh.ApplyObstacles();
  EXPECT_TRUE(mesh.IsWalkable({0, 0, 0})) << "open again";
}

// A walker sent where it cannot go (a player on a box too high to climb) walks to the
// ground nearest to it, instead of standing where it was or walking through the box.
TEST_F(NavMeshTest, AWalkerSentOntoGroundOutOfReachGoesAsNearAsItCan) {
  Box({0, 0.35f, 0}, {3, 0.7f, 3});
  NavMesh& mesh = AddMesh(world);
  world.harness.Step(1);
  int agent = mesh.AddAgent({-8, 0, 0.3f}, 0.4f, 1.8f, 4);
  ASSERT_GE(agent, 0);
  ASSERT_TRUE(mesh.MoveAgent(agent, {0, 0.7f, 0.3f}, 4));
  for (int frame = 0; frame < 60 * 5; ++frame) world.harness.Step(1);
  glm::vec3 at = mesh.AgentPosition(agent);
  float off = FlatDistance(at, {0, 0, 0.3f});
  EXPECT_GT(off, 1.5f) << "on or in the box";
  EXPECT_LT(off, 2.6f) << "stopped short at " << at.x << ", " << at.z;
  EXPECT_LT(at.y, 0.3f);
}

// Two files of walkers crossing head on: nobody walks through anybody, and all arrive.
TEST_F(NavMeshTest, TheCrowdKeepsItsWalkersApart) {
  NavMesh& mesh = AddMesh(world);
  world.harness.Step(1);
  std::vector<int> agents;
  std::vector<glm::vec3> goals;
  for (int k = 0; k < 6; ++k) {
    float x = -2.5f + static_cast<float>(k);
    agents.push_back(mesh.AddAgent({x, 0, -6}, 0.4f, 1.8f, 3));
    goals.push_back({x, 0, 6});
    agents.push_back(mesh.AddAgent({x, 0, 6}, 0.4f, 1.8f, 3));
    goals.push_back({x, 0, -6});
  }
  for (size_t i = 0; i < agents.size(); ++i) {
    ASSERT_GE(agents[i], 0);
    ASSERT_TRUE(mesh.MoveAgent(agents[i], goals[i], 3));
  }
  float closest = 10;
  for (int frame = 0; frame < 60 * 10; ++frame) {
    world.harness.Step(1);
    for (size_t i = 0; i < agents.size(); ++i)
      for (size_t j = i + 1; j < agents.size(); ++j)
        closest = std::min(closest, FlatDistance(mesh.AgentPosition(agents[i]), mesh.AgentPosition(agents[j])));
  }
  EXPECT_GT(closest, 0.5f) << "two bodies of 0.4 m never overlap much";
  for (size_t i = 0; i < agents.size(); ++i)
    EXPECT_LT(FlatDistance(mesh.AgentPosition(agents[i]), goals[i]), 1.2f) << "walker " << i;
}

}  // namespace
}  // namespace kit
