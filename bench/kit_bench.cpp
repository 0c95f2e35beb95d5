// One frame of the shooter kit's own work in a busy fight: 60 enemies that see the
// player (one line-of-sight ray each per frame), steer and shoot in bursts, and a player
// whose auto fire shoots back. Fixed steps are pushed out of reach so the physics step
// is not measured; the queries still run against the world. Also counts heap
// allocations per frame in steady state, which should be none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/scene/JsonPrefab.h"
#include "engine/scene/SceneLoadSystem.h"
#include "engine/testing/Harness.h"
#include "kit/Enemy.h"
#include "kit/EnemyAI.h"
#include "kit/Hooks.h"
#include "kit/Player.h"
#include "kit/Weapon.h"

#include "AllocationCounter.h"

namespace {

using namespace engine;

constexpr int kEnemies = 60;

// The project's assets, wherever the bench is run from.
std::string AssetsFolder() { return SP_SOURCE_DIR "/assets"; }

struct Fight {
  testing::Harness harness;
  kit::Player* player = nullptr;

  const Prefab& Load(const char* name) {
    return *harness.runtime().GetSystem<SceneLoadSystem>().prefabs().Get(name);
  }

  Fight() {
    kit::Hooks::Get() = kit::Hooks{};
    kit::Hooks::Get().autoFireOn = [] { return true; };
    kit::Hooks::Get().weaponStep = [](int, int) {};
    harness.runtime().GetSystem<SceneLoadSystem>().SetAssetFolder(
        std::make_unique<DirectoryAssetFolder>(AssetsFolder()));
    GameObject& floor = Instantiate(Load("kit/Floor"));
    auto* box = floor.GetComponent<BoxCollider>();
    box->SetEnabled(false);
    box->size = {120, 1, 120};
    box->SetEnabled(true);
    for (int i = 0; i < 12; ++i) {  // crates to steer round
      float angle = static_cast<float>(i) * 0.52f;
      Instantiate(Load("kit/Crate"), glm::vec3(std::cos(angle) * 10, 0, std::sin(angle) * 10));
    }
    player = Instantiate(Load("kit/Player")).GetComponent<kit::Player>();
    player->invulnerable = true;
    for (int i = 0; i < kEnemies; ++i) {
      float angle = static_cast<float>(i) * 6.2831853f / kEnemies;
      glm::vec3 position(std::sin(angle) * 18, 0, std::cos(angle) * 18);
      float yaw = angle * 57.29578f + 180;  // facing the middle
      GameObject& enemy = Instantiate(Load("kit/Enemy"), position, Transform::Euler({0, yaw, 0}));
      enemy.GetComponent<kit::Enemy>()->hitPoints = 1e9f;
      enemy.GetComponent<kit::Enemy>()->slowMotionChance = 0;
      auto* ai = enemy.GetComponent<kit::EnemyAI>();
      ai->sightRange = 40;
      ai->coverChance = 0;
    }
    Time::SetFixedDeltaTime(1e6f);
    harness.Step(120);  // everyone has seen the player and settled into the fight
  }

  void Frame() {
    // Keep the player's gun fed so the fight stays the same frame after frame.
    if (kit::Weapon* gun = player->weapon()) gun->spareRounds = gun->maximumSpareRounds;
    harness.Step(1);
  }
};

void BM_KitFrame(benchmark::State& state) {
  Fight fight;
  for (int i = 0; i < 120; ++i) fight.Frame();
  long frames = 0;
  long allocationsBefore = bench::allocations.load();
  for (auto _ : state) {
    fight.Frame();
    ++frames;
  }
  long allocationsDuring = bench::allocations.load() - allocationsBefore;
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocationsDuring) / static_cast<double>(frames));
  int fighting = 0;
  for (auto* enemy : fight.harness.runtime().FindObjectsOfType<kit::EnemyAI>())
    if (enemy->state() == kit::EnemyState::Attack || enemy->state() == kit::EnemyState::Chase) ++fighting;
  state.counters["fighting"] = fighting;
  kit::Hooks::Get() = kit::Hooks{};
}
BENCHMARK(BM_KitFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
