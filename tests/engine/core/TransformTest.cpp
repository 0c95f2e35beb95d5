// Transform conventions: left-handed, Y up, +Z forward, Euler angles applied Z, X, Y.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Runtime.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Checks rotation conventions, parenting, path lookup, world poses and the version number that
// tells when a world pose changed. This helper compares two vectors component by component within
// 1e-4 and prints both with a label on failure. Rotations are mostly judged by where they send the
// forward and up vectors, because different angle triples can describe the same rotation. The
// first two tests need only the static conversions; the others build small hierarchies in a
// harness.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
  EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
}

TEST(TransformTest, EulerConventions) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 forward;
    glm::vec3 up;
  };
  // In the last case pitch acts first and sends forward to -Y and up to +Z. The yaw about Y then
  // leaves forward alone and turns up to +X. Applying yaw before pitch would give other vectors.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},    // yaw right turns forward to +X
      {{30, 0, 0}, {0, -0.5f, 0.8660254f}, {0, 0.8660254f, 0.5f}},  // positive pitch looks down
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},   // roll left: up tips to -X
      {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},  // Z, then X, then Y
  };
  for (const Case& c : cases) {
    glm::quat q = Transform::Euler(c.euler);
    ExpectNear(q * glm::vec3(0, 0, 1), c.forward, "forward");
    // Forward alone would miss a roll about itself; together with up it pins down the whole
    // rotation.
    ExpectNear(q * glm::vec3(0, 1, 0), c.up, "up");
  }
}

TEST(TransformTest, EulerAnglesRoundTripInZeroTo360) {
  // Includes pitches beyond 270, which are downward angles written as positive ones, and 89, just
  // short of the pole where yaw and roll turn about the same axis.
  const glm::vec3 cases[] = {{10, 20, 30}, {350, 200, 5}, {0, 270, 0}, {89, 45, 0}, {300, 10, 170}};
  for (const glm::vec3& euler : cases) {
    // The angles may come back as a different triple, so the checks compare the rotations they
    // produce and not the numbers.
    glm::vec3 back = Transform::EulerAngles(Transform::Euler(euler));
    ExpectNear(Transform::Euler(back) * glm::vec3(0, 0, 1), Transform::Euler(euler) * glm::vec3(0, 0, 1),
               "same forward");
    ExpectNear(Transform::Euler(back) * glm::vec3(0, 1, 0), Transform::Euler(euler) * glm::vec3(0, 1, 0),
               "same up");
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      // The range is half open: a full turn has to come back as 0, never as 360.
      EXPECT_LT(back[i], 360.0f);
    }
  }
  ExpectNear(Transform::EulerAngles(Transform::Euler({-10, 0, 0})), {350, 0, 0}, "wrapped");
}

TEST(TransformTest, HierarchyComposesAndReparentingKeepsWorldPose) {
  testing::Harness harness;
  GameObject& parent = harness.CreateObject("Parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& child = harness.CreateObject("Child", &parent.transform());
  // Scale, rotation and position apply in that order: (0, 0, 1) doubles to (0, 0, 2), the yaw
  // turns it to (2, 0, 0), and the parent's position makes it (12, 0, 0).
  child.transform().SetLocalPosition({0, 0, 1});
  ExpectNear(child.transform().position(), {12, 0, 0}, "local +Z of a yawed, scaled parent");
  ExpectNear(child.transform().forward(), {1, 0, 0}, "inherits rotation");
  ExpectNear(parent.transform().InverseTransformPoint(child.transform().position()), {0, 0, 1}, "inverse");

  // By default the world pose is kept and the local values are rewritten, so the local scale goes
  // from 1 to the inherited 2.
  child.transform().SetParent(nullptr);
  ExpectNear(child.transform().position(), {12, 0, 0}, "world position stays");
  ExpectNear(child.transform().localScale(), {2, 2, 2}, "world scale stays");
  // With false the local values stay as they are and the world pose moves instead: local (12, 0,
  // 0) now lies at (10, 0, -24) in the world.
  child.transform().SetParent(&parent.transform(), false);
  ExpectNear(child.transform().localPosition(), {12, 0, 0}, "local pose kept instead");
}

// The physics reads every collider's pose each step through the one-walk form; it must
// equal the accessors exactly, or a still collider would look moved.
TEST(TransformTest, WorldPoseInOneWalkEqualsTheAccessorsBitForBit) {
  testing::Harness harness;
  Transform* at = nullptr;
  // The first node has a null parent, so the walk is tested at a root as well as under up to five
  // ancestors.
  for (int depth = 0; depth < 6; ++depth) {
    Transform& node = harness.CreateObject("Node" + std::to_string(depth), at).transform();
    node.SetLocalPosition({0.3f * depth - 1, 1.7f, -0.25f * depth});
    node.SetLocalEulerAngles({13.0f * depth, 37.0f + depth, -21.0f * depth});
    // Uneven scales under turned parents make the result depend on the order of the arithmetic, so
    // a walk that multiplies in another order would differ in the last bits.
    node.SetLocalScale({1 + 0.1f * depth, 0.9f, 1.3f});
    glm::vec3 position, scale;
    glm::quat rotation;
    node.GetWorldPose(position, rotation, scale);
    EXPECT_EQ(position, node.position()) << depth;
    // Compares component by component, so even the negated quaternion, which is the same rotation,
    // would fail.
    EXPECT_EQ(rotation, node.rotation()) << depth;
    EXPECT_EQ(scale, node.lossyScale()) << depth;
    at = &node;
  }
}

TEST(TransformTest, FindByPathSiblingsAndCycles) {
  testing::Harness harness;
  GameObject& canvas = harness.CreateObject("Canvas");
  GameObject& home = harness.CreateObject("Home", &canvas.transform());
  GameObject& start = harness.CreateObject("Start", &home.transform());
  GameObject& other = harness.CreateObject("Other", &canvas.transform());
  // A transform's path starts below the transform itself, while the runtime's path two lines down
  // begins with the root's own name.
  EXPECT_EQ(canvas.transform().Find("Home/Start"), &start.transform());
  EXPECT_EQ(canvas.transform().Find("Home/Nope"), nullptr);
  EXPECT_EQ(harness.runtime().Find("Canvas/Home/Start"), &start);
  // A bare name also finds an object nested two levels down.
  EXPECT_EQ(harness.runtime().Find("Start"), &start);

  // Home was created first and holds index 0.
  EXPECT_EQ(other.transform().GetSiblingIndex(), 1);
  other.transform().SetAsFirstSibling();
  EXPECT_EQ(&canvas.transform().GetChild(0), &other.transform());

  canvas.transform().SetParent(&start.transform());  // would make a cycle: refused
  EXPECT_EQ(canvas.transform().parent(), nullptr);
}

TEST(TransformTest, WorldVersionChangesWithAnyChangeAtOrAboveAndOnlyThen) {
  testing::Harness harness;
  GameObject& root = harness.CreateObject("Root");
  GameObject& middle = harness.CreateObject("Middle", &root.transform());
  GameObject& leaf = harness.CreateObject("Leaf", &middle.transform());
  GameObject& aside = harness.CreateObject("Aside");
  Transform& t = leaf.transform();
  struct Case {
    const char* name;
    std::function<void()> act;
    bool changes;
  };
  // The cases share one hierarchy and run in order. The last two rely on "a new parent" having
  // moved the leaf from Middle to Aside, which turns Aside's moves from irrelevant to relevant and
  // Middle's the other way round.
  const Case cases[] = {
      {"reading the pose", [&] { (void)t.position(), (void)t.rotation(), (void)t.lossyScale(), (void)t.forward(); },
       false},
      {"a sibling order change", [&] { aside.transform().SetAsFirstSibling(); }, false},
      {"an object beside it moves", [&] { aside.transform().SetPosition({1, 2, 3}); }, false},
      {"its local position", [&] { t.SetLocalPosition({1, 0, 0}); }, true},
      {"its local rotation", [&] { t.SetLocalEulerAngles({0, 30, 0}); }, true},
      {"its local scale", [&] { t.SetLocalScale({2, 2, 2}); }, true},
      {"its world position", [&] { t.SetPosition({0, 5, 0}); }, true},
      {"a turn", [&] { t.Rotate({0, 10, 0}); }, true},
      {"its parent moves", [&] { middle.transform().SetLocalPosition({0, 1, 0}); }, true},
      {"the root turns", [&] { root.transform().SetRotation(Transform::Euler({0, 90, 0})); }, true},
      {"the root grows", [&] { root.transform().SetLocalScale({3, 3, 3}); }, true},
      {"a new parent", [&] { t.SetParent(&aside.transform()); }, true},
      {"the new parent moves", [&] { aside.transform().Translate({1, 0, 0}); }, true},
      {"the old one no longer matters", [&] { middle.transform().SetLocalPosition({0, 9, 0}); }, false},
  };
  for (const Case& test : cases) {
    // Read afresh before each act, so a case sees only its own effect. The test asks whether the
    // number differs, not by how much.
    std::uint64_t before = t.worldVersion();
    test.act();
    EXPECT_EQ(t.worldVersion() != before, test.changes) << test.name;
  }
}

TEST(TransformTest, LookAtAndRotate) {
  testing::Harness harness;
  Transform& t = harness.CreateObject("A").transform();
  // The object sits at the origin, so this target is straight behind it. Checking up as well rules
  // out reaching it by tipping over backwards.
  t.LookAt({0, 0, -5});
  ExpectNear(t.forward(), {0, 0, -1}, "look behind");
  ExpectNear(t.up(), {0, 1, 0}, "up kept");
  // glm::quat takes w first, so this is the identity and clears the turn that LookAt left behind.
  t.SetRotation(glm::quat(1, 0, 0, 0));
  t.Rotate({0, 90, 0});
  // After the yaw forward is +X and the object's own right axis is -Z, so the pitch swings forward
  // down to -Y. About the world X axis forward would not have moved at all.
  t.Rotate({90, 0, 0}, Space::Self);  // pitch about the turned right axis
  ExpectNear(t.forward(), {0, -1, 0}, "local pitch after yaw");
}

}  // namespace
}  // namespace engine
