// One fuzz input for the scene and prefab loader, shared by the libFuzzer target and the
// test that replays saved inputs: the bytes are loaded as a scene and as a prefab (with
// a couple of prefabs to name), and whatever loads is copied and stepped. A fault must
// end as a clean error; anything else (a crash, a hang, a leak) is a bug.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EventBinding.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Runtime.h"
#include "engine/testing/Harness.h"

namespace fuzzscene {

enum class Gait { Walk, Run };
SP_ENUM_NAMES(Gait, {Gait::Walk, "Walk"}, {Gait::Run, "Run"})

// Fields of every kind the loader reads; its Start copies its template and fires its
// event, so loaded content also runs.
class FzMover : public engine::Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 1;
  std::string label;
  glm::vec3 offset{0};
  glm::quat turn{1, 0, 0, 0};
  engine::Color tint;
  std::vector<float> weights;
  Gait gait = Gait::Walk;
  engine::Ref<engine::GameObject> target;
  engine::Ref<FzMover> peer;
  std::vector<engine::Ref<engine::Transform>> path;
  engine::PrefabRef spawn;
  engine::EventBinding onFire;
  int hits = 0;

  void Start() override {
    if (spawn && count % 2 == 0) engine::Instantiate(spawn, offset);
    onFire.Invoke(count);
  }
  void Hit() { ++hits; }
  void Add(int amount) { hits += amount; }
  void Say(std::string text) { label = std::move(text); }
  void Link(engine::GameObject* object) { target = object; }
};

class FzRunner : public FzMover {
 public:
  float stamina = 10;
};

inline const char* kCratePrefab = R"({"root": {"id": 1, "name": "Crate", "components": [
    {"type": "FzMover", "fields": {"count": 1, "target": {"ref": 2}}}],
    "children": [{"id": 2, "name": "Lid"}]}})";
inline const char* kNestPrefab = R"({"root": {"id": "n", "name": "Nest", "children": [
    {"id": 1, "prefab": "Crate", "overrides": [{"id": 1, "component": "FzMover", "fields": {"count": 2}}]},
    {"id": 2, "prefab": "Crate"}]}})";

struct FuzzOutcome {
  bool sceneLoaded = false;
  bool prefabLoaded = false;
  std::vector<std::string> errors;  // the log's error lines
};

inline FuzzOutcome RunSceneFuzzInput(std::string_view data) {
  FuzzOutcome outcome;
  engine::testing::Harness harness;
  harness.AddAsset("prefabs/Crate.json", kCratePrefab);
  harness.AddAsset("prefabs/Nest.json", kNestPrefab);
  harness.AddAsset("prefabs/Input.json", std::string(data));  // so the input may name itself
  outcome.sceneLoaded = harness.LoadSceneFromString(data, "Input");
  if (outcome.sceneLoaded) harness.Step(2);
  engine::PrefabRef prefab = harness.LoadPrefabFromString("Input", data);
  outcome.prefabLoaded = static_cast<bool>(prefab);
  if (prefab) {
    engine::Instantiate(prefab);
    engine::Instantiate(prefab, glm::vec3(1, 2, 3));
    harness.Step(2);
  }
  for (const std::string& line : harness.logLines())
    if (line.rfind("error: ", 0) == 0) outcome.errors.push_back(line);
  return outcome;
}

SP_REGISTER_COMPONENT(FzMover) {
  type.Field("flag", &FzMover::flag);
  type.Field("count", &FzMover::count);
  type.Field("speed", &FzMover::speed);
  type.Field("label", &FzMover::label);
  type.Field("offset", &FzMover::offset);
  type.Field("turn", &FzMover::turn);
  type.Field("tint", &FzMover::tint);
  type.Field("weights", &FzMover::weights);
  type.Field("gait", &FzMover::gait);
  type.Field("target", &FzMover::target);
  type.Field("peer", &FzMover::peer);
  type.Field("path", &FzMover::path);
  type.Field("spawn", &FzMover::spawn);
  type.Field("onFire", &FzMover::onFire);
  type.Method("Hit", &FzMover::Hit);
  type.Method("Add", &FzMover::Add);
  type.Method("Say", &FzMover::Say);
  type.Method("Link", &FzMover::Link);
}

SP_REGISTER_COMPONENT(FzRunner) {
  type.Inherits<FzMover>();
  type.Field("stamina", &FzRunner::stamina);
  type.SinglePerObject();
}

}  // namespace fuzzscene
