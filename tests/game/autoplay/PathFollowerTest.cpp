// Walking a path: corners are passed in order once reached, the destination never is,
// and a walk that makes no headway is reported as stalled (standing still on purpose is not).
#include <gtest/gtest.h>

#include "game/autoplay/PathFollower.h"

namespace game {
namespace {

TEST(PathFollowerTest, PassesCornersInOrderAndStopsAtTheDestination) {
  PathFollower path;
  EXPECT_EQ(path.Steer({3, 0, 3}), glm::vec3(3, 0, 3)) << "no path: stay";
  path.SetPath({{0, 0, 5}, {5, 0, 5}}, {5, 0, 10});
  EXPECT_EQ(path.corners().size(), 3u) << "the destination ends the path";
  EXPECT_EQ(path.Steer({0, 0, 0}), glm::vec3(0, 0, 5));
  EXPECT_EQ(path.Steer({0.2f, 0, 4.7f}), glm::vec3(5, 0, 5)) << "a corner within reach is passed";
  EXPECT_EQ(path.Steer({4.9f, 3, 5.1f}), glm::vec3(5, 0, 10)) << "height does not matter";
  EXPECT_EQ(path.Steer({5, 0, 10}), glm::vec3(5, 0, 10)) << "the destination is never passed";
  EXPECT_EQ(path.Steer({0, 0, 0}), glm::vec3(5, 0, 10)) << "passed corners stay passed";
}

TEST(PathFollowerTest, APathEndingAtTheDestinationIsNotDoubled) {
  PathFollower path;
  path.SetPath({{0, 0, 5}, {5, 0, 10}}, {5, 0, 10});
  EXPECT_EQ(path.corners().size(), 2u);
  path.SetPath({}, {1, 0, 1});
  EXPECT_EQ(path.corners().size(), 1u);
}

TEST(PathFollowerTest, AStallIsPressingOnWithoutHeadway) {
  PathFollower path;
  glm::vec3 feet(0);
  constexpr float kStep = 1.0f / 32;  // exact in binary, so 32 steps make a second
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(path.Stalled(feet, false, kStep)) << "standing still on purpose";
  int stalledAt = -1;
  for (int i = 1; i <= 100 && stalledAt < 0; ++i)
    if (path.Stalled(feet + glm::vec3(0.001f * i, 0, 0), true, kStep)) stalledAt = i;
  EXPECT_EQ(stalledAt, 32) << "a second of pushing against a wall";
  EXPECT_FALSE(path.Stalled(feet, true, kStep)) << "the count starts again after a stall";
  for (int i = 1; i <= 200; ++i) ASSERT_FALSE(path.Stalled(feet + glm::vec3(0.08f * i, 0, 0), true, kStep)) << "walking";
}

}  // namespace
}  // namespace game
