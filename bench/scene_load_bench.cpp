// Load time of a generated scene: n objects (a root with three children per group of
// four), three components each with scalar, vector, enum, list, reference and event
// fields. The goals: 2,000 objects and 6,000 components in under 20 ms, and 16,000
// objects in under 8 times that; kobjects_per_s stays level when loading is linear.
// Parsing alone is timed too.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/EventBinding.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneLoadSystem.h"

namespace bench {

enum class Finish { Matte, Gloss };
// Object writes "Gloss" while the field starts as Matte, so a load has to look the name up and
// change the value.
SP_ENUM_NAMES(Finish, {Finish::Matte, "Matte"}, {Finish::Gloss, "Gloss"})

class BenchMover : public engine::Component {
 public:
  float speed = 0;
  int count = 0;
  std::string label;
  glm::vec3 direction{0};
  engine::Ref<engine::GameObject> target;
  void Nudge() { ++count; }
};
// These strings are the keys Object writes under "fields", and "Nudge" is the method its onClick
// entries name, so a rename here must be made there too.
SP_REGISTER_COMPONENT(BenchMover) {
  type.Field("speed", &BenchMover::speed);
  type.Field("count", &BenchMover::count);
  type.Field("label", &BenchMover::label);
  type.Field("direction", &BenchMover::direction);
  type.Field("target", &BenchMover::target);
  type.Method("Nudge", &BenchMover::Nudge);
}

class BenchLinker : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> links;
  bool enabledFlag = false;
  float weight = 0;
  engine::Ref<BenchMover> mover;
};
SP_REGISTER_COMPONENT(BenchLinker) {
  type.Field("links", &BenchLinker::links);
  type.Field("enabledFlag", &BenchLinker::enabledFlag);
  type.Field("weight", &BenchLinker::weight);
  type.Field("mover", &BenchLinker::mover);
}

class BenchPainter : public engine::Component {
 public:
  engine::Color tint;
  Finish finish = Finish::Matte;
  engine::Ref<BenchLinker> linker;
  engine::EventBinding onClick;
};
SP_REGISTER_COMPONENT(BenchPainter) {
  type.Field("tint", &BenchPainter::tint);
  type.Field("finish", &BenchPainter::finish);
  type.Field("linker", &BenchPainter::linker);
  type.Field("onClick", &BenchPainter::onClick);
}

// Returns one object's JSON without its closing brace, so that Scene can append "children" to a
// root or just "}" to a child. The linker reference points back at this same object and names a
// component; the others point at neighbours, many of them later in the text.
std::string Object(int id, int objects) {
  // The modulo wraps references so that they always name an id in the scene: with 500 objects, id
  // 499 and offset 7 give 506 % 500 = 6. It needs objects above zero, which holds because Scene
  // calls Object only for ids below that count.
  auto ref = [&](int offset) { return R"({"ref": )" + std::to_string((id + offset) % objects) + "}"; };
  std::string n = std::to_string(id);
  return R"({"id": )" + n + R"(, "name": "Object)" + n +
         R"(", "transform": {"position": [1.5, 2, 3], "rotation": [0, 90, 0]}, "components": [)"
         R"({"type": "BenchMover", "fields": {"speed": 2.5, "count": 3, "label": "mover", "direction": [0, 1, 0], "target": )" +
         ref(7) + "}}," R"({"type": "BenchLinker", "fields": {"links": [)" + ref(1) + "," + ref(2) + "," + ref(3) +
         R"(], "enabledFlag": true, "weight": 0.25, "mover": )" + ref(5) + "}}," +
         R"({"type": "BenchPainter", "fields": {"tint": [1, 0.5, 0.25, 1], "finish": "Gloss", "linker": {"ref": )" + n +
         R"(, "component": "BenchLinker"}, "onClick": [{"target": )" + ref(11) +
         R"(, "component": "BenchMover", "method": "Nudge"}]}}])";
}

// Ids run in text order, each root followed by its children: 6 objects give root 0 with 1, 2 and
// 3, then root 4 with 5. Zero objects give an empty list.
std::string Scene(int objects) {
  std::string text = R"({"objects": [)";
  for (int group = 0; group * 4 < objects; ++group) {
    if (group > 0) text += ",";
    int root = group * 4;
    text += Object(root, objects);
    text += R"(, "children": [)";
    // The second bound cuts the last group short when the count is not a multiple of four.
    for (int child = root + 1; child < root + 4 && child < objects; ++child) {
      if (child > root + 1) text += ",";
      text += Object(child, objects) + "}";
    }
    text += "]}";
  }
  return text + "]}";
}

void BM_SceneLoad(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  // Built before the loop, so generating the text is not timed.
  const std::string text = Scene(objects);
  engine::Runtime runtime;
  runtime.logger().SetEchoToStderr(false);
  auto& loader = runtime.GetSystem<engine::SceneLoadSystem>();
  for (auto _ : state) {
    loader.LoadNow(text, "bench", "Bench");
    // The count check and the emptying of the scene stay outside the measured time.
    state.PauseTiming();
    if (runtime.objectCount() != static_cast<size_t>(objects)) state.SkipWithError("the scene did not load");
    runtime.ReplaceActiveScene("Empty", -1);  // the next load starts from nothing
    state.ResumeTiming();
  }
  state.counters["objects"] = objects;
  state.counters["bytes"] = static_cast<double>(text.size());
  // The value is per iteration and the library scales it by the iteration count and divides by
  // time: 2,000 objects give 2.0, so 20 ms a load shows as 100.
  state.counters["kobjects_per_s"] = benchmark::Counter(objects / 1000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SceneLoad)->Arg(500)->Arg(2000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_SceneParseOnly(benchmark::State& state) {
  const std::string text = Scene(static_cast<int>(state.range(0)));
  // DoNotOptimize keeps the compiler from dropping a parse whose result is unused.
  for (auto _ : state) benchmark::DoNotOptimize(engine::SceneFile::Parse("bench", text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SceneParseOnly)->Arg(2000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace bench

BENCHMARK_MAIN();
