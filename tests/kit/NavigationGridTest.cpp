// Finding the way: paths on a grid drawn as text (round a wall, never into a closed room
// or across a blocked corner, to the nearest ground beside a target inside a box), and
// grids baked from real colliders (steps, overhangs, narrow gaps and slopes, and the
// shipped arena).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "KitWorld.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/Rigidbody.h"
#include "kit/NavigationGrid.h"
#include "kit/WalkableGrid.h"

namespace kit {
namespace {

// A grid of 1 m cells from rows of text, the first row at z = 0 and x growing along a
// row: '.' floor at 0, '#' blocked, 's' a 0.3 m step, 'H' a 1 m high top.
WalkableGrid GridFrom(const std::vector<std::string>& rows) {
  // Rows must be non-empty and of equal length: the width comes from the first row alone, and the
  // sampler below indexes the text without a bounds check.
  WalkableGrid grid;
  int width = static_cast<int>(rows[0].size()), depth = static_cast<int>(rows.size());
  // The box starts at the origin with 1 m cells, so cutting off the fraction of a sample point
  // gives its letter: x = 2.5, z = 3.5 reads column 2 of row 3. The 0.45 m limit on a step lies
  // between the two raised letters, so 's' can be climbed and 'H' cannot.
  grid.Bake({0, 0, 0}, {static_cast<float>(width), 1, static_cast<float>(depth)}, 1, 0.45f, [&](float x, float z) {
    char c = rows[static_cast<size_t>(z)][static_cast<size_t>(x)];
    WalkableGrid::Sample sample;
    sample.walkable = c != '#';
    // A high top stays walkable in itself; what keeps a path off it is the 1 m rise from its
    // neighbours, not a blocked cell.
    sample.height = c == 's' ? 0.3f : c == 'H' ? 1.0f : 0.0f;
    return sample;
  });
  return grid;
}

// Every leg of the path stays on walkable ground.
void ExpectWalkableLegs(const WalkableGrid& grid, glm::vec3 from, const std::vector<glm::vec3>& corners) {
  // The start is not part of the corner list, so the by-value from serves as the first leg's
  // beginning and then moves on to each corner reached. An empty list passes without a check,
  // which is why callers assert that FindPath succeeded first.
  for (const glm::vec3& corner : corners) {
    EXPECT_TRUE(grid.HasLineOfWalk(from, corner)) << "leg to " << corner.x << ", " << corner.z;
    from = corner;
  }
}

TEST(WalkableGridTest, PathGoesRoundAWallInFewCorners) {
  WalkableGrid grid = GridFrom({
      "..........",
      "..........",
      "..........",
      "..######..",
      "..........",
      "..........",
  });
  // The wall fills x from 2 to 8 and z from 3 to 4. The straight line between these points is at
  // about x = 4.8 when it meets the wall and 5.0 when it would leave it, so it runs through the
  // middle.
  glm::vec3 from(4.5f, 0, 1.5f), to(5.2f, 0, 5.3f);
  EXPECT_FALSE(grid.HasLineOfWalk(from, to));
  std::vector<glm::vec3> corners;
  ASSERT_TRUE(grid.FindPath(from, to, corners));
  ASSERT_GE(corners.size(), 2u);
  EXPECT_LE(corners.size(), 3u) << "string-pulled, not one point per cell";
  // Exact equality: the path ends at the goal as given, not at the centre of its cell, which would
  // be (5.5, 5.5).
  EXPECT_EQ(corners.back(), to);
  ExpectWalkableLegs(grid, from, corners);
  bool round = false;
  // Any corner beyond x = 2 or x = 8 will do, since either end of the wall is a fair way round.
  for (const glm::vec3& corner : corners) round |= corner.x < 2 || corner.x > 8;
  EXPECT_TRUE(round) << "a corner lies past an end of the wall";

  // Open ground needs no corner but the goal.
  ASSERT_TRUE(grid.FindPath({0.5f, 0, 0.5f}, {9.5f, 0, 1.5f}, corners));
  // The list still held the corners of the path round the wall, so a size of one also shows that
  // FindPath replaces old contents instead of adding to them.
  EXPECT_EQ(corners.size(), 1u);
}

TEST(WalkableGridTest, NoPathIntoAClosedRoomOrOverAHighTop) {
  WalkableGrid grid = GridFrom({
      "..........",
      ".#####....",
      ".#...#..H.",
      ".#...#....",
      ".#####....",
      "..........",
  });
  // Filled beforehand, so that finding it empty afterwards proves a failed search clears the
  // caller's list.
  std::vector<glm::vec3> corners{{1, 2, 3}};
  EXPECT_FALSE(grid.FindPath({0.5f, 0, 0.5f}, {3.5f, 0, 2.5f}, corners));
  EXPECT_TRUE(corners.empty());
  EXPECT_FALSE(grid.FindPath({3.5f, 0, 2.5f}, {9.5f, 0, 5.5f}, corners)) << "nor out of it";
  // The room's floor is columns 2 to 4 of rows 2 and 3. A path inside it shows that the failures
  // above come from the closed ring of walls and not from unwalkable cells.
  EXPECT_TRUE(grid.FindPath({2.5f, 0, 2.5f}, {4.5f, 0, 3.5f}, corners)) << "inside, it is walkable";
  EXPECT_FALSE(grid.FindPath({9.5f, 0, 0.5f}, {8.5f, 1, 2.5f}, corners)) << "1 m up is too high a step";
  // The top can be stood on, so the failed path before this is down to the climb of 1 m against
  // the 0.45 m limit.
  EXPECT_TRUE(grid.IsWalkable({8.5f, 1, 2.5f}));
}

TEST(WalkableGridTest, DiagonalsNeverCutABlockedCorner) {
  WalkableGrid grid = GridFrom({
      "....",
      ".#..",
      "..#.",
      "....",
  });
  // Between the two blocks the only way is round them.
  std::vector<glm::vec3> corners;
  // Start and goal are diagonal neighbours, and the line between them passes through (2, 2), the
  // very point where the two blocked cells touch. A search that allowed this diagonal would return
  // the goal as the single corner.
  ASSERT_TRUE(grid.FindPath({1.5f, 0, 2.5f}, {2.5f, 0, 1.5f}, corners));
  EXPECT_GE(corners.size(), 2u);
  EXPECT_FALSE(grid.HasLineOfWalk({1.5f, 0, 2.5f}, {2.5f, 0, 1.5f}));
  ExpectWalkableLegs(grid, {1.5f, 0, 2.5f}, corners);
}

TEST(WalkableGridTest, StepsUpWithinTheStepHeight) {
  WalkableGrid grid = GridFrom({
      "..ss..",
      "..ss..",
  });
  std::vector<glm::vec3> corners;
  // The 0.3 m rise between columns 1 and 2 is under the 0.45 m limit, so the same kind of edge
  // that stops a path at 'H' lets it through here.
  ASSERT_TRUE(grid.FindPath({0.5f, 0, 0.5f}, {3.5f, 0.3f, 0.5f}, corners));
  EXPECT_FLOAT_EQ(corners.back().y, 0.3f) << "corners stand on the floor";
}

TEST(WalkableGridTest, TargetInsideABoxIsReplacedByTheNearestGroundBesideIt) {
  WalkableGrid grid = GridFrom({
      "........",
      "..####..",
      "..####..",
      "..####..",
      "........",
  });
  // The box covers x from 2 to 6 and z from 1 to 4. From this point the cell centres to the left
  // are 1.7 m away (3.2 - 1.5), those in front and behind 2 m and those to the right 3.3 m, so
  // there is one clear nearest answer.
  glm::vec3 inside(3.2f, 0, 2.5f);
  EXPECT_FALSE(grid.IsWalkable(inside));
  glm::vec3 nearest = grid.NearestWalkable(inside);
  EXPECT_TRUE(grid.IsWalkable(nearest));
  EXPECT_NEAR(nearest.x, 1.5f, 1e-4f) << "the column just left of the box";
  EXPECT_NEAR(nearest.z, 2.5f, 1e-4f);
  std::vector<glm::vec3> corners;
  ASSERT_TRUE(grid.FindPath({7.5f, 0, 4.5f}, inside, corners));
  // The path ends at the replacement ground, not at the requested point, so a caller that needs
  // the real end must read the last corner.
  EXPECT_NEAR(glm::distance(corners.back(), nearest), 0, 1e-4f);
  ExpectWalkableLegs(grid, {7.5f, 0, 4.5f}, corners);

  // The return value alone does not tell ground from no ground: far outside the grid the input
  // comes back unchanged, and IsWalkable has to settle it.
  EXPECT_EQ(grid.NearestWalkable({40, 0, 40}), glm::vec3(40, 0, 40)) << "nothing near: the point itself";
}

// --- Baked from colliders ---------------------------------------------------------------------

NavigationGrid& AddGrid(testing::KitWorld& world, glm::vec3 boundsMin = {-10, -2, -10},
                        glm::vec3 boundsMax = {10, 6, 10}) {
  // The bounds are set after the component is added but before the test steps the world, and the
  // bake in the first frame reads them then. Solids have to be placed before that step too, or the
  // grid will not know them.
  auto& grid = *world.harness.CreateObject("Navigation").AddComponent<NavigationGrid>();
  grid.boundsMin = boundsMin;
  grid.boundsMax = boundsMax;
  return grid;
}

// The position is the box's centre, so a box resting on the floor is placed at half its height:
// 0.15 for one 0.3 m high.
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

// The height serves twice, as the probe's y and as the floor height expected there. Where walkable
// is false the height is not compared, and reachable must be false as well.
struct BakeCase {
  const char* name;
  glm::vec3 middle, size, euler;
  bool walkable;   // at the probe point (0, height, 0.2)
  float height;    // of the floor there
  bool reachable;  // from the open floor at (-8, 0, 0)
};

TEST(NavigationGridBakeTest, StepsOverhangsAndSlopes) {
  // Slab names give the underside: a centre at 1.3 m less half of 0.2 m is 1.2 m. The ramp turns
  // about the origin, so at z = 0.2 its top is 0.1 / cos 20 + 0.2 * tan 20, about 0.11 + 0.07 =
  // 0.18 m.
  const BakeCase cases[] = {
      {"a 0.3 m step is stood on", {0, 0.15f, 0}, {2, 0.3f, 2}, {0, 0, 0}, true, 0.3f, true},
      {"a 0.7 m box is stood on but not climbed", {0, 0.35f, 0}, {2, 0.7f, 2}, {0, 0, 0}, true, 0.7f, false},
      {"a slab at 1.2 m leaves no head room", {0, 1.3f, 0}, {3, 0.2f, 3}, {0, 0, 0}, false, 0, false},
      {"a slab at 2.2 m is walked under", {0, 2.3f, 0}, {3, 0.2f, 3}, {0, 0, 0}, true, 0, true},
      {"a 20 degree ramp is walked up", {0, 0, 0}, {3, 0.2f, 6}, {-20, 0, 0}, true, 0.18f, true},
      {"a 60 degree ramp is too steep", {0, 0, 0}, {3, 0.2f, 6}, {-60, 0, 0}, false, 0, false},
  };
  for (const BakeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so that neither the last box nor its bake is left over.
    testing::KitWorld world;
    world.Floor();
    AddBox(world, c.middle, c.size, c.euler);
    NavigationGrid& grid = AddGrid(world);
    world.harness.Step(1);
    ASSERT_TRUE(grid.baked());
    glm::vec3 probe(0, c.height, 0.2f);
    EXPECT_EQ(grid.IsWalkable(probe), c.walkable);
    if (c.walkable) {
      // The tolerance allows for a cell height taken a little away from the probe: on the 20
      // degree ramp the floor changes by about 0.036 m for every 0.1 m along it.
      EXPECT_NEAR(grid.grid().CellHeight(grid.grid().CellAt(probe)), c.height, 0.12f);
    }
    std::vector<glm::vec3> corners;
    // A path by itself is not enough, because FindPath swaps an unwalkable goal for ground nearby.
    // Under the low slab it could succeed by stopping beside it, so the probe must be walkable
    // too.
    EXPECT_EQ(grid.FindPath({-8, 0, 0}, probe, corners) && grid.IsWalkable(probe), c.reachable);
  }
}

class NavigationGridTest : public ::testing::Test {
 protected:
  // The world member is already built when this body runs, so the floor is there before a test
  // adds its solids.
  NavigationGridTest() { world.Floor(); }
  engine::BoxCollider& Box(glm::vec3 middle, glm::vec3 size) { return AddBox(world, middle, size); }

  testing::KitWorld world;
};

TEST_F(NavigationGridTest, AgentsNeedTheirWidthBetweenWalls) {
  // Two gaps between three walls: 0.6 m (too narrow for a 0.4 m radius) and 1.6 m.
  Box({-5, 1.5f, 0}, {6, 3, 0.4f});
  // The first wall ends at x = -5 + 3 = -2, which leaves 0.6 m up to -1.4. An agent of 0.4 m
  // radius needs 0.8 m.
  Box({0.3f + 0.3f, 1.5f, 0}, {4, 3, 0.4f});   // from x = -1.4 to 2.6: a 0.6 m gap at -1.7
  // In this gap an agent's centre has 1.6 - 0.8 = 0.8 m to spare, from x = 3.0 to 3.8, and the
  // probe at 3.25 falls within it.
  Box({6.2f, 1.5f, 0}, {4, 3, 0.4f});          // from 4.2: a 1.6 m gap at 3.4
  NavigationGrid& grid = AddGrid(world);
  world.harness.Step(1);
  EXPECT_FALSE(grid.IsWalkable({-1.75f, 0, 0}));
  EXPECT_TRUE(grid.IsWalkable({3.25f, 0, 0}));
  EXPECT_FALSE(grid.IsWalkable({-5, 0, 0})) << "inside a wall";
  // The wall is 0.4 m thick, so its face is at z = 0.2 and this point is 0.1 m off it, well under
  // the agent's radius.
  EXPECT_FALSE(grid.IsWalkable({-5, 0, 0.3f})) << "too close to its face";
  std::vector<glm::vec3> corners;
  // The row of walls can also be passed at its left end, x = -8, but that is the longer way: some
  // 6.7 m to the side against about 4.8 m to the wide gap.
  ASSERT_TRUE(grid.FindPath({-1.75f, 0, -3}, {-1.75f, 0, 3}, corners));
  for (const glm::vec3& corner : corners) {
    // Corners further than 0.5 m from the walls' middle line are on open floor and may have any x.
    if (std::abs(corner.z) < 0.5f) {
      EXPECT_GT(corner.x, 2.6f) << "through the wide gap";
    }
  }
}

TEST_F(NavigationGridTest, RoundTurnedAndScaledSolidsBlockWhatTheyCover) {
  engine::GameObject& pillar = world.harness.CreateObject("Pillar");
  pillar.transform().SetPosition({5, 1, 0});
  pillar.AddComponent<engine::CapsuleCollider>()->radius = 0.5f;
  engine::GameObject& boulder = world.harness.CreateObject("Boulder");
  boulder.transform().SetPosition({0, 1, 5});
  boulder.AddComponent<engine::SphereCollider>()->radius = 1;
  engine::BoxCollider& turned = Box({-5, 1, 0}, {4, 2, 0.4f});
  // Turned after its collider was enabled, as the box below is scaled after. The bake comes with
  // the first step, so it must pick up both final poses.
  turned.transform().SetEulerAngles({0, 45, 0});
  engine::BoxCollider& scaled = Box({0, 0.5f, -5}, {1, 1, 1});
  scaled.transform().SetLocalScale({3, 2, 0.5f});  // 3 m wide, 2 m high, 0.5 m deep
  NavigationGrid& grid = AddGrid(world);
  world.harness.Step(1);
  // Blocked means nearer than the solid's surface plus the agent's 0.4 m. The first probe is 0.35
  // m from the pillar's axis and the second 1.27 m, against a limit of 0.9 m. For the turned wall
  // the points are in its own space: y = -1 is its foot, and z = 1.2 is 1 m beyond its 0.2 m half
  // depth.
  struct Probe {
    glm::vec3 point;
    bool walkable;
  } probes[] = {
      {{5.25f, 0, 0.25f}, false}, {{6.25f, 0, 0.25f}, true},     // the pillar's 0.5 m and an agent's 0.4 m
      {{0.25f, 0, 5.75f}, false}, {{0.25f, 0, 3.25f}, true},     // under the boulder's bulge, and clear of it
      {turned.transform().TransformPoint({1.5f, -1, 0}), false},  // along the turned wall
      {turned.transform().TransformPoint({1.5f, -1, 1.2f}), true},  // and a metre off its face
      {{1.25f, 0, -4.75f}, false}, {{2.25f, 0, -4.75f}, true},   // the scaled box is 3 m wide
      {{0.25f, 0, -4.25f}, true},                                // and 0.5 m deep
  };
  for (const Probe& probe : probes) {
    EXPECT_EQ(grid.IsWalkable(probe.point), probe.walkable) << probe.point.x << ", " << probe.point.z;
  }
}

TEST_F(NavigationGridTest, BadBoxesAreReportedAndFindNoWay) {
  // Both ends of the box have x = -10.
  NavigationGrid& empty = AddGrid(world, {-10, -2, -10}, {-10, 6, 10});  // no width
  world.harness.Step(1);
  EXPECT_FALSE(empty.baked());
  EXPECT_TRUE(world.harness.LogContains("nothing to bake"));
  std::vector<glm::vec3> corners;
  // An unbaked grid may still be asked: it finds no path and hands the nearest-ground query its
  // own point back.
  EXPECT_FALSE(empty.FindPath({0, 0, 0}, {1, 0, 1}, corners));
  EXPECT_EQ(empty.NearestWalkable({1, 0, 1}), glm::vec3(1, 0, 1));

  empty.boundsMin = {-10, 2, -10};  // above the floor
  empty.boundsMax = {10, 6, 10};
  // The first frame has already tried its bake, so new bounds take effect through a call by hand.
  empty.Bake();
  // Baked means that the bake ran, not that it found ground: with the box starting at y = 2 the
  // floor at 0 lies below it, and the grid has no walkable cell to offer.
  EXPECT_TRUE(empty.baked());
  EXPECT_FALSE(empty.IsWalkable({0, 0, 0}));
  EXPECT_TRUE(world.harness.LogContains("no walkable ground"));
}

TEST_F(NavigationGridTest, MovingBodiesAndTriggersDoNotShapeTheGrid) {
  engine::BoxCollider& trigger = Box({-4, 1, 0}, {2, 2, 2});
  trigger.isTrigger = true;
  engine::BoxCollider& crate = Box({4, 0.6f, 0}, {1.2f, 1.2f, 1.2f});
  crate.gameObject().AddComponent<engine::Rigidbody>();
  // The same size as the crate but without a Rigidbody, so the body is what makes the difference
  // between the two.
  Box({0, 0.6f, 4}, {1.2f, 1.2f, 1.2f});
  NavigationGrid& grid = AddGrid(world);
  world.harness.Step(1);
  EXPECT_TRUE(grid.IsWalkable({-4, 0, 0}));
  // The position is read back after the step, as a body under physics may have moved from where it
  // was placed.
  EXPECT_TRUE(grid.IsWalkable({crate.transform().position().x, 0, crate.transform().position().z}));
  EXPECT_FALSE(grid.IsWalkable({0, 0, 4}));
  // Same x and z as the check before it, but at the box's top. The y of a query counts: a point
  // must be near the floor height of its cell, here 1.2 m, to be walkable.
  EXPECT_TRUE(grid.IsWalkable({0, 1.2f, 4})) << "its top is floor";
}

TEST(NavigationGridSceneTest, TheShippedArenaBakesWhenItsSceneLoads) {
  testing::KitWorld world;
  ASSERT_TRUE(world.harness.LoadSceneFromString(R"({"objects": [
    {"id": 1, "prefab": "kit/Arena"},
    {"id": 2, "name": "Navigation", "components": [
      {"type": "NavigationGrid", "fields": {"boundsMin": [-22, -2, -22], "boundsMax": [22, 8, 22], "cellSize": 0.5}}]}
  ]})")) << world.harness.sceneError();
  // Looked up through Current, as the scene's other code would have to, because the component came
  // from the scene text and the test holds no reference to it.
  NavigationGrid* found = NavigationGrid::Current();
  ASSERT_NE(found, nullptr);
  NavigationGrid& grid = *found;
  EXPECT_FALSE(grid.baked()) << "not before the level's first frame";
  world.harness.Step(1);
  ASSERT_TRUE(grid.baked());
  // The enemies and the player in the arena stand on ignored layers: their ground is free.
  EXPECT_TRUE(grid.IsWalkable({-12, 0, -12})) << "where the sentry stands";
  EXPECT_TRUE(grid.IsWalkable({0, 0, -8})) << "where the player stands";
  EXPECT_FALSE(grid.IsWalkable({-8, 0, 4})) << "the middle wall";
  EXPECT_FALSE(grid.IsWalkable({4, 0, 6})) << "under a crate";
  EXPECT_TRUE(grid.IsWalkable({4, 1.2f, 6})) << "on the crate";
  EXPECT_FALSE(grid.IsWalkable({0, 0, 20})) << "the north wall";

  std::vector<glm::vec3> corners;
  glm::vec3 from(-8, 0, 1), to(-8, 0, 7);
  ASSERT_TRUE(grid.FindPath(from, to, corners));
  ExpectWalkableLegs(grid.grid(), from, corners);
  // The wall's middle is at x = -8, straight between start and goal, so the first corner has to
  // lie at least 5 m to one side.
  EXPECT_TRUE(corners.front().x < -13 || corners.front().x > -3) << "round an end of the wall";
  // The goal is walkable in itself, so it is not swapped for the floor beside the crate, and the
  // search fails on the climb.
  EXPECT_FALSE(grid.FindPath(from, {4, 1.2f, 6}, corners)) << "a crate is too high to step on";
  EXPECT_FALSE(grid.FindPath(from, {30, 0, 0}, corners)) << "outside the walls";

  world.harness.FindObject("Navigation")->SetActive(false);
  // Switching the object off withdraws its grid at once, without another frame.
  EXPECT_EQ(NavigationGrid::Current(), nullptr);
}

}  // namespace
}  // namespace kit
