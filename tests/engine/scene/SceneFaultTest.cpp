// Faulty scene files: each stops the load with one message naming the file, the JSON
// pointer and what was expected, and leaves the scene and the object count as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestTypes.h"
#include "engine/testing/Harness.h"

namespace engine::scenetest {
namespace {

// One row of the table. Its parts are looked for in the log line, and the first one also in the
// harness's scene error, so a row needs at least one part and the first must be text that both
// messages contain.
struct FaultCase {
  const char* what;
  std::string scene;
  // Plain substrings, searched for one by one. A part such as "/fields/count: " leaves out the
  // start of the pointer, while its colon and space pin down the pointer's last step.
  std::vector<std::string> parts;  // each must appear in the one error line
};

// A scene of one object "A" with one component of this type and these fields.
std::string OneComponent(const std::string& type, const std::string& fields) {
  // Both arguments are pasted in unescaped, so fields must itself be a JSON object. The component
  // under test sits at /objects/0/components/0. Object 2, "Plain", carries only a SceneMarker,
  // which gives the reference and call cases a target that exists but has no SceneProbe.
  return R"({"objects": [{"id": 1, "name": "A", "components": [{"type": ")" + type + R"(", "fields": )" + fields +
         R"(}]}, {"id": 2, "name": "Plain", "components": [{"type": "SceneMarker"}]}]})";
}
std::string Probe(const std::string& fields) { return OneComponent("SceneProbe", fields); }
// Wraps the call, itself a whole JSON object, in a list of one, so its faults point to
// /fields/onFire/0.
std::string Call(const std::string& call) { return Probe(R"({"onFire": [)" + call + "]}"); }

// Well-formed JSON, so that the depth alone is at fault: Nested(2) gives {"objects": [[]]}. The
// object around the lists adds a level, so Nested(400) opens 401.
std::string Nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "[";
  for (int i = 0; i < depth; ++i) text += "]";
  return R"({"objects": )" + text + "}";
}

// A key given twice (with a line break in it) inside objects nested depth deep under
// long keys: a pointer far longer than a message should be.
std::string RepeatedKeyDeepDown(int depth) {
  std::string text = R"({"objects": )";
  // Each turn opens an object under a key of 60 k's and its index. At depth 100 the last key ends
  // in k99 and the keys alone come to 6190 characters; the case expects a pointer cut at the
  // front, as ".../", with its end kept.
  for (int i = 0; i < depth; ++i) text += "{\"" + std::string(60, 'k') + std::to_string(i) + "\": ";
  // In a raw string \n stays a backslash and an n, which JSON reads as a line break. The fault
  // must still fit one log line, so the case expects the key shown as a?b.
  text += R"({"a\nb": 1, "a\nb": 2})";
  // The innermost object has closed itself, so depth braces close the nested ones and one more
  // closes the file's outer object.
  return text + std::string(depth, '}') + "}";
}

// The misspelt keys in these rows, such as sped and compnents, are the faults themselves and must
// stay misspelt. Numbers lie past a limit: 4294967296 is 2 to the 32nd and fits no 32-bit integer,
// layer 32 follows the last layer 31, and 1e39 is above the largest float, about 3.4e38. For a
// fault inside a prefab, the parts name the prefab's file and then where it was used, back to the
// scene.
const std::vector<FaultCase>& Cases() {
  static const std::vector<FaultCase> cases = {
      // The file itself.
      {"not JSON", R"({"objects": [)", {"Test: ", "expected JSON", "line 1"}},
      {"a key given twice", R"({"objects": [{"id": 1, "name": "A", "name": "B"}]})",
       {"Test: /objects/0/name: ", "given twice"}},
      {"nesting too deep", Nested(400), {"levels of nesting"}},
      {"a key given twice deep down", RepeatedKeyDeepDown(100),
       {"Test: .../", "k99/a?b: ", "\"a?b\" is given twice"}},
      {"not a scene", R"([])", {"Test: ", "expected a scene"}},
      {"an unknown top-level key", R"({"objects": [], "object": []})", {"/object: ", "only the key \"objects\""}},
      // Objects.
      {"no id", R"({"objects": [{"name": "A"}]})", {"Test: /objects/0: ", "expected an \"id\""}},
      {"a bad id", R"({"objects": [{"id": 1.5, "name": "A"}]})", {"/objects/0/id: ", "an integer or a non-empty string"}},
      {"a duplicate id", R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})",
       {"/objects/1/id: ", "unique in the file", "/objects/0"}},
      {"a duplicate id among children",
       R"({"objects": [{"id": "x", "name": "A", "children": [{"id": "x", "name": "B"}]}]})",
       {"/objects/0/children/0/id: ", "unique"}},
      {"no name", R"({"objects": [{"id": 1}]})", {"/objects/0: ", "\"name\""}},
      {"an unknown object key", R"({"objects": [{"id": 1, "name": "A", "compnents": []}]})",
       {"/objects/0/compnents: ", "expected only the keys"}},
      {"an unknown layer", R"({"objects": [{"id": 1, "name": "A", "layer": "Lava"}]})",
       {"/objects/0/layer: ", "layer name", "\"Default\"", "found \"Lava\""}},
      {"a layer out of range", R"({"objects": [{"id": 1, "name": "A", "layer": 32}]})", {"/objects/0/layer: ", "0 to 31"}},
      {"a non-boolean active flag", R"({"objects": [{"id": 1, "name": "A", "active": "yes"}]})",
       {"/objects/0/active: ", "true or false"}},
      {"a short position", R"({"objects": [{"id": 1, "name": "A", "transform": {"position": [1, 2]}}]})",
       {"/objects/0/transform/position: ", "3 numbers", "found a list of 2"}},
      {"a position beyond float range", R"({"objects": [{"id": 1, "name": "A", "transform": {"position": [1, -1e308, 2]}}]})",
       {"/objects/0/transform/position/1: ", "within float range", "found -1e+308"}},
      // Components and fields.
      {"an unknown component type", OneComponent("Nope", "{}"),
       {"/objects/0/components/0/type: ", "registered component type", "\"Nope\" is unknown"}},
      {"a Transform component", OneComponent("Transform", "{}"), {"/objects/0/components/0/type: ", "\"transform\" entry"}},
      {"a second single-per-object component",
       R"({"objects": [{"id": 1, "name": "A", "components": [{"type": "SceneMarker"}, {"type": "SceneMarker"}]}]})",
       {"/objects/0/components/1/type: ", "at most one SceneMarker"}},
      {"an unknown field", Probe(R"({"sped": 1})"),
       {"/objects/0/components/0/fields/sped: ", "a field of SceneProbe", "speed", "\"sped\" is not one"}},
      {"a value of the wrong type", Probe(R"({"speed": "fast"})"),
       {"/objects/0/components/0/fields/speed: ", "expected a number", "found \"fast\""}},
      {"an integer too wide", Probe(R"({"count": 4294967296})"), {"/fields/count: ", "fits 32 bits"}},
      {"a number beyond float range", Probe(R"({"speed": 1e39})"), {"/fields/speed: ", "within float range", "found 1e+39"}},
      {"a vector beyond float range", Probe(R"({"offset": [0, -1e300, 0]})"), {"/fields/offset/1: ", "within float range", "found -1e+300"}},
      {"a wrong list element", Probe(R"({"steps": [1, "x"]})"),
       {"/fields/steps/1: expected an integer; found \"x\""}},
      {"an unknown enum name", Probe(R"({"mode": "Run"})"),
       {"/fields/mode: ", "enum Mode {Idle, Patrol, Attack}", "found \"Run\""}},
      // References.
      {"a reference to a missing object", Probe(R"({"target": {"ref": 9}})"),
       {"/objects/0/components/0/fields/target/ref: ", "the id of an object in this file", "found 9"}},
      {"a reference without ref", Probe(R"({"target": {"id": 2}})"), {"/fields/target/id: ", "only the keys ref and path"}},
      {"a reference to an object without the component", Probe(R"({"peer": {"ref": 2}})"),
       {"/fields/peer/ref: ", "carries a SceneProbe", "\"Plain\" has none"}},
      {"a reference naming a component of another class", Probe(R"({"peer": {"ref": 2, "component": "SceneMarker"}})"),
       {"/fields/peer/component: ", "is a SceneProbe"}},
      {"a reference naming a component the object lacks", Probe(R"({"peer": {"ref": 2, "component": "SceneShooter"}})"),
       {"/fields/peer/component: ", "that \"Plain\" carries"}},
      {"a reference to a missing child", Probe(R"({"anchor": {"ref": 1, "path": "Nope"}})"),
       {"/fields/anchor/path: ", "below object 1 (\"A\")"}},
      {"a missing object in a list of references", Probe(R"({"targets": [{"ref": 1}, {"ref": 7}]})"),
       {"/fields/targets/1/ref: ", "found 7"}},
      {"a missing prefab", Probe(R"({"spawn": {"prefab": "Ghost"}})"),
       {"/fields/spawn/prefab: ", "prefabs/Ghost.json: no such file"}},
      {"a prefab name that leaves the folder", Probe(R"({"spawn": {"prefab": "../secret"}})"),
       {"/fields/spawn/prefab: ", "prefab name of letters"}},
      // Event bindings.
      {"a call to an unknown method", Call(R"({"target": {"ref": 1}, "component": "SceneProbe", "method": "Jump"})"),
       {"/fields/onFire/0/method: ", "without argument", "no method of that name"}},
      {"a call with the wrong argument", Call(R"({"target": {"ref": 1}, "component": "SceneProbe", "method": "Say", "argument": 3})"),
       {"/fields/onFire/0/method: ", "taking int or float", "Say(string)"}},
      {"a call to a missing target", Call(R"({"target": {"ref": 5}, "component": "SceneProbe", "method": "Hit"})"),
       {"/fields/onFire/0/target/ref: ", "found 5"}},
      {"a call to a component the target lacks", Call(R"({"target": {"ref": 2}, "component": "SceneProbe", "method": "Hit"})"),
       {"/fields/onFire/0/component: ", "that the target \"Plain\" carries"}},
      {"a call passing the event's value to a method without argument",
       Call(R"({"target": {"ref": 1}, "component": "SceneProbe", "method": "Hit", "passEventValue": true})"),
       {"/fields/onFire/0/method: ", "takes the event's value"}},
      {"a call with a float argument beyond float range",
       Call(R"({"target": {"ref": 1}, "component": "SceneProbe", "method": "SetSpeed", "argument": 1e300})"),
       {"/fields/onFire/0/argument: ", "within float range"}},
      {"a call with an unknown key", Call(R"({"target": {"ref": 1}, "component": "SceneProbe", "method": "Hit", "arg": 1})"),
       {"/fields/onFire/0/arg: "}},
      // Prefab instances.
      {"an instance of a missing prefab", R"({"objects": [{"id": 1, "prefab": "Ghost"}]})",
       {"Test: /objects/0/prefab: ", "prefabs/Ghost.json: no such file"}},
      {"a prefab that contains itself", R"({"objects": [{"id": 1, "prefab": "Self"}]})",
       {"prefabs/Self.json: /root/children/0/prefab: ", "does not contain itself; Self -> Self", "used at Test: /objects/0/prefab"}},
      {"prefabs that contain each other", R"({"objects": [{"id": 1, "prefab": "Ping"}]})",
       {"prefabs/Pong.json: /root/children/0/prefab: ", "Ping -> Pong -> Ping", "used at prefabs/Ping.json",
        "used at Test: /objects/0/prefab"}},
      {"a faulty prefab", R"({"objects": [{"id": 1, "prefab": "Broken"}]})",
       {"prefabs/Broken.json: /root/components/0/fields/count: ", "expected an integer", "used at Test: /objects/0/prefab"}},
      {"an override of a missing prefab object", R"({"objects": [{"id": 1, "prefab": "Good", "overrides": [{"id": 9, "component": "SceneProbe", "fields": {}}]}]})",
       {"/objects/0/overrides/0/id: ", "an object in the prefab Good"}},
      {"an override of a component the object lacks", R"({"objects": [{"id": 1, "prefab": "Good", "overrides": [{"component": "SceneMarker", "fields": {}}]}]})",
       {"/objects/0/overrides/0/component: ", "it has no SceneMarker"}},
      {"an override with a wrong value", R"({"objects": [{"id": 1, "prefab": "Good", "overrides": [{"component": "SceneProbe", "fields": {"flag": 1}}]}]})",
       {"Test: /objects/0/overrides/0/fields/flag: ", "true or false"}},
  };
  return cases;
}

// The harness is built inside the loop, so nothing one row leaves behind can reach the next. The
// order matters: prefabs, a good scene, a snapshot of it, an empty log, and only then the faulty
// load.
TEST(SceneFaultTest, EachFaultGivesOneClearMessageAndLeavesTheSceneAsItWas) {
  for (const FaultCase& fault : Cases()) {
    SCOPED_TRACE(fault.what);
    testing::Harness harness;
    // Self has itself as a child, and Ping and Pong close a longer loop. These assets are there
    // for all rows, though only the prefab rows name them. No prefabs/Ghost.json is added, and the
    // missing-prefab rows rely on that.
    harness.AddAsset("prefabs/Self.json", R"({"root": {"id": 1, "name": "S", "children": [{"id": 2, "prefab": "Self"}]}})");
    harness.AddAsset("prefabs/Ping.json", R"({"root": {"id": 1, "name": "Ping", "children": [{"id": 2, "prefab": "Pong"}]}})");
    harness.AddAsset("prefabs/Pong.json", R"({"root": {"id": 1, "name": "Pong", "children": [{"id": 2, "prefab": "Ping"}]}})");
    harness.AddAsset("prefabs/Broken.json", R"({"root": {"id": 1, "name": "B", "components": [{"type": "SceneProbe", "fields": {"count": "x"}}]}})");
    // Loads without fault, so the override rows fail in the override alone. It has no SceneMarker
    // and no object with id 9.
    harness.AddAsset("prefabs/Good.json", R"({"root": {"id": 1, "name": "G", "components": [{"type": "SceneProbe"}]}})");
    // Keeper takes id 1, which many of the faulty scenes also give their first object. If a failed
    // load touched the lookup by id, FindObjectById(1) would no longer return this same pointer
    // afterwards.
    ASSERT_TRUE(harness.LoadSceneFromString(R"({"objects": [{"id": 1, "name": "Keeper", "components": [{"type": "SceneProbe"}]}]})", "Before"));
    GameObject* keeper = harness.FindObjectById(1);
    const size_t objectsBefore = harness.runtime().objectCount();
    // Drops what the good load logged; otherwise the error count and the line at index 0 could
    // belong to that load.
    harness.ClearLog();

    EXPECT_FALSE(harness.LoadSceneFromString(fault.scene));
    // A second error line fails the row just as a missing one does. ASSERT ends the whole test,
    // later rows included, because the next line indexes the log.
    ASSERT_EQ(harness.CountLogLines("error: "), 1u);
    const std::string& line = harness.logLines()[0];
    for (const std::string& part : fault.parts) EXPECT_NE(line.find(part), std::string::npos) << line << "\n lacks: " << part;
    EXPECT_NE(harness.sceneError().find(fault.parts[0]), std::string::npos);

    EXPECT_EQ(harness.runtime().activeScene().name(), "Before");
    EXPECT_EQ(harness.FindObject("Keeper"), keeper);
    EXPECT_EQ(harness.FindObjectById(1), keeper);
    // Objects built for the faulty scene may be out of reach of the lookups above, so the count is
    // what reveals them.
    EXPECT_EQ(harness.runtime().objectCount(), objectsBefore) << "stray objects were left";
  }
}

TEST(SceneFaultTest, FaultyPrefabsGiveNoTemplateAndTheirMessage) {
  testing::Harness harness;
  // The loop runs through a template field and not a child, and that counts as containing itself
  // too. No prefabs/Loop.json exists, so the reference has to be matched against the name under
  // which this text is being loaded.
  EXPECT_FALSE(harness.LoadPrefabFromString("Loop", R"({"root": {"id": 1, "name": "L", "components": [
      {"type": "SceneProbe", "fields": {"spawn": {"prefab": "Loop"}}}]}})"));
  EXPECT_TRUE(harness.LogContains("Loop: /root/components/0/fields/spawn/prefab: expected a prefab that does not contain itself"));
  EXPECT_FALSE(harness.LoadPrefabFromString("Bare", R"({"objects": []})"));
  EXPECT_TRUE(harness.LogContains("Bare: expected a prefab: {\"root\": {...}}")) << harness.logLines().back();
  // The test makes no objects of its own, so anything above zero would be left over from a prefab
  // that failed.
  EXPECT_EQ(harness.runtime().objectCount(), 0u);
}

}  // namespace
}  // namespace engine::scenetest
