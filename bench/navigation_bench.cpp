// The navigation grid on a big map: 200 m x 200 m at half-metre cells with 300 boxes
// (walls, crates, blocks) on a floor. Measures the bake from the physics world, and path
// searches from one side of the map to the other and over middle distances, with the
// heap allocations per search in steady state (which should be none).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/testing/Harness.h"
#include "kit/NavigationGrid.h"

#include "AllocationCounter.h"

namespace {

using namespace engine;

constexpr float kHalfSide = 100;
constexpr int kBoxes = 300;

struct Map {
  testing::Harness harness;
  kit::NavigationGrid* grid = nullptr;

  void Box(glm::vec3 middle, glm::vec3 size, float yaw) {
    GameObject& object = harness.CreateObject("Box");
    object.transform().SetPosition(middle);
    object.transform().SetEulerAngles({0, yaw, 0});
    auto* box = object.AddComponent<BoxCollider>();
    box->SetEnabled(false);
    box->size = size;
    box->SetEnabled(true);
  }

  Map() {
    Box({0, -0.5f, 0}, {2 * kHalfSide, 1, 2 * kHalfSide}, 0);
    // A fixed layout: a third long walls, the rest crates and blocks of varied heights.
    Random::InitState(7);
    for (int i = 0; i < kBoxes; ++i) {
      glm::vec3 middle(Random::Range(-95.0f, 95.0f), 0, Random::Range(-95.0f, 95.0f));
      glm::vec3 size = i % 3 == 0 ? glm::vec3(Random::Range(6.0f, 20.0f), 3, 0.4f)
                                  : glm::vec3(Random::Range(1.0f, 4.0f), Random::Range(0.3f, 2.5f), Random::Range(1.0f, 4.0f));
      middle.y = size.y * 0.5f;
      Box(middle, size, Random::Range(0.0f, 180.0f));
    }
    grid = harness.CreateObject("Navigation").AddComponent<kit::NavigationGrid>();
    grid->boundsMin = {-kHalfSide, -2, -kHalfSide};
    grid->boundsMax = {kHalfSide, 10, kHalfSide};
    harness.Step(1);  // bakes at its start
  }
};

Map& TheMap() {
  static Map map;
  return map;
}

void BM_NavigationBake(benchmark::State& state) {
  Map& map = TheMap();
  for (auto _ : state) map.grid->Bake();
  state.counters["cells"] = map.grid->grid().width() * map.grid->grid().depth();
  state.counters["walkable"] = map.grid->grid().walkableCount();
}
BENCHMARK(BM_NavigationBake)->Unit(benchmark::kMillisecond)->Iterations(3);

// Pairs of walkable points, all joined by paths, at about the given distance apart.
std::vector<std::pair<glm::vec3, glm::vec3>> Journeys(const kit::NavigationGrid& grid, float distance) {
  std::vector<std::pair<glm::vec3, glm::vec3>> journeys;
  std::vector<glm::vec3> corners;
  Random::InitState(11);
  while (journeys.size() < 32) {
    float angle = Random::Range(0.0f, 6.2831853f);
    glm::vec3 middle(Random::Range(-90.0f, 90.0f) * (distance > 100 ? 0 : 1), 0,
                     Random::Range(-90.0f, 90.0f) * (distance > 100 ? 0 : 1));
    glm::vec3 half(std::cos(angle) * distance * 0.5f, 0, std::sin(angle) * distance * 0.5f);
    glm::vec3 from = grid.NearestWalkable(middle - half), to = grid.NearestWalkable(middle + half);
    if (std::abs(from.x) > 99 || std::abs(from.z) > 99 || std::abs(to.x) > 99 || std::abs(to.z) > 99) continue;
    if (grid.IsWalkable(from) && grid.IsWalkable(to) && grid.FindPath(from, to, corners)) journeys.emplace_back(from, to);
  }
  return journeys;
}

void BM_NavigationPath(benchmark::State& state) {
  Map& map = TheMap();
  auto journeys = Journeys(*map.grid, static_cast<float>(state.range(0)));
  std::vector<glm::vec3> corners;
  corners.reserve(64);
  for (auto& [from, to] : journeys) map.grid->FindPath(from, to, corners);  // buffers grow to size
  size_t next = 0, cornerCount = 0;
  long queries = 0, allocationsBefore = bench::allocations.load();
  for (auto _ : state) {
    auto& [from, to] = journeys[next++ % journeys.size()];
    benchmark::DoNotOptimize(map.grid->FindPath(from, to, corners));
    cornerCount += corners.size();
    ++queries;
  }
  state.counters["allocs/path"] = static_cast<double>(bench::allocations.load() - allocationsBefore) / static_cast<double>(queries);
  state.counters["corners"] = static_cast<double>(cornerCount) / static_cast<double>(queries);
}
BENCHMARK(BM_NavigationPath)->Arg(30)->Arg(80)->Arg(190)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
