// The character capsule in a small arena: a 40 m floor with its top at y = 0, a wall, a
// low ledge, a tall ledge, a low ceiling and two ramps.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "PhysicsScene.h"
#include "engine/physics/Physics.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

using physics_test::AddBox;
using physics_test::AddCharacter;
using physics_test::BoxOptions;

constexpr float kSkin = 0.08f;  // the controller's default skin width
constexpr float kStandingY = 1 - kSkin;  // the middle of a 2 m capsule resting on the floor

class CharacterControllerTest : public ::testing::Test {
 protected:
  CharacterControllerTest() {
    AddBox(harness, "Floor", {0, -0.5f, 0}, {.size = {40, 1, 40}});
    AddBox(harness, "Wall", {-5.5f, 1.5f, 0}, {.size = {1, 3, 40}});        // its face at x = -5
    AddBox(harness, "LowLedge", {6, 0.1f, -10}, {.size = {4, 0.2f, 4}});     // 0.2 high, from x = 4
    AddBox(harness, "TallLedge", {6, 0.25f, 10}, {.size = {4, 0.5f, 4}});    // 0.5 high, from x = 4
    AddBox(harness, "Ceiling", {0, 1.75f, 15}, {.size = {4, 0.5f, 4}});      // its underside at 1.5
  }

  // Walks with gravity, the way a walker drives the controller, for a number of frames.
  void Walk(CharacterController& character, const glm::vec3& velocity, int frames) {
    for (int i = 0; i < frames; ++i) {
      character.Move((velocity + glm::vec3(0, -2, 0)) * static_cast<float>(harness.frameSeconds()));
      harness.Step(1);
    }
  }

  testing::Harness harness;
};

TEST_F(CharacterControllerTest, SettlesOnTheFloorAndWalksFreely) {
  auto& character = AddCharacter(harness, "Walker", {0, 1.5f, 0});
  EXPECT_FALSE(character.isGrounded());
  Walk(character, {0, 0, 0}, 30);
  EXPECT_TRUE(character.isGrounded());
  EXPECT_NEAR(character.transform().position().y, kStandingY, 0.005f) << "sunk into the floor by the skin at most";

  Walk(character, {3, 0, 0}, 60);
  glm::vec3 position = character.transform().position();
  EXPECT_NEAR(position.x, 3, 0.01f) << "nothing in the way: the whole motion";
  EXPECT_NEAR(position.y, kStandingY, 0.005f);
  EXPECT_NEAR(character.velocity().x, 3, 0.01f);
  EXPECT_TRUE(character.isGrounded());
  EXPECT_EQ(character.collisionFlags(), CollisionFlags::Below);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItWalksInto) {
  auto& character = AddCharacter(harness, "Walker", {-3, kStandingY, 0});
  Walk(character, {0, 0, 0}, 2);
  Walk(character, {-3, 0, 3}, 60);  // diagonally into the wall for a second
  glm::vec3 position = character.transform().position();
  EXPECT_NEAR(position.x, -5 + 0.5f - kSkin, 0.01f) << "against the wall, sunk by the skin at most";
  EXPECT_NEAR(position.z, 3, 0.05f) << "the part of the motion along the wall is kept";
  EXPECT_TRUE(Any(character.collisionFlags() & CollisionFlags::Sides));
  EXPECT_TRUE(character.isGrounded());
}

TEST_F(CharacterControllerTest, AQueryOnlyWallStillStopsIt) {
  harness.FindObject("Wall")->GetComponent<BoxCollider>()->queryOnly = true;
  auto& character = AddCharacter(harness, "Walker", {-3, kStandingY, 0});
  Walk(character, {0, 0, 0}, 2);
  Walk(character, {-3, 0, 0}, 60);
  EXPECT_NEAR(character.transform().position().x, -5 + 0.5f - kSkin, 0.01f) << "sweeps meet it";
}

TEST_F(CharacterControllerTest, StepsUpALowLedgeButNotATallOne) {
  struct Case {
    const char* name;
    float z;
    bool climbs;
  };
  for (const Case& test : {Case{"0.2 m ledge", -10, true}, Case{"0.5 m ledge", 10, false}}) {
    SCOPED_TRACE(test.name);
    auto& character = AddCharacter(harness, test.name, {0, kStandingY, test.z});
    Walk(character, {0, 0, 0}, 2);
    Walk(character, {3, 0, 0}, 90);  // 4.5 m towards the ledge's edge at x = 4
    glm::vec3 position = character.transform().position();
    EXPECT_TRUE(character.isGrounded());
    if (test.climbs) {
      EXPECT_GT(position.x, 4.4f) << "over the edge and on";
      EXPECT_NEAR(position.y, kStandingY + 0.2f, 0.01f) << "standing on the ledge";
    } else {
      EXPECT_NEAR(position.x, 4 - 0.5f + kSkin, 0.02f) << "stopped at its face";
      EXPECT_NEAR(position.y, kStandingY, 0.01f);
      EXPECT_TRUE(Any(character.collisionFlags() & CollisionFlags::Sides));
    }
    character.gameObject().SetActive(false);
  }
}

TEST_F(CharacterControllerTest, WalksUpGentleRampsNotSteepOnes) {
  // Two 6 m ramps rising towards -z from the floor near z = -3: 20 and 60 degrees.
  struct Case {
    float angle;
    float x;
    bool climbs;
  };
  for (const Case& test : {Case{20, 12, true}, Case{60, -12, false}}) {
    SCOPED_TRACE(test.angle);
    BoxCollider& ramp = AddBox(harness, "Ramp", {test.x, 0, -3}, {.size = {3, 0.2f, 6}});
    ramp.transform().SetEulerAngles({test.angle, 0, 0});
    auto& character = AddCharacter(harness, "Walker", {test.x, kStandingY, 2});
    Walk(character, {0, 0, 0}, 2);
    Walk(character, {0, 0, -4}, 105);  // 7 m: past z = -4.5 unless stopped
    float y = character.transform().position().y;
    if (test.climbs) {
      EXPECT_LT(character.transform().position().z, -4.5f) << "a slope costs some speed, nothing more";
      EXPECT_GT(y, kStandingY + 0.5f) << "well up the ramp";
      EXPECT_TRUE(character.isGrounded());
    } else {
      EXPECT_LT(y, kStandingY + 0.3f) << "no higher than a step";
      EXPECT_GT(character.transform().position().z, -3);
    }
    character.gameObject().SetActive(false);
  }
}

TEST_F(CharacterControllerTest, WalksOffAnEdgeAndFallsToTheGround) {
  auto& character = AddCharacter(harness, "Walker", {4.5f, kStandingY + 0.2f, -10});
  Walk(character, {0, 0, 0}, 2);
  ASSERT_TRUE(character.isGrounded());
  // Off the 0.2 m ledge: the step reach keeps it on the ground going down.
  Walk(character, {-3, 0, 0}, 30);
  EXPECT_TRUE(character.isGrounded());
  EXPECT_NEAR(character.transform().position().y, kStandingY, 0.01f);

  // From a height it falls.
  character.transform().SetPosition({0, 5, 0});
  character.Move({0, -0.1f, 0});
  EXPECT_FALSE(character.isGrounded());
  Walk(character, {0, -4, 0}, 60);
  EXPECT_TRUE(character.isGrounded());
  EXPECT_NEAR(character.transform().position().y, kStandingY, 0.01f);
}

// A character on a flat box skips its downward sweep while the box stays put; it must
// still notice the box going away or moving.
TEST_F(CharacterControllerTest, NoticesWhenTheGroundUnderItChanges) {
  BoxCollider& platform = AddBox(harness, "Platform", {-10, 1.5f, -10}, {.size = {4, 1, 4}});  // top at 2
  auto& character = AddCharacter(harness, "Walker", {-10, 2 + kStandingY, -10});
  Walk(character, {0, 0, 0}, 3);
  Walk(character, {0.5f, 0, 0}, 10);
  ASSERT_TRUE(character.isGrounded());
  float y = character.transform().position().y;
  EXPECT_NEAR(y, 2 + kStandingY, 0.005f);

  platform.transform().SetPosition({-10, 1.3f, -10});  // lowered by 0.2, within the step reach
  Physics::SyncTransforms();
  Walk(character, {0.5f, 0, 0}, 1);
  EXPECT_TRUE(character.isGrounded());
  EXPECT_NEAR(character.transform().position().y, y - 0.2f, 0.005f) << "followed it down";

  platform.SetEnabled(false);
  Walk(character, {0.5f, 0, 0}, 1);
  EXPECT_FALSE(character.isGrounded());
  Walk(character, {0, 0, 0}, 90);
  EXPECT_TRUE(character.isGrounded());
  EXPECT_NEAR(character.transform().position().y, kStandingY, 0.01f) << "fell to the floor";
}

TEST_F(CharacterControllerTest, CrouchesAndStandsOnlyWhereThereIsRoom) {
  auto& character = AddCharacter(harness, "Walker", {0, kStandingY, 10});
  Walk(character, {0, 0, 0}, 2);
  float bottom = character.transform().position().y - 1;

  EXPECT_TRUE(character.Resize(1));
  EXPECT_FLOAT_EQ(character.height, 1);
  EXPECT_FLOAT_EQ(character.center.y, -0.5f) << "the bottom stays put";
  Walk(character, {0, 0, 4}, 75);  // 5 m, to the middle of the space under the 1.5 m ceiling
  EXPECT_NEAR(character.transform().position().z, 15, 0.02f) << "a crouching character fits under";
  EXPECT_NEAR(character.transform().position().y - 1, bottom, 0.01f);

  EXPECT_FALSE(character.CanStandUp(2));
  EXPECT_FALSE(character.Resize(2));
  EXPECT_FLOAT_EQ(character.height, 1);
  EXPECT_TRUE(character.CanStandUp(1.4f)) << "a little taller still fits";

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1.45f, 15}, {0, -1, 0}, 10, Physics::kAllLayers, &hit));
  EXPECT_EQ(hit.collider, &character) << "the world holds the crouched capsule";
  EXPECT_NEAR(hit.point.y, bottom + 1, 0.01f);

  Walk(character, {0, 0, 2}, 90);  // out from under it
  EXPECT_TRUE(character.Resize(2));
  EXPECT_FLOAT_EQ(character.center.y, 0);
}

TEST_F(CharacterControllerTest, CharactersStopAtEachOtherAndIgnoreTriggers) {
  AddBox(harness, "Zone", {0, 1, -20 + 3}, {.size = {2, 2, 2}, .trigger = true});
  auto& first = AddCharacter(harness, "First", {0, kStandingY, -20});
  auto& second = AddCharacter(harness, "Second", {0, kStandingY, -15});
  Walk(first, {0, 0, 0}, 2);
  Walk(first, {0, 0, 4}, 90);
  EXPECT_NEAR(first.transform().position().z, -15 - 1 + kSkin, 0.02f) << "through the zone, up to the other";
  EXPECT_TRUE(Any(first.collisionFlags() & CollisionFlags::Sides));
  EXPECT_FLOAT_EQ(second.transform().position().z, -15);
}

TEST_F(CharacterControllerTest, DisabledControllerDoesNotMove) {
  auto& character = AddCharacter(harness, "Walker", {0, kStandingY, 0});
  character.SetEnabled(false);
  EXPECT_EQ(character.Move({1, 0, 0}), CollisionFlags::None);
  EXPECT_FLOAT_EQ(character.transform().position().x, 0);
}

}  // namespace
}  // namespace engine
