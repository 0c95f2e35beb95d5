// The shared look: the first pass on range and view cone, and the line-of-sight ray that
// must meet the one looked at (any collider of its object or below) before anything else.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Harness.h"
#include "kit/Sight.h"

namespace kit {
namespace {

// Each case gives a Sight as range and full cone angle in degrees, so 120 allows 60 to either side
// of the facing. Range counts in three dimensions, while the angle is taken on the ground alone.
TEST(SightTest, TheFirstPassKeepsWhatIsInRangeAndInsideTheCone) {
  const glm::vec3 eye(0, 1.6f, 0);
  const glm::vec3 north(0, 0, 1);
  struct Case {
    const char* name;
    Sight sight;
    glm::vec3 facing;
    glm::vec3 target;
    bool maySee;
  };
  // The angles off the axis are in radians: 1.03 is 59.0 degrees and 1.065 is 61.0, one on each
  // side of the 60 degree edge. The target high above is 23.4 m up and 2 m ahead, about 23.5 m
  // away and so in range, and on the ground it is dead ahead.
  const Case cases[] = {
      {"ahead, in range", {35, 120}, north, {0, 1.6f, 30}, true},
      {"ahead, just out of range", {35, 120}, north, {0, 1.6f, 35.1f}, false},
      {"at the range itself", {35, 120}, north, {0, 1.6f, 35}, true},
      {"59 degrees off a 120 degree cone", {35, 120}, north, {std::sin(1.03f) * 10, 1.6f, std::cos(1.03f) * 10}, true},
      {"61 degrees off it", {35, 120}, north, {std::sin(1.065f) * 10, 1.6f, std::cos(1.065f) * 10}, false},
      {"behind", {35, 120}, north, {0, 1.6f, -5}, false},
      {"behind, looking all round", {35, 360}, north, {0, 1.6f, -5}, true},
      {"behind, out of range all round", {4, 360}, north, {0, 1.6f, -5}, false},
      {"the cone is on the ground: high above ahead", {35, 120}, north, {0, 25, 2}, true},
      {"straight overhead", {35, 120}, north, {0, 20, 0}, true},
      {"a facing with no length on the ground sees all round", {35, 120}, {0, 1, 0}, {0, 1.6f, -5}, true},
      {"the facing's tilt does not matter", {35, 120}, {0, -0.9f, 0.1f}, {0, 1.6f, 5}, true},
      {"at the eye", {35, 10}, north, eye, true},
  };
  for (const Case& test : cases) EXPECT_EQ(test.sight.MaySee(eye, test.facing, test.target), test.maySee) << test.name;
}

TEST(SightTest, TheRayMustMeetTheOneLookedAtFirst) {
  engine::testing::Harness harness;
  engine::GameObject& target = harness.CreateObject("Target");
  target.transform().SetPosition({0, 1, 10});
  engine::GameObject& part = harness.CreateObject("Head", &target.transform());
  // Its collider surrounds the tiny box on the parent, so a ray meets the child first and InLine
  // has to accept it as part of the target.
  part.AddComponent<engine::SphereCollider>();  // only the child has a collider
  auto& seen = *target.AddComponent<engine::BoxCollider>();  // stands for the component looked for
  seen.size = {0.1f, 0.1f, 0.1f};
  seen.center = {0, 0, 0};
  engine::GameObject& wall = harness.CreateObject("Wall");
  // The line from (10, 1, 0) to (0, 1, 10) goes through (5, 1, 5), the wall's centre.
  wall.transform().SetPosition({5, 1, 5});
  wall.AddComponent<engine::BoxCollider>()->size = {1, 3, 1};
  harness.Step();

  const std::uint32_t all = engine::Physics::kAllLayers;
  EXPECT_TRUE(Sight::InLine({0, 1, 0}, {0, 1, 10}, all, seen)) << "straight at it";
  // With the reach the ray ends at z = 9.7. The parent's own box begins at 9.95, so what it meets
  // is the child's sphere.
  EXPECT_TRUE(Sight::InLine({0, 1, 0}, {0, 1, 9.2f}, all, seen, 0.5f)) << "a point short of it, with reach past it";
  EXPECT_FALSE(Sight::InLine({0, 1, 0}, {0, 1, 9.2f}, all, seen)) << "nothing up to the point";
  EXPECT_FALSE(Sight::InLine({10, 1, 0}, {0, 1, 10}, all, seen)) << "the wall is in the way";
  EXPECT_FALSE(Sight::InLine({10, 1, 0}, {0, 1, 10}, 0, seen)) << "a mask that sees nothing meets nothing";
  // A ray of no length counts as clear although no collider is there to be met.
  EXPECT_TRUE(Sight::InLine({3, 3, 3}, {3, 3, 3}, all, seen)) << "the same point sees itself";
  auto& other = *wall.GetComponent<engine::BoxCollider>();
  EXPECT_TRUE(Sight::InLine({10, 1, 0}, {5, 1, 5}, all, other)) << "and the wall sees the first thing on the line";
}

}  // namespace
}  // namespace kit
