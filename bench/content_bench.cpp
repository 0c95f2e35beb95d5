// The shipped level scenes under load. BM_BusiestMissionFrame: one whole headless frame
// (engine, kit, game, the autoplay bot at the controls) of Level2 playing the mission whose
// level index has the most enemies, every one of them active; the goal is 10,000 frames a
// second (under 100 us a frame). The level is loaded afresh every kReplayFrames frames,
// outside the timing, so the fight stays at full strength. BM_LevelLoad: the load of each
// level scene from its file text (parse, objects, components, wake), and
// BM_LevelLoadAndFirstFrame the same with the frame that sets the mission up and bakes the
// navigation; the goal is under 50 ms a scene. Heap allocations per frame are counted too.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/scene/SceneLoadSystem.h"
#include "engine/testing/Harness.h"
#include "game/GameHooks.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/menu/GunSelection.h"
#include "game/menu/MainMenuManager.h"
#include "game/mission/GameManager.h"
#include "kit/Enemy.h"
#include "kit/Hooks.h"

#include "AllocationCounter.h"
#include "LevelScenes.h"

namespace {

constexpr long kReplayFrames = 600;  // 10 s of play at 60 frames a second
constexpr unsigned kBotSeed = 1;

// A headless runtime with the game's hooks and the project's asset folder, as the game runs.
struct Game {
  engine::testing::Harness harness;

  Game() {
    harness.runtime().logger().SetEchoToStderr(false);
    kit::Hooks::Get() = kit::Hooks{};
    game::GameHooks::Install();
    loader().SetAssetFolder(std::make_unique<engine::DirectoryAssetFolder>(bench::AssetsFolder().string()));
  }
  ~Game() { kit::Hooks::Get() = kit::Hooks{}; }

  engine::SceneLoadSystem& loader() { return harness.runtime().GetSystem<engine::SceneLoadSystem>(); }

  /// Loads the scene text as the mission's level, as the menu leaves the cross-scene choice.
  void LoadMission(const std::string& text, const std::string& name, int buildIndex, int mission) {
    game::MainMenuManager::CurrentMission = mission;
    game::GunSelection::SelectedGun = 0;
    loader().LoadNow(text, name, name, buildIndex);
  }
};

int ActiveEnemies(engine::Runtime& runtime) {
  int active = 0;
  for (kit::Enemy* enemy : runtime.FindObjectsOfType<kit::Enemy>())
    if (!enemy->dead()) ++active;
  return active;
}

void BM_BusiestMissionFrame(benchmark::State& state) {
  const std::string text = bench::ReadScene("Level2");
  int enemies = 0;
  int levelIndex = text.empty() ? -1 : bench::BusiestLevelIndex(text, enemies);
  if (levelIndex < 0) {
    state.SkipWithError("assets/scenes/Level2.json is missing or lists no enemy group");
    return;
  }
  Game game;
  engine::Runtime& runtime = game.harness.runtime();
  auto replay = [&] {
    game.LoadMission(text, "Level2", 2, levelIndex + 1);
    runtime.GetSystem<engine::InputSystem>().SetSource(std::make_unique<game::AutoplayBot>(kBotSeed));
    game.harness.Step(2);  // set-up and the first frame of play
  };
  try {
    replay();
  } catch (const std::exception& fault) {
    state.SkipWithError(fault.what());
    return;
  }
  int activeAtStart = ActiveEnemies(runtime);
  long frames = 0, countedFrames = 0, allocationsCounted = 0;
  long allocationsBefore = bench::allocations.load();
  for (auto _ : state) {
    game.harness.Step();
    if (++frames % kReplayFrames == 0) {
      state.PauseTiming();
      allocationsCounted += bench::allocations.load() - allocationsBefore;
      countedFrames += kReplayFrames;
      replay();
      allocationsBefore = bench::allocations.load();
      state.ResumeTiming();
    }
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["mission"] = levelIndex + 1;
  state.counters["enemies"] = enemies;
  state.counters["active at start"] = activeAtStart;
  if (countedFrames > 0)
    state.counters["allocs/frame"] = static_cast<double>(allocationsCounted) / static_cast<double>(countedFrames);
}
BENCHMARK(BM_BusiestMissionFrame)->Unit(benchmark::kMicrosecond);

// Level1 and Level2 play missions 2 and 10 here, the tutorial mission 1.
struct LevelScene {
  const char* name;
  int buildIndex;
  int mission;
};
constexpr LevelScene kLevels[] = {{"Level1", 1, 2}, {"Level2", 2, 10}, {"Tutorial", 3, 1}};

void LevelLoad(benchmark::State& state, const LevelScene& level, bool withFirstFrame) {
  const std::string text = bench::ReadScene(level.name);
  if (text.empty()) {
    state.SkipWithError("the scene file is missing");
    return;
  }
  Game game;
  size_t objects = 0;
  for (auto _ : state) {
    try {
      game.LoadMission(text, level.name, level.buildIndex, level.mission);
      if (withFirstFrame) game.harness.Step();
    } catch (const std::exception& fault) {
      state.SkipWithError(fault.what());
      break;
    }
    state.PauseTiming();
    objects = game.harness.runtime().objectCount();
    game.harness.runtime().ReplaceActiveScene("Empty", -1);  // the next load starts from nothing
    game.harness.Step();                                      // and the old scene's objects are gone
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["bytes"] = static_cast<double>(text.size());
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const LevelScene& level : kLevels) {
    benchmark::RegisterBenchmark((std::string("BM_LevelLoad/") + level.name).c_str(),
                                 [&level](benchmark::State& state) { LevelLoad(state, level, false); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_LevelLoadAndFirstFrame/") + level.name).c_str(),
                                 [&level](benchmark::State& state) { LevelLoad(state, level, true); })
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
