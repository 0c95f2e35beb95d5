// Rigid bodies: gravity, resting contact, forces by mode, explosion falloff, bodies added
// at run time, and bodies leaving the world.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "PhysicsScene.h"
#include "engine/physics/Physics.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

using physics_test::AddBody;
using physics_test::AddBox;

// Bodies are dropped, pushed and switched off in a world where one frame is one fixed step, so the
// number of steps is known and speeds can be checked against hand-worked values. A force is queued
// on the body and reaches its velocity at the next step, and the transform follows from there.
// Gravity is turned off where a push has to be measured alone. Loops over several cases build a
// harness of their own for each pass, so that no body or leftover motion carries over.
class RigidbodyTest : public ::testing::Test {
 protected:
  // One fixed step (0.02 s) per frame.
  RigidbodyTest() : harness(testing::HarnessOptions{.frameSeconds = 0.02}) {}

  // The slab is 1 m thick with its top at y = 0, so a unit crate at rest has its middle at 0.5.
  BoxCollider& AddFloor() { return AddBox(harness, "Floor", {0, -0.5f, 0}, {.size = {20, 1, 20}}); }

  testing::Harness harness;
};

TEST_F(RigidbodyTest, FallsUnderGravityThenRestsOnTheFloor) {
  AddFloor();
  Rigidbody& crate = AddBody(harness, "Crate", {0, 5, 0});
  harness.Run(0.5);
  // Bullet integrates velocity first: after n steps the drop is g dt^2 n(n+1)/2.
  EXPECT_NEAR(crate.velocity().y, -9.81f * 0.5f, 0.01f);
  // Half a second is 25 steps, so the drop is 9.81 * 0.0004 * 325 = 1.275. The textbook g t^2 / 2
  // gives 1.226, too far off for the 0.01 tolerance.
  EXPECT_NEAR(crate.transform().position().y, 5 - 9.81f * 0.02f * 0.02f * 25 * 26 / 2, 0.01f);

  harness.Run(2.5);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f) << "on the floor, not in it";
  EXPECT_LT(glm::length(crate.velocity()), 0.05f);
  EXPECT_NEAR(crate.transform().position().x, 0, 0.01f);
}

TEST_F(RigidbodyTest, ABodyFallsThroughAQueryOnlyShelfAndStopsOnASolidOne) {
  for (bool queryOnly : {true, false}) {
    testing::Harness run(testing::HarnessOptions{.frameSeconds = 0.02});
    AddBox(run, "Floor", {0, -0.5f, 0}, {.size = {20, 1, 20}});
    // The shelf's top is at 2, so a crate it stops rests at 2.5. The flag is set once the shelf is
    // already in the world and is picked up at a fixed step, long before the crate has fallen that
    // far.
    AddBox(run, "Shelf", {0, 1.5f, 0}, {.size = {4, 1, 4}}).queryOnly = queryOnly;
    Rigidbody& crate = AddBody(run, "Crate", {0, 5, 0});
    run.Run(3);
    EXPECT_NEAR(crate.transform().position().y, queryOnly ? 0.5f : 2.5f, 0.03f) << "query-only: " << queryOnly;
  }
}

TEST_F(RigidbodyTest, ForceModesDifferInTimeAndMass) {
  struct Case {
    ForceMode mode;
    float expectedSpeed;  // of a 2 kg body pushed with 10 for one 0.02 s step
  };
  // Only Force and Impulse divide by the mass, and only Force and Acceleration are spread over the
  // step. The expected speeds are 0.1, 0.2, 5 and 10.
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 10 * 0.02f},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.mode));
    testing::Harness run(testing::HarnessOptions{.frameSeconds = 0.02});
    Rigidbody& body = AddBody(run, "Body", {0, 0, 0}, 2, false);
    body.AddForce({10, 0, 0}, test.mode);
    EXPECT_FLOAT_EQ(body.velocity().x, 0) << "queued until the next fixed step";
    run.Step(1);
    EXPECT_NEAR(body.velocity().x, test.expectedSpeed, 1e-4f);
    // A second step without a new push: a force that stayed queued would double the speed.
    run.Step(1);
    EXPECT_NEAR(body.velocity().x, test.expectedSpeed, 1e-4f) << "applied once";
  }
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesAndPushDynamicOnes) {
  Rigidbody& pusher = AddBody(harness, "Pusher", {-1.2f, 0, 0}, 1, false);
  pusher.isKinematic = true;
  Rigidbody& crate = AddBody(harness, "Crate", {0, 0, 0}, 1, false);
  // This step lets the kinematic flag, set after the body was made, take effect before the force
  // is added.
  harness.Step(1);
  pusher.AddForce({100, 0, 0}, ForceMode::VelocityChange);
  // 25 moves of 0.04 add up to 1 m, from -1.2 to -0.2. The first 0.2 m only closes the gap between
  // the two boxes; the rest pushes the crate.
  for (int i = 0; i < 25; ++i) {
    pusher.transform().SetPosition(pusher.transform().position() + glm::vec3(0.04f, 0, 0));
    harness.Step(1);
  }
  EXPECT_NEAR(pusher.transform().position().x, -0.2f, 1e-4f) << "only its transform moves it";
  EXPECT_GT(crate.transform().position().x, 0.5f) << "shoved ahead";
}

// Bodies at 1, 3 and 6 from the centre of a blast of radius 5: nearer is pushed harder,
// linearly, and the one outside is untouched; in both modes.
TEST_F(RigidbodyTest, ExplosionsPushAwayWithLinearFalloff) {
  for (ForceMode mode : {ForceMode::Force, ForceMode::Impulse}) {
    SCOPED_TRACE(static_cast<int>(mode));
    testing::Harness run(testing::HarnessOptions{.frameSeconds = 0.02});
    Rigidbody& near = AddBody(run, "Near", {1, 0, 0}, 2, false);
    Rigidbody& middle = AddBody(run, "Middle", {0, 0, -3}, 2, false);
    Rigidbody& outside = AddBody(run, "Outside", {-6, 0, 0}, 2, false);
    for (Rigidbody* body : {&near, &middle, &outside}) body->AddExplosionForce(100, {0, 0, 0}, 5, 0, mode);
    run.Step(1);
    // An impulse lands whole, while a force acts for one 0.02 s step. The near body, 1 m out, gets
    // 100 * 0.8 / 2 = 40 as an impulse and 0.8 as a force; the middle one gets 20 and 0.4.
    float scale = mode == ForceMode::Impulse ? 1.0f : 0.02f;
    EXPECT_NEAR(near.velocity().x, 100 * (1 - 1.0f / 5) / 2 * scale, 1e-3f);
    EXPECT_NEAR(middle.velocity().z, -100 * (1 - 3.0f / 5) / 2 * scale, 1e-3f);
    EXPECT_NEAR(glm::length(near.velocity()), std::abs(near.velocity().x), 1e-4f) << "straight away from the centre";
    // Exact comparison is intended: beyond the radius no push is applied at all, and without
    // gravity nothing else moves the body.
    EXPECT_EQ(outside.velocity(), glm::vec3(0));
    EXPECT_EQ(outside.transform().position(), glm::vec3(-6, 0, 0));
  }
}

TEST_F(RigidbodyTest, UpwardsModifierLiftsAndABodyAtTheCentreGoesUp) {
  Rigidbody& side = AddBody(harness, "Side", {3, 0, 0}, 1, false);
  Rigidbody& wreck = AddBody(harness, "Wreck", {-10, 0, 0}, 5, false);
  side.AddExplosionForce(100, {0, 0, 0}, 5, 3, ForceMode::Impulse);
  // A wreck kicked from its own position, as a blown-up vehicle does.
  wreck.AddExplosionForce(50, wreck.transform().position(), 2, 50, ForceMode::Impulse);
  harness.Step(1);
  glm::vec3 v = side.velocity();
  EXPECT_NEAR(v.x, v.y, 1e-3f) << "the centre, lowered by 3, is as far below as it is beside";
  // 3 m out of 5 leaves 100 * 0.4 = 40 on a 1 kg body, about 28.3 along each axis. Measuring from
  // the lowered centre, 4.24 m away, would give only about 15.
  EXPECT_NEAR(glm::length(v), 40, 1e-2f) << "the falloff still counts from the true centre";
  // At zero distance there is no direction to push along, so up is used, at full strength: 50 / 5
  // = 10.
  EXPECT_NEAR(wreck.velocity().y, 10, 1e-3f);
  EXPECT_NEAR(wreck.velocity().x, 0, 1e-4f);
}

TEST_F(RigidbodyTest, ABodyAddedToAStaticTriggerMakesItASolidFallingThing) {
  // A time bomb's blast: found by overlap, made solid, given a body, pushed once.
  BoxCollider& barrel = AddBox(harness, "Barrel", {2, 0, 0}, {.trigger = true, .layer = 15});
  // It already has a body, so the loop below meets both outcomes of adding one.
  Rigidbody& owned = AddBody(harness, "Owned", {0, 0, 2}, 1, false);
  owned.gameObject().SetLayer(15);
  int pushed = 0;
  // 0x8000 is 1 << 15, the layer of both objects. The barrel is still a trigger here and is found
  // because overlaps include triggers by default.
  for (Collider* collider : Physics::OverlapSphere({0, 0, 0}, 5, 0x8000)) {
    Rigidbody* body = collider->gameObject().AddComponent<Rigidbody>();
    // Done before the null check, so it runs for every collider found; for the owned one, already
    // solid, it changes nothing.
    collider->isTrigger = false;
    if (body == nullptr) continue;  // it had one already
    body->mass = 50;
    body->AddExplosionForce(700, {0, 0, 0}, 5);
    ++pushed;
  }
  EXPECT_EQ(pushed, 1);
  Rigidbody* added = barrel.gameObject().GetComponent<Rigidbody>();
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(barrel.attachedRigidbody(), added);
  harness.Step(1);
  // With no mode given the push acts as a force over one step: 700 * 0.6 / 50 * 0.02 = 0.168.
  EXPECT_NEAR(added->velocity().x, 700 * (1 - 2.0f / 5) / 50 * 0.02f, 1e-3f);
  EXPECT_LT(added->velocity().y, 0) << "and gravity has it";
  EXPECT_EQ(owned.velocity(), glm::vec3(0));

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers, &hit));
  EXPECT_EQ(hit.collider, &barrel) << "solid now: the ray no longer skips it";
}

TEST_F(RigidbodyTest, ChildCollidersMoveWithTheBodyAndTeleportsAreKept) {
  Rigidbody& body = AddBody(harness, "Cart", {0, 10, 0}, 1, true);
  GameObject& wheel = harness.CreateObject("Wheel", &body.transform());
  wheel.transform().SetLocalPosition({2, 0, 0});
  // The collider is added to a child after the body is already in the world, and has to become
  // part of that body.
  wheel.AddComponent<SphereCollider>();
  harness.Run(0.2);
  float y = body.transform().position().y;
  EXPECT_LT(y, 10);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 20, 0}, {0, -1, 0}, 100, Physics::kAllLayers, &hit));
  EXPECT_EQ(hit.collider->name(), "Wheel");
  // The wheel's default radius of 0.5 puts its top half a metre above the cart's middle.
  EXPECT_NEAR(hit.point.y, y + 0.5f, 0.05f) << "the wheel fell with the cart";

  // Writing the transform moves the body but must not reset its motion: ten steps of falling have
  // given it about -1.96, well past the -1 checked below.
  body.transform().SetPosition({50, 0, 0});
  harness.Step(1);
  EXPECT_NEAR(body.transform().position().x, 50, 1e-3f);
  EXPECT_LT(body.velocity().y, -1) << "still falling as fast as before";
}

TEST_F(RigidbodyTest, SleepingBodiesWakeWhenTheFloorGoesAndFrozenOnesDoNotTurn) {
  BoxCollider& floor = AddFloor();
  Rigidbody& crate = AddBody(harness, "Crate", {0, 0.5f, 0});
  crate.freezeRotation = true;
  // A spin that would turn the crate visibly if the frozen rotation let it through.
  crate.SetAngularVelocity({0, 5, 0});
  harness.Run(4);
  EXPECT_TRUE(crate.IsSleeping());
  // The dot product of two unit quaternions is 1 when they are the same rotation, here the
  // identity.
  EXPECT_NEAR(glm::dot(crate.transform().rotation(), glm::quat(1, 0, 0, 0)), 1, 1e-5f);

  // A sleeping body is not simulated, so taking away what it rests on has to wake it or it would
  // hang in the air.
  floor.SetEnabled(false);
  harness.Run(0.2);
  EXPECT_FALSE(crate.IsSleeping());
  // Ten steps of free fall drop it by about 0.22, from 0.5 to 0.28.
  EXPECT_LT(crate.transform().position().y, 0.4f);
}

TEST_F(RigidbodyTest, ARemovedBodyLeavesItsCollidersStaticWhereTheyAre) {
  Rigidbody& crate = AddBody(harness, "Crate", {0, 5, 0});
  harness.Run(0.3);
  // Only the body is disabled; the box collider stays enabled and remains in the world as a static
  // shape.
  crate.SetEnabled(false);
  float y = crate.transform().position().y;
  harness.Run(0.3);
  EXPECT_FLOAT_EQ(crate.transform().position().y, y);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, Physics::kAllLayers, &hit));
  EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
  EXPECT_EQ(hit.rigidbody(), nullptr);

  crate.SetEnabled(true);
  harness.Run(0.1);
  EXPECT_LT(crate.transform().position().y, y) << "falling again, with the speed it had";
  // The first 0.3 s gave it about -2.94 and the last 0.1 s adds 0.98. Starting again from rest it
  // would reach only -0.98, so this shows that the speed was kept.
  EXPECT_LT(crate.velocity().y, -3);
}

// The same scene stepped twice ends bit for bit the same: a tumbling pile, a character
// walking into it and a trigger counting what passes.
TEST_F(RigidbodyTest, ASceneStepsTheSameWayEveryTime) {
  auto run = [] {
    // Each run builds its world from nothing; any state that outlived the first one would show up
    // as a difference in the second.
    testing::Harness harness(testing::HarnessOptions{.frameSeconds = 0.02});
    AddBox(harness, "Floor", {0, -0.5f, 0}, {.size = {20, 1, 20}});
    AddBox(harness, "Zone", {0, 0.5f, 0}, {.size = {3, 1, 3}, .trigger = true});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 8; ++i) {
      // Uneven offsets, masses from 1 to 8 and the tilts below make the crates collide off centre,
      // so small differences in solving order would grow.
      Rigidbody& body = AddBody(harness, "Crate", {0.3f * (i % 3), 1 + 1.1f * i, 0.2f * (i % 2)}, 1 + i);
      body.transform().SetEulerAngles({10.0f * i, 20.0f * i, 0});
      bodies.push_back(&body);
    }
    CharacterController& walker = physics_test::AddCharacter(harness, "Walker", {-5, 1, 0});
    std::vector<glm::vec3> trace;
    for (int frame = 0; frame < 150; ++frame) {
      walker.Move(glm::vec3(0.04f, -0.04f, 0));
      harness.Step(1);
    }
    // Positions are copied out here because the bodies are gone once the harness is destroyed at
    // the end of the run.
    for (Rigidbody* body : bodies) trace.push_back(body->transform().position());
    trace.push_back(walker.transform().position());
    return trace;
  };
  std::vector<glm::vec3> first = run();
  std::vector<glm::vec3> second = run();
  ASSERT_EQ(first.size(), second.size());
  // Compared with EXPECT_EQ and not a tolerance, since the promise is identical bits.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "body " << i;
  // Guards against two runs that match only because nothing moved: the first crate started at y =
  // 1.
  EXPECT_LT(first[0].y, 1) << "the pile fell";
}

}  // namespace
}  // namespace engine
