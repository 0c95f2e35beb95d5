// Scene and prefab files that load: every kind of field and reference, prefab
// instances with overrides, copies of templates, and the order in which a loaded scene
// wakes and starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/epsilon.hpp>

#include "SceneTestTypes.h"
#include "engine/physics/LayerMask.h"
#include "engine/testing/Harness.h"

namespace engine::scenetest {
namespace {

// An absolute tolerance of 0.0001 that all three components must meet. It serves transforms and
// rotations; plain fields are compared exactly, since values like 0.5 and 4.25 have no rounding in
// a float.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// gtest builds a new fixture, and so a new harness, for each test. The step log is reached through
// a free function and not the harness, so SetUp empties it; otherwise steps from an earlier test
// could upset the exact comparisons below.
class SceneFormatTest : public ::testing::Test {
 protected:
  void SetUp() override { StepLog().clear(); }

  // The path is made of object names from a root down, joined by slashes, and the object there
  // must carry a probe. A SceneShooter counts as one because it derives from SceneProbe: "Target"
  // below has nothing else.
  SceneProbe& ProbeAt(const char* path) {
    GameObject* object = harness.FindObject(path);
    EXPECT_NE(object, nullptr) << path;
    SceneProbe* probe = object ? object->GetComponent<SceneProbe>() : nullptr;
    EXPECT_NE(probe, nullptr) << path;
    return *probe;
  }

  testing::Harness harness;
};

TEST_F(SceneFormatTest, ReadsObjectsTransformsAndEveryKindOfField) {
  // Has to come before the scene: Spark has no asset file, so the spawn field can find it only
  // once it is loaded under this name.
  ASSERT_TRUE(harness.LoadPrefabFromString("Spark", R"({"root": {"id": 1, "name": "Spark"}})"));
  // Ids may be numbers or strings, and a reference may point forward: target names object 3, which
  // comes after Player in the file.
  ASSERT_TRUE(harness.LoadSceneFromString(R"({"objects": [
    {"id": 1, "name": "Player", "tag": "Player", "layer": "UI",
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [{"type": "SceneProbe", "fields": {
        "flag": true, "count": -7, "speed": 4.25, "label": "hero", "size": [1, 2],
        "offset": [0.5, 0, -1], "margins": [1, 2, 3, 4], "turn": [10, 20, 0], "tint": [1, 0.5, 0],
        "steps": [3, 1, 2], "mode": "Patrol",
        "target": {"ref": 3},
        "peer": {"ref": 2},
        "anchor": {"ref": 1, "path": "Gun/Muzzle"},
        "targets": [{"ref": 1}, {"ref": "muzzle"}, null],
        "peers": [{"ref": 2, "component": "SceneShooter"}],
        "spawn": {"prefab": "Spark"}}}],
     "children": [
       {"id": 2, "name": "Gun", "transform": {"position": [0, 0, 1]},
        "components": [{"type": "SceneShooter", "fields": {"rounds": 12, "label": "gun"}}],
        "children": [{"id": "muzzle", "name": "Muzzle", "active": false}]}]},
    {"id": 3, "name": "Crate", "layer": 9, "active": false, "components": [{"type": "SceneMarker"}]}
  ]})")) << harness.sceneError();

  GameObject& player = *harness.FindObjectById(1);
  EXPECT_EQ(player.name(), "Player");
  EXPECT_EQ(player.tag(), "Player");
  EXPECT_EQ(player.layer(), LayerMask::NameToLayer("UI"));
  EXPECT_TRUE(Near(player.transform().localPosition(), {1, 2, 3}));
  EXPECT_TRUE(Near(player.transform().localEulerAngles(), {0, 90, 0}));
  EXPECT_TRUE(Near(player.transform().localScale(), {2, 2, 2}));

  SceneProbe& probe = ProbeAt("Player");
  EXPECT_TRUE(probe.flag);
  EXPECT_EQ(probe.count, -7);
  EXPECT_FLOAT_EQ(probe.speed, 4.25f);
  EXPECT_EQ(probe.label, "hero");
  EXPECT_EQ(probe.size, glm::vec2(1, 2));
  EXPECT_EQ(probe.offset, glm::vec3(0.5f, 0, -1));
  EXPECT_EQ(probe.margins, glm::vec4(1, 2, 3, 4));
  // The file gives turn as three angles but the field holds a rotation, so it is converted back to
  // compare.
  EXPECT_TRUE(Near(Transform::EulerAngles(probe.turn), {10, 20, 0}));
  // The file gives three numbers, and alpha then becomes 1.
  EXPECT_EQ(probe.tint, Color(1, 0.5f, 0, 1));
  EXPECT_EQ(probe.steps, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(probe.mode, Mode::Patrol);

  GameObject* crate = harness.FindObjectById(3);
  GameObject* muzzle = harness.FindObjectById("muzzle");
  ASSERT_NE(crate, nullptr);
  ASSERT_NE(muzzle, nullptr);
  EXPECT_EQ(crate->layer(), 9);
  EXPECT_FALSE(crate->activeSelf());
  EXPECT_FALSE(muzzle->activeSelf());
  EXPECT_EQ(probe.target.get(), crate);
  auto* gun = harness.FindObject("Player/Gun")->GetComponent<SceneShooter>();
  EXPECT_EQ(gun->rounds, 12);
  EXPECT_EQ(gun->label, "gun");  // a base type's field, set through the derived type
  // The reference names no component; the shooter on object 2 fits a SceneProbe field through its
  // base type.
  EXPECT_EQ(probe.peer.get(), gun);
  // The path leads down from object 1, Player, and the field takes the Transform of the object it
  // ends at.
  EXPECT_EQ(probe.anchor.get(), &muzzle->transform());
  // The null entry keeps its place as an empty reference, so the list has three elements and not
  // two.
  ASSERT_EQ(probe.targets.size(), 3u);
  EXPECT_EQ(probe.targets[0].get(), &player);
  EXPECT_EQ(probe.targets[1].get(), muzzle);
  EXPECT_EQ(probe.targets[2].get(), nullptr);
  ASSERT_EQ(probe.peers.size(), 1u);
  EXPECT_EQ(probe.peers[0].get(), gun);
  ASSERT_TRUE(probe.spawn);
  EXPECT_EQ(probe.spawn.get()->name(), "Spark");

  // The path lookup sees inactive objects; the world pose follows the parent.
  EXPECT_EQ(harness.FindObject("Player/Gun/Muzzle"), muzzle);
  // Player is scaled by 2 and turned 90 degrees about y. Gun's local (0, 0, 1) becomes (0, 0, 2)
  // by the scale and (2, 0, 0) by the turn; added to (1, 2, 3) that gives (3, 2, 3).
  EXPECT_TRUE(Near(harness.FindObject("Player/Gun")->transform().position(), {1 + 2 * 1, 2, 3}));
}

TEST_F(SceneFormatTest, EventBindingsCallWithEveryKindOfArgument) {
  ASSERT_TRUE(harness.LoadSceneFromString(R"({"objects": [
    {"id": 1, "name": "Button", "components": [{"type": "SceneProbe", "fields": {"onFire": [
      {"target": {"ref": 2}, "component": "SceneShooter", "method": "Hit"},
      {"target": {"ref": 2}, "component": "SceneShooter", "method": "Say", "argument": "go"},
      {"target": {"ref": 2}, "component": "SceneShooter", "method": "SetCount", "argument": 3},
      {"target": {"ref": 2}, "component": "SceneShooter", "method": "SetSpeed", "argument": 2},
      {"target": {"ref": 2}, "component": "SceneShooter", "method": "SetSpeed", "argument": 0.5},
      {"target": {"ref": 2}, "component": "SceneShooter", "method": "SetFlag", "argument": false},
      {"target": {"ref": 2}, "component": "SceneShooter", "method": "Link", "argument": {"ref": 1}},
      {"target": {"ref": 2}, "component": "SceneShooter", "method": "SetFlag", "passEventValue": true}]}}]},
    {"id": 2, "name": "Target", "components": [{"type": "SceneShooter"}]}
  ]})")) << harness.sceneError();

  SceneProbe& button = ProbeAt("Button");
  ASSERT_EQ(button.onFire.calls().size(), 8u);
  // The event carries true, and only the last of the eight calls passes it on. The earlier SetFlag
  // call keeps the false written in the file.
  button.onFire.Invoke(true);
  // The calls run in file order. SetSpeed accepts the integer 2 as a float, hence 2.000000, and
  // Link receives the object its reference named.
  EXPECT_EQ(ProbeAt("Target").received,
            (std::vector<std::string>{"Hit", "Say go", "SetCount 3", "SetSpeed 2.000000", "SetSpeed 0.500000",
                                      "SetFlag false", "Link Button", "SetFlag true"}));
}

TEST_F(SceneFormatTest, PrefabInstancesTakeOverridesChildrenAndSceneReferences) {
  // Loaded first because Enemy holds an instance of it and no asset file could supply it.
  ASSERT_TRUE(harness.LoadPrefabFromString("Muzzle", R"({"root":
    {"id": 1, "name": "Muzzle", "components": [{"type": "SceneProbe", "fields": {"label": "flash"}}]}})"));
  // Ids belong to one file: Enemy's root and Muzzle's root both have id 1 without a clash, and the
  // ref 2 in peer means this prefab's own Gun.
  ASSERT_TRUE(harness.LoadPrefabFromString("Enemy", R"({"root":
    {"id": 1, "name": "Enemy", "tag": "Enemy", "transform": {"position": [5, 0, 0]},
     "components": [{"type": "SceneProbe", "fields": {"count": 1, "peer": {"ref": 2}}}],
     "children": [{"id": 2, "name": "Gun", "components": [{"type": "SceneShooter", "fields": {"rounds": 5}}],
                   "children": [{"id": 3, "prefab": "Muzzle"}]}]}})"));

  // The three overrides find their object in different ways: with neither id nor path it is the
  // instance's root, id 2 is an id inside the prefab, and the path reaches into the nested Muzzle.
  // A ref within an override's fields is a scene id instead, so 10 is Goal.
  ASSERT_TRUE(harness.LoadSceneFromString(R"({"objects": [
    {"id": 10, "name": "Goal"},
    {"id": 11, "prefab": "Enemy", "name": "Boss", "transform": {"position": [0, 1, 0]},
     "overrides": [
       {"component": "SceneProbe", "fields": {"count": 9, "target": {"ref": 10}}},
       {"id": 2, "component": "SceneShooter", "fields": {"rounds": 50}},
       {"path": "Gun/Muzzle", "component": "SceneProbe", "enabled": false, "fields": {"label": "big flash"}}],
     "children": [{"id": 12, "name": "Crown"}]},
    {"id": 13, "prefab": "Enemy"}
  ]})")) << harness.sceneError();

  SceneProbe& boss = ProbeAt("Boss");
  EXPECT_EQ(boss.count, 9);
  EXPECT_EQ(boss.target.get(), harness.FindObjectById(10));
  EXPECT_EQ(boss.gameObject().tag(), "Enemy");
  // The instance's position replaces the prefab's (5, 0, 0); adding the two would give (5, 1, 0).
  EXPECT_TRUE(Near(boss.transform().localPosition(), {0, 1, 0}));
  // Each instance has its own Gun, and peer must lead to the one under Boss.
  EXPECT_EQ(boss.peer.get(), harness.FindObject("Boss/Gun")->GetComponent<SceneShooter>());
  EXPECT_EQ(harness.FindObject("Boss/Gun")->GetComponent<SceneShooter>()->rounds, 50);
  SceneProbe& flash = ProbeAt("Boss/Gun/Muzzle");
  EXPECT_EQ(flash.label, "big flash");
  EXPECT_FALSE(flash.enabled());
  EXPECT_EQ(harness.FindObject("Boss/Crown"), harness.FindObjectById(12));

  // The second instance is untouched by the first one's overrides.
  SceneProbe& plain = ProbeAt("Enemy");
  EXPECT_EQ(plain.count, 1);
  EXPECT_EQ(plain.target.get(), nullptr);
  EXPECT_TRUE(Near(plain.transform().localPosition(), {5, 0, 0}));
  EXPECT_EQ(harness.FindObject("Enemy/Gun")->GetComponent<SceneShooter>()->rounds, 5);
  EXPECT_EQ(ProbeAt("Enemy/Gun/Muzzle").label, "flash");
}

TEST_F(SceneFormatTest, TemplateFieldsCopyAWakingTreeEachTime) {
  // Supplied as an asset this time, so the load has to find it by name: "Effects/Blast" becomes
  // prefabs/Effects/Blast.json.
  harness.AddAsset("prefabs/Effects/Blast.json", R"({"root": {"id": 1, "name": "Blast",
    "components": [{"type": "SceneProbe", "fields": {"label": "blast", "target": {"ref": 2}}}],
    "children": [{"id": 2, "name": "Smoke", "active": false}]}})");
  ASSERT_TRUE(harness.LoadSceneFromString(R"({"objects": [
    {"id": 1, "name": "Bomb", "components": [{"type": "SceneProbe", "fields": {"spawn": {"prefab": "Effects/Blast"}}}]}
  ]})")) << harness.sceneError();
  // Bomb's own probe woke during the load; clearing its steps leaves only those of the copies to
  // compare.
  StepLog().clear();

  SceneProbe& bomb = ProbeAt("Bomb");
  GameObject& first = Instantiate(bomb.spawn, glm::vec3(0, 3, 0));
  GameObject& second = Instantiate(bomb.spawn);
  // No frame has run since the load, so each copy woke inside its Instantiate call, and no Start
  // is logged yet.
  EXPECT_EQ(StepLog(), (std::vector<std::string>{"blast.Awake", "blast.OnEnable", "blast.Awake", "blast.OnEnable"}));
  EXPECT_NE(&first, &second);
  EXPECT_TRUE(Near(first.transform().position(), {0, 3, 0}));
  // References inside a copy point into that copy.
  EXPECT_EQ(first.GetComponent<SceneProbe>()->target.get(), &first.transform().GetChild(0).gameObject());
  // Smoke is inactive, yet both the reference and GetChild reach it.
  EXPECT_EQ(second.GetComponent<SceneProbe>()->target.get(), &second.transform().GetChild(0).gameObject());

  // An unset template abandons the step that copies it, like any missing reference.
  PrefabRef unset;
  EXPECT_THROW(Instantiate(unset), MissingReference);
}

TEST_F(SceneFormatTest, EveryActiveObjectWakesBeforeAnyStartsAndFieldsComeFirst) {
  harness.CreateObject("Old").AddComponent<SceneMarker>();
  ASSERT_TRUE(harness.LoadSceneFromString(R"({"objects": [
    {"id": 1, "name": "A", "components": [{"type": "SceneProbe", "fields": {"label": "a"}}],
     "children": [{"id": 2, "name": "A1", "components": [{"type": "SceneProbe", "fields": {"label": "a1"}}]},
                  {"id": 3, "name": "Off", "active": false,
                   "components": [{"type": "SceneProbe", "fields": {"label": "off"}}]}]},
    {"id": 4, "name": "B", "components": [{"type": "SceneProbe", "enabled": false, "fields": {"label": "b-off"}},
                                          {"type": "SceneShooter", "fields": {"label": "b"}}]}
  ]})", "Arena")) << harness.sceneError();

  EXPECT_EQ(harness.runtime().activeScene().name(), "Arena");
  EXPECT_EQ(harness.FindObject("Old"), nullptr);
  // Labels in the log show each component's fields were read before it woke; a
  // disabled component wakes but is not enabled; an inactive object does not wake.
  const std::vector<std::string> woken = {"a.Awake",     "a.OnEnable", "a1.Awake", "a1.OnEnable",
                                          "b-off.Awake", "b.Awake",    "b.OnEnable"};
  // The log is read before any frame runs, so waking is part of the load itself. The order is
  // parent, child, then the next root, with Awake and OnEnable paired for each component.
  EXPECT_EQ(StepLog(), woken);
  harness.Step();
  std::vector<std::string> started(StepLog().begin() + static_cast<long>(woken.size()), StepLog().end());
  // Sorted because this test checks which components start and not in what order.
  std::sort(started.begin(), started.end());
  // The disabled b-off and the inactive off are both missing: waking alone does not lead to Start.
  EXPECT_EQ(started, (std::vector<std::string>{"a.Start", "a1.Start", "b.Start"}));
}

}  // namespace
}  // namespace engine::scenetest
