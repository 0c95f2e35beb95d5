// Ray casts and sphere overlaps: layer masks, triggers, distances, and what the world
// holds at the moment of the query. Also the layer name table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

using physics_test::AddBody;
using physics_test::AddBox;
using physics_test::BoxOptions;

// Rays and spheres are tried against a row of four unit cubes built by the fixture, and what they
// find is compared by object name, in the order the query returned it. Later tests alter that row:
// enabling and activation reach queries at once, while a changed transform, size or flag waits for
// a sync or a fixed step. That is why some tests run the harness for 0.05 s before they ask again.
// The layer name table is tested apart, without a world, and is put back to its defaults at the
// end.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> names;
  for (const Collider* collider : colliders) names.push_back(collider->name());
  return names;
}

class QueryTest : public ::testing::Test {
 protected:
  // Along +Z from the origin: a trigger at 3, a Default box at 5, one on "Ignore Raycast"
  // at 7, a "Player" box at 10. Each is a unit cube.
  QueryTest() {
    // The cubes reach 0.5 either side of their centres, so a ray from the origin meets their near
    // faces at 2.5, 4.5, 6.5 and 9.5. They are also created in order of distance, which the
    // expected overlap lists depend on.
    AddBox(harness, "Zone", {0, 0, 3}, {.trigger = true});
    AddBox(harness, "Crate", {0, 0, 5});
    AddBox(harness, "Glass", {0, 0, 7}, {.layer = 2});
    AddBox(harness, "Player", {0, 0, 10}, {.layer = 8});
  }

  testing::Harness harness;
};

TEST_F(QueryTest, RaycastFindsTheNearestHitThatTheMaskAndTriggersAllow) {
  struct Case {
    const char* name;
    std::uint32_t mask;
    QueryTriggerInteraction triggers;
    float maxDistance;
    const char* expected;  // null: no hit
    float distance;
  };
  // The two length cases bracket the crate's face at 4.5: a ray of 4.4 stops short of it and one
  // of 4.6 reaches it. The empty mask is paired with Collide to show that asking for triggers
  // doesn't widen a mask.
  const Case cases[] = {
      {"default layers skip triggers", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, 100, "Crate", 4.5f},
      {"triggers when asked", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide, 100, "Zone", 2.5f},
      {"only the player's layer", LayerMask::GetMask({"Player"}), QueryTriggerInteraction::Ignore, 100, "Player", 9.5f},
      {"a mask may name Ignore Raycast", LayerMask::GetMask({"Ignore Raycast", "Player"}),
       QueryTriggerInteraction::Ignore, 100, "Glass", 6.5f},
      {"too short", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, 4.4f, nullptr, 0},
      {"just long enough", Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, 4.6f, "Crate", 4.5f},
      {"an empty mask", 0, QueryTriggerInteraction::Collide, 100, nullptr, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    RaycastHit hit;
    // The direction has length 2 on purpose. Distances still come out in metres, 4.5 for the crate
    // and not 2.25, so the ray's direction must be normalised before use.
    bool found = Physics::Raycast({0, 0, 0}, {0, 0, 2}, test.maxDistance, test.mask, &hit, test.triggers);
    // The assertion also guards the name comparison below, which must not run with a null expected
    // name.
    ASSERT_EQ(found, test.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->name(), test.expected);
    EXPECT_EQ(hit.gameObject(), &hit.collider->gameObject());
    EXPECT_NEAR(hit.distance, test.distance, 1e-3f);
    // The ray starts at the origin and runs along +Z, so the hit point's z equals the distance.
    EXPECT_NEAR(hit.point.z, test.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f) << "the face that looks back at the ray";
  }
}

TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirst) {
  // Listing all four takes both widenings: every layer for the glass, and Collide for the zone.
  auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, QueryTriggerInteraction::Collide);
  std::vector<std::string> names;
  for (const RaycastHit& hit : hits) names.push_back(hit.collider->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Zone", "Crate", "Glass", "Player"}));
  // A length of 2 ends before the first face at 2.5.
  EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 2).empty());
}

TEST_F(QueryTest, ARayHitsNothingFromInsideOrWithoutDirection) {
  RaycastHit hit;
  // The start at 5.2 lies inside the crate, which spans 4.5 to 5.5. The glass comes next but its
  // layer is not in the default mask, so the player is the first hit.
  ASSERT_TRUE(Physics::Raycast({0, 0, 5.2f}, {0, 0, 1}, 100, Physics::kDefaultRaycastLayers, &hit));
  EXPECT_EQ(hit.collider->name(), "Player") << "the crate it starts in is not hit";
  // A zero direction can't be normalised, and a zero length reaches nothing; both must report a
  // miss.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 0));
}

TEST_F(QueryTest, DisabledCollidersAndInactiveObjectsAreOutOfReach) {
  Collider* crate = harness.FindObject("Crate")->GetComponent<Collider>();
  // No sync or step follows: switching a collider off takes it out of the world immediately.
  crate->SetEnabled(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kDefaultRaycastLayers, &hit));
  EXPECT_EQ(hit.collider->name(), "Player");
  crate->SetEnabled(true);
  harness.FindObject("Player")->SetActive(false);
  // From z = 6 only the glass and the player lie ahead; the first is masked out and the second
  // inactive, so nothing is left to hit.
  EXPECT_TRUE(Physics::Raycast({0, 0, 6}, {0, 0, 1}, 100, Physics::kDefaultRaycastLayers, &hit) == false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kDefaultRaycastLayers, &hit));
  EXPECT_EQ(hit.collider->name(), "Crate");
}

TEST_F(QueryTest, RaysHitRotatedScaledShapesAndBodyParts) {
  // A sphere scaled 3x (radius 1.5) and a capsule lying along X, on a body's child.
  GameObject& ball = harness.CreateObject("Ball");
  // Position and scale are set before the collider is added, so it enters the world in place and
  // needs no sync.
  ball.transform().SetPosition({10, 0, 0});
  ball.transform().SetLocalScale({3, 3, 3});
  ball.AddComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers, &hit));
  EXPECT_EQ(hit.collider->name(), "Ball");
  // The default radius 0.5 times 3 is 1.5, which puts the near side at 10 - 1.5 = 8.5.
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);

  Rigidbody& body = AddBody(harness, "Tank", {-10, 0, 0}, 1, false);
  GameObject& barrel = harness.CreateObject("Barrel", &body.transform());
  // Inactive while it is configured, so the capsule joins the body once, with its final axis and
  // size.
  barrel.SetActive(false);
  barrel.transform().SetLocalPosition({0, 0, 0});
  auto& capsule = *barrel.AddComponent<CapsuleCollider>();
  capsule.direction = CapsuleCollider::kAxisX;
  capsule.height = 6;
  capsule.radius = 0.25f;
  barrel.SetActive(true);
  // The capsule spans x from -13 to -7, and its straight part reaches 6 / 2 - 0.25 = 2.75 from the
  // middle. At x = -12.5 the ray is 2.5 out, beyond the tank's box but still over the straight
  // part, so it lands at y = 0.25 after 5 - 0.25 = 4.75.
  ASSERT_TRUE(Physics::Raycast({-12.5f, 5, 0}, {0, -1, 0}, 100, Physics::kAllLayers, &hit));
  EXPECT_EQ(hit.collider, &capsule) << "the barrel reaches past the tank's own box";
  // A collider on a child object reports the body of its parent.
  EXPECT_EQ(hit.rigidbody(), &body);
  EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
}

TEST_F(QueryTest, OverlapSphereTouchesShapesByLayerAndTriggerChoice) {
  // The sphere at z=1.5 with radius 1.25 reaches the zone (2.5..3.5) but not the crate (4.5).
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 1.5f}, 1.25f)), (std::vector<std::string>{"Zone"}));
  // Without an explicit choice the overlap above included the trigger, unlike the default for a
  // ray; here it is excluded by request.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 1.5f}, 1.25f, Physics::kAllLayers, QueryTriggerInteraction::Ignore).empty());
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 1.5f}, 0.9f).empty()) << "the zone's face is 1 away";

  // From z=7.5, radius 2.1: the glass (around it) and the player (face at 9.5) and the crate
  // (face at 5.5) all touch; the mask picks.
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 7.5f}, 2.1f)), (std::vector<std::string>{"Crate", "Glass", "Player"}))
      << "in the order they were made";
  // 0x100 is 1 << 8, the player's layer; its complement on the next line picks everything else.
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 7.5f}, 2.1f, 0x100)), (std::vector<std::string>{"Player"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 7.5f}, 2.1f, ~0x100u)), (std::vector<std::string>{"Crate", "Glass"}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 7.5f}, 2.1f, 0).empty());
}

TEST_F(QueryTest, OverlapSphereReportsABodyPartOnceAndAWideBoxByItsFace) {
  // A wall whose middle is far from the sphere but whose face is near.
  AddBox(harness, "Wall", {20, 0, 0}, {.size = {1, 1, 40}});
  // The wall runs along z from -20 to 20. The sphere is 19 m from its middle, so a test by centre
  // distance would miss it.
  EXPECT_EQ(Names(Physics::OverlapSphere({20, 0, 19}, 1.1f)), (std::vector<std::string>{"Wall"}));
  Rigidbody& body = AddBody(harness, "Crate2", {-20, 0, 0}, 1, false, {2, 2, 2});
  auto found = Physics::OverlapSphere({-20, 0, 0}, 3);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->attachedRigidbody(), &body);
}

TEST_F(QueryTest, TransformsMovedByHandReachQueriesAfterASync) {
  GameObject& crate = *harness.FindObject("Crate");
  // The transform alone has changed; the physics world keeps the old position until something
  // syncs it.
  crate.transform().SetPosition({0, 0, 50});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kDefaultRaycastLayers, &hit));
  EXPECT_EQ(hit.collider->name(), "Crate") << "the world still has it where it was";
  Physics::SyncTransforms();
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kDefaultRaycastLayers, &hit));
  // The crate at z = 50 is still within the ray's 100 m, but the player is now nearer.
  EXPECT_EQ(hit.collider->name(), "Player");

  // From here the query itself brings transforms up to date, so no explicit sync follows the move.
  Physics::SetAutoSyncTransforms(true);
  crate.transform().SetPosition({0, 0, 5});
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kDefaultRaycastLayers, &hit));
  EXPECT_EQ(hit.collider->name(), "Crate");

  // A fixed step syncs too, and a resized collider follows.
  Physics::SetAutoSyncTransforms(false);
  // Centred on 5 and 4 deep, the crate now spans 3 to 7, hence the distance of 3 below.
  crate.GetComponent<BoxCollider>()->size = {1, 1, 4};
  harness.Run(0.05);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kDefaultRaycastLayers, &hit));
  EXPECT_NEAR(hit.distance, 3, 1e-3f);
}

TEST_F(QueryTest, AColliderFollowsItsParentsAndSettingsChangedWithoutAMove) {
  GameObject& carrier = harness.CreateObject("Carrier");
  GameObject& crate = *harness.FindObject("Crate");
  // The carrier stands at the origin, so taking the crate as its child leaves the crate at z = 5.
  crate.transform().SetParent(&carrier.transform());
  auto hitName = [] {
    RaycastHit hit;
    return Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kDefaultRaycastLayers, &hit) ? hit.collider->name()
                                                                                             : std::string("nothing");
  };
  harness.Run(0.05);
  EXPECT_EQ(hitName(), "Crate");
  // The crate's local position doesn't change here, so a check of its own transform values alone
  // would miss the move.
  carrier.transform().SetPosition({0, 0, 20});  // the crate with it, to 25
  harness.Run(0.05);
  EXPECT_EQ(hitName(), "Player");
  carrier.transform().SetPosition({0, 0, 0});
  harness.Run(0.05);
  EXPECT_EQ(hitName(), "Crate");

  // Nothing moves from here on: only the collider's own settings change.
  auto& box = *crate.GetComponent<BoxCollider>();
  box.isTrigger = true;
  harness.Run(0.05);
  EXPECT_EQ(hitName(), "Player") << "a trigger now, which rays skip";
  box.isTrigger = false;
  // An offset of -1 moves the box to 3.5 to 4.5 while its object stays at 5.
  box.center = {0, 0, -1};
  harness.Run(0.05);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kDefaultRaycastLayers, &hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f) << "solid again, a metre nearer";
}

TEST_F(QueryTest, QueryOnlyCollidersAreFoundByEveryQueryWhereverTheyMove) {
  auto& crate = *harness.FindObject("Crate")->GetComponent<BoxCollider>();
  // Unlike a trigger, a query-only collider is hit by rays that ignore triggers, as the cast below
  // shows.
  crate.queryOnly = true;
  harness.Run(0.05);  // picked up at the next step, like a trigger flag
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::kDefaultRaycastLayers, &hit));
  EXPECT_EQ(hit.collider, &crate);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  std::vector<std::string> all;
  for (const RaycastHit& each : Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers,
                                                    QueryTriggerInteraction::Collide))
    all.push_back(each.collider->name());
  EXPECT_EQ(all, (std::vector<std::string>{"Zone", "Crate", "Glass", "Player"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 7.5f}, 2.1f)), (std::vector<std::string>{"Crate", "Glass", "Player"}));

  crate.transform().SetPosition({0, 0, 8.5f});  // between the glass and the player
  harness.Run(0.05);
  // The crate now spans 8 to 9. Starting at 7.6, just past the glass, the ray has 0.4 to go.
  ASSERT_TRUE(Physics::Raycast({0, 0, 7.6f}, {0, 0, 1}, 100, Physics::kDefaultRaycastLayers, &hit));
  EXPECT_EQ(hit.collider, &crate);
  EXPECT_NEAR(hit.distance, 0.4f, 1e-3f);
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 5}, 0.4f)), (std::vector<std::string>{})) << "gone from where it was";
  // The zone is on the Default layer too, but as a trigger it is skipped by this cast.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::GetMask({"Default"}), &hit));
  EXPECT_EQ(hit.collider, &crate) << "a far hit on it beats nothing";
}

TEST(LayerMaskTest, NamesMasksAndStartUpTable) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("NPCs"), 13);
  EXPECT_EQ(LayerMask::NameToLayer("npcs"), -1) << "names are exact";
  EXPECT_EQ(LayerMask::NameToLayer(""), -1) << "an unnamed layer is not found by an empty name";
  EXPECT_EQ(LayerMask::LayerToName(4), "Water");
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  // Layers run from 0 to 31; a number past the end gives an empty name instead of an error.
  EXPECT_EQ(LayerMask::LayerToName(32), "");
  // An unknown name adds no bit, so the mask holds just layers 8 and 10.
  EXPECT_EQ(LayerMask::GetMask({"Player", "Ground", "Nowhere"}), (1u << 8) | (1u << 10));

  LayerMask::SetLayerName(15, "Explodable");
  // 40 has no bit in a 32-bit mask; the call must leave the entry made for 15 intact.
  LayerMask::SetLayerName(40, "Ignored");
  EXPECT_EQ(LayerMask::NameToLayer("Explodable"), 15);
  EXPECT_EQ(LayerMask::GetMask({"Explodable"}), 0x8000u);
  // The table is shared by static calls, so a name left in it could be seen by later tests.
  LayerMask::ResetToDefaults();
  EXPECT_EQ(LayerMask::NameToLayer("Explodable"), -1);
}

}  // namespace
}  // namespace engine
