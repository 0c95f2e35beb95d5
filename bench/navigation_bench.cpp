// The navigation mesh on a big map: 200 m x 200 m with 300 boxes (walls, crates, blocks)
// on a floor. Measures the build from the physics world, and path searches from one side
// of the map to the other and over middle distances, with the heap allocations per
// search in steady state (which should be none). The shipped maps' own builds too, as
// each level does when its first frame starts.
//
// Then a frame of a chase on a mesh: 60 enemies in a yard of walls after a player who
// keeps moving and shooting and now and then turns up across the map, so they all want
// their paths planned again at once. Fixed steps are pushed out of reach, as in the kit's own frame benchmark.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/scene/JsonPrefab.h"
#include "engine/scene/SceneLoadSystem.h"
#include "engine/testing/Harness.h"
#include "kit/Battlefield.h"
#include "kit/Enemy.h"
#include "kit/EnemyAI.h"
#include "kit/Hooks.h"
#include "kit/NavMesh.h"
#include "kit/Player.h"

#include "AllocationCounter.h"
#include "LevelScenes.h"

namespace {

using namespace engine;

constexpr float kHalfSide = 100;
constexpr int kBoxes = 300;

// A static box turned yaw degrees about the vertical.
void Box(testing::Harness& harness, glm::vec3 middle, glm::vec3 size, float yaw) {
  GameObject& object = harness.CreateObject("Box");
  object.transform().SetPosition(middle);
  object.transform().SetEulerAngles({0, yaw, 0});
  auto* box = object.AddComponent<BoxCollider>();
  box->SetEnabled(false);  // re-enabled so the world takes the new size at once
  box->size = size;
  box->SetEnabled(true);
}

struct Map {
  testing::Harness harness;
  kit::NavMesh* mesh = nullptr;

  Map() {
    Box(harness, {0, -0.5f, 0}, {2 * kHalfSide, 1, 2 * kHalfSide}, 0);
    // A fixed layout: a third long walls, the rest crates and blocks of varied heights.
    Random::InitState(7);
    for (int i = 0; i < kBoxes; ++i) {
      glm::vec3 middle(Random::Range(-95.0f, 95.0f), 0, Random::Range(-95.0f, 95.0f));
      glm::vec3 size = i % 3 == 0 ? glm::vec3(Random::Range(6.0f, 20.0f), 3, 0.4f)
                                  : glm::vec3(Random::Range(1.0f, 4.0f), Random::Range(0.3f, 2.5f), Random::Range(1.0f, 4.0f));
      middle.y = size.y * 0.5f;
      Box(harness, middle, size, Random::Range(0.0f, 180.0f));
    }
    mesh = harness.CreateObject("Navigation").AddComponent<kit::NavMesh>();
    mesh->boundsMin = {-kHalfSide, -2, -kHalfSide};
    mesh->boundsMax = {kHalfSide, 10, kHalfSide};
    harness.Step(1);  // bakes at its start
  }
};

Map& TheMap() {
  static Map map;
  return map;
}

void BM_NavigationBuild(benchmark::State& state) {
  Map& map = TheMap();
  for (auto _ : state) map.mesh->Bake();
  state.counters["polygons"] = map.mesh->polygonCount();
}
BENCHMARK(BM_NavigationBuild)->Unit(benchmark::kMillisecond)->Iterations(5);

// A shipped map's mesh, built as at its level's start (scene loaded, objects in place).
void BM_LevelNavigationBuild(benchmark::State& state, const char* sceneName) {
  testing::Harness harness;
  kit::Hooks::Get() = kit::Hooks{};
  harness.runtime().GetSystem<SceneLoadSystem>().SetAssetFolder(
      std::make_unique<DirectoryAssetFolder>(bench::AssetsFolder().string()));
  if (!harness.LoadSceneFromString(bench::ReadScene(sceneName))) {
    state.SkipWithError("the scene does not load");
    return;
  }
  harness.Step(1);
  kit::NavMesh* mesh = kit::NavMesh::Current();
  if (mesh == nullptr || !mesh->baked()) {
    state.SkipWithError("the scene has no navigation mesh");
    return;
  }
  for (auto _ : state) mesh->Bake();
  state.counters["polygons"] = mesh->polygonCount();
  kit::Hooks::Get() = kit::Hooks{};
}
BENCHMARK_CAPTURE(BM_LevelNavigationBuild, Level1, "Level1")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_LevelNavigationBuild, Level2, "Level2")->Unit(benchmark::kMillisecond)->Iterations(5);

// Pairs of points on the mesh, all joined by paths, at about the given distance apart.
std::vector<std::pair<glm::vec3, glm::vec3>> Journeys(const kit::NavMesh& mesh, float distance) {
  std::vector<std::pair<glm::vec3, glm::vec3>> journeys;
  std::vector<glm::vec3> corners;
  Random::InitState(11);
  while (journeys.size() < 32) {
    float angle = Random::Range(0.0f, 6.2831853f);
    glm::vec3 middle(Random::Range(-90.0f, 90.0f) * (distance > 100 ? 0 : 1), 0,
                     Random::Range(-90.0f, 90.0f) * (distance > 100 ? 0 : 1));
    glm::vec3 half(std::cos(angle) * distance * 0.5f, 0, std::sin(angle) * distance * 0.5f);
    glm::vec3 from = mesh.NearestWalkable(middle - half), to = mesh.NearestWalkable(middle + half);
    if (std::abs(from.x) > 99 || std::abs(from.z) > 99 || std::abs(to.x) > 99 || std::abs(to.z) > 99) continue;
    if (mesh.IsWalkable(from) && mesh.IsWalkable(to) && mesh.FindPath(from, to, corners)) journeys.emplace_back(from, to);
  }
  return journeys;
}

void BM_NavigationPath(benchmark::State& state) {
  Map& map = TheMap();
  auto journeys = Journeys(*map.mesh, static_cast<float>(state.range(0)));
  std::vector<glm::vec3> corners;
  corners.reserve(64);
  for (auto& [from, to] : journeys) map.mesh->FindPath(from, to, corners);  // buffers grow to size
  size_t next = 0, cornerCount = 0;
  long queries = 0, allocationsBefore = bench::allocations.load();
  for (auto _ : state) {
    auto& [from, to] = journeys[next++ % journeys.size()];
    benchmark::DoNotOptimize(map.mesh->FindPath(from, to, corners));
    cornerCount += corners.size();
    ++queries;
  }
  state.counters["allocs/path"] = static_cast<double>(bench::allocations.load() - allocationsBefore) / static_cast<double>(queries);
  state.counters["corners"] = static_cast<double>(cornerCount) / static_cast<double>(queries);
}
BENCHMARK(BM_NavigationPath)->Arg(30)->Arg(80)->Arg(190)->Unit(benchmark::kMicrosecond);

struct Chase {
  testing::Harness harness;
  kit::Player* player = nullptr;
  std::vector<kit::EnemyAI*> enemies;
  float angle = 0;
  long frame = 0;

  const Prefab& Load(const char* name) { return *harness.runtime().GetSystem<SceneLoadSystem>().prefabs().Get(name); }
  Chase() {
    kit::Hooks::Get() = kit::Hooks{};
    harness.runtime().GetSystem<SceneLoadSystem>().SetAssetFolder(std::make_unique<DirectoryAssetFolder>(bench::AssetsFolder().string()));
    Box(harness, {0, -0.5f, 0}, {120, 1, 120}, 0);
    // Two rings of wall pieces with gaps, between the enemies outside and the player inside.
    for (int ring = 0; ring < 2; ++ring) {
      float radius = ring == 0 ? 12.0f : 24.0f;
      for (int i = 0; i < 8; ++i) {
        float a = (static_cast<float>(i) + 0.5f * static_cast<float>(ring)) * 0.785398f;
        Box(harness, {std::sin(a) * radius, 1.5f, std::cos(a) * radius}, {radius * 0.55f, 3, 0.4f}, a * 57.29578f + 90);
      }
    }
    auto* mesh = harness.CreateObject("Navigation").AddComponent<kit::NavMesh>();
    mesh->boundsMin = {-40, -2, -40};
    mesh->boundsMax = {40, 6, 40};
    player = Instantiate(Load("kit/Player")).GetComponent<kit::Player>();
    player->invulnerable = true;
    for (int i = 0; i < 60; ++i) {
      float a = static_cast<float>(i) * 6.2831853f / 60;
      GameObject& enemy = Instantiate(Load("kit/Enemy"), glm::vec3(std::sin(a) * 32, 0, std::cos(a) * 32));
      enemy.GetComponent<kit::Enemy>()->hitPoints = 1e9f;
      enemy.GetComponent<kit::Enemy>()->slowMotionChance = 0;
      auto* ai = enemy.GetComponent<kit::EnemyAI>();
      ai->sightRange = 0;  // blind: they go by ear, so they never stop to shoot
      ai->coverChance = 0;
      ai->hearingRange = 100;
      ai->forgetSeconds = 1e9f;
      enemies.push_back(ai);
    }
    Time::SetFixedDeltaTime(1e6f);
    for (int i = 0; i < 120; ++i) Frame();
  }

  void Frame() {
    // The player runs round at 3 m/s, shooting, and every two seconds turns up across
    // the map: in the middle yard, or out beyond the rings.
    static constexpr glm::vec3 kSpots[] = {{0, 0, 0}, {0, 0, 34}, {34, 0, 0}, {0, 0, 0}, {-34, 0, -10}};
    angle += 3.0f / 4.0f / 60.0f;
    glm::vec3 spot = kSpots[(frame++ / 120) % std::size(kSpots)];
    glm::vec3 position = spot + glm::vec3(std::sin(angle) * 4, 0, std::cos(angle) * 4);
    player->transform().SetPosition(position);
    kit::Battlefield::Of().ReportPlayerShot(position);
    harness.Step(1);
  }
};

void BM_ChaseOnMesh(benchmark::State& state) {
  Chase chase;
  long frames = 0, allocationsBefore = bench::allocations.load();
  for (auto _ : state) {
    chase.Frame();
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::allocations.load() - allocationsBefore) / static_cast<double>(frames);
  int chasing = 0;
  for (kit::EnemyAI* enemy : chase.enemies) chasing += enemy->state() == kit::EnemyState::Chase ? 1 : 0;
  state.counters["chasing"] = chasing;
  kit::Hooks::Get() = kit::Hooks{};
}
BENCHMARK(BM_ChaseOnMesh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
