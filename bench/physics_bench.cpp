// One fixed step of a busy level: 60 walking characters (each moved by its controller
// every step), 200 static boxes, 10 trigger zones, then 60 ray casts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/testing/Harness.h"

namespace {

using namespace engine;

// Walks in a circle under gravity, as an enemy's walker would.
class CircleWalker : public Component {
 public:
  float phase = 0;

  void Start() override { controller_ = GetComponent<CharacterController>(); }
  void FixedUpdate() override {
    float dt = Time::fixedDeltaTime();
    phase += dt;
    glm::vec3 velocity(std::cos(phase) * 3, -2, std::sin(phase) * 3);
    controller_->Move(velocity * dt);
  }

 private:
  CharacterController* controller_ = nullptr;
};

// Counts what reaches a trigger, so events cost what they would in a level.
class ZoneCounter : public Component {
 public:
  int stays = 0;
  void OnTriggerEnter(Collider&) override {}
  void OnTriggerStay(Collider&) override { ++stays; }
  void OnTriggerExit(Collider&) override {}
};

struct Level {
  testing::Harness harness{testing::HarnessOptions{.frameSeconds = 0.02}};
  std::vector<CharacterController*> characters;

  GameObject& Box(const char* name, glm::vec3 position, glm::vec3 size, bool trigger) {
    GameObject& object = harness.CreateObject(name);
    object.SetActive(false);
    object.transform().SetPosition(position);
    auto& box = *object.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    object.SetActive(true);
    return object;
  }

  Level() {
    Box("Floor", {0, -0.5f, 0}, {120, 1, 120}, false);
    RandomSource& random = harness.runtime().random();
    // Boxes on a 20 x 10 grid, 5 m apart, jittered, so characters meet some of them.
    for (int i = 0; i < 200; ++i) {
      glm::vec3 size(random.Range(0.5f, 2.5f), random.Range(0.2f, 3.0f), random.Range(0.5f, 2.5f));
      glm::vec3 position(-50 + (i % 20) * 5 + random.Range(-1.0f, 1.0f), size.y / 2,
                         -25 + (i / 20) * 5 + random.Range(-1.0f, 1.0f));
      Box("Crate", position, size, false);
    }
    for (int i = 0; i < 10; ++i) {
      GameObject& zone = Box("Zone", {-45.0f + i * 10, 1, 0}, {6, 2, 6}, true);
      zone.AddComponent<ZoneCounter>();
    }
    for (int i = 0; i < 60; ++i) {
      GameObject& object = harness.CreateObject("Walker");
      object.SetActive(false);
      object.transform().SetPosition({-48.5f + (i % 12) * 8.3f, 1.0f, -22.5f + (i / 12) * 10.1f});
      characters.push_back(object.AddComponent<CharacterController>());
      object.AddComponent<CircleWalker>()->phase = static_cast<float>(i);
      object.SetActive(true);
    }
    harness.Step(50);  // settle: everyone on the ground, pairs found
  }
};

void BM_FixedStepWithCharactersAndRays(benchmark::State& state) {
  Level level;
  int hits = 0;
  for (auto _ : state) {
    level.harness.Step(1);  // exactly one fixed step at a 0.02 s frame
    for (CharacterController* character : level.characters) {
      const Transform& transform = character->transform();
      RaycastHit hit;
      if (Physics::Raycast(transform.position(), transform.forward() + glm::vec3(0.3f, -0.05f, 0), 50,
                           Physics::kDefaultRaycastLayers, &hit))
        ++hits;
    }
  }
  benchmark::DoNotOptimize(hits);
  state.counters["rays_hit_per_step"] = benchmark::Counter(static_cast<double>(hits) / state.iterations());
}
BENCHMARK(BM_FixedStepWithCharactersAndRays)->Unit(benchmark::kMicrosecond);

// The two halves apart, to see where the time goes.
void BM_FixedStepOnly(benchmark::State& state) {
  Level level;
  for (auto _ : state) level.harness.Step(1);
}
BENCHMARK(BM_FixedStepOnly)->Unit(benchmark::kMicrosecond);

void BM_RaysOnly(benchmark::State& state) {
  Level level;
  int hits = 0;
  for (auto _ : state) {
    for (CharacterController* character : level.characters) {
      const Transform& transform = character->transform();
      if (Physics::Raycast(transform.position(), transform.forward() + glm::vec3(0.3f, -0.05f, 0), 50)) ++hits;
    }
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaysOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
