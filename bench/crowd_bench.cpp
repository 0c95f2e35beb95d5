// How a level's frame grows with its crowd. Level2 plays the mission whose level has the
// most enemies (12) with the autoplay bot at the controls, and more of the same enemies
// are placed about the map's enemy spots to make 60 and 240 in all. BM_CrowdFrame times
// the whole headless frame (engine, kit, game and the bot); BM_CrowdFrameWithoutBot the
// same frames less the bot's own share (its reading of the level, its sight rays and
// paths), measured around the bot's turn at the input. The player cannot die, so the
// fight stays at full strength; the level is loaded afresh every kReplayFrames frames,
// outside the timing. Heap allocations per frame are counted too, which should be none.
#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/scene/JsonPrefab.h"
#include "engine/scene/SceneLoadSystem.h"
#include "engine/testing/Harness.h"
#include "game/GameHooks.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/menu/GunSelection.h"
#include "game/menu/MainMenuManager.h"
#include "game/mission/GameManager.h"
#include "kit/Enemy.h"
#include "kit/Hooks.h"
#include "kit/NavMesh.h"
#include "kit/Player.h"

#include "AllocationCounter.h"
#include "LevelScenes.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr long kReplayFrames = 600;  // 10 s of play at 60 frames a second
constexpr unsigned kBotSeed = 1;

// The bot, with the time it spends at its turn added up.
class TimedBot final : public engine::InputSource {
 public:
  explicit TimedBot(double& seconds) : seconds_(seconds) {}
  void Pump(engine::InputSink& sink) override {
    Clock::time_point start = Clock::now();
    bot_.Pump(sink);
    seconds_ += std::chrono::duration<double>(Clock::now() - start).count();
  }

 private:
  game::AutoplayBot bot_{kBotSeed};
  double& seconds_;
};

// The prefab an enemy of the scene was made from: its name without the number ("Heavy3").
std::string PrefabOf(const engine::GameObject& enemy) {
  std::string name = enemy.name();
  while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
  return "level/" + name;
}

struct Crowd {
  engine::testing::Harness harness;
  std::string text = bench::ReadScene("Level2");
  int levelIndex = -1;
  int groupSize = 0;
  double botSeconds = 0;

  Crowd() {
    harness.runtime().logger().SetEchoToStderr(false);
    kit::Hooks::Get() = kit::Hooks{};
    game::GameHooks::Install();
    loader().SetAssetFolder(std::make_unique<engine::DirectoryAssetFolder>(bench::AssetsFolder().string()));
    if (!text.empty()) levelIndex = bench::BusiestLevelIndex(text, groupSize);
  }
  ~Crowd() { kit::Hooks::Get() = kit::Hooks{}; }

  engine::SceneLoadSystem& loader() { return harness.runtime().GetSystem<engine::SceneLoadSystem>(); }

  /// Loads the mission afresh, sets it up and adds enemies up to `enemies`; returns how
  /// many are alive.
  int Replay(int enemies) {
    engine::Runtime& runtime = harness.runtime();
    game::MainMenuManager::CurrentMission = levelIndex + 1;
    game::GunSelection::SelectedGun = 0;
    loader().LoadNow(text, "Level2", "Level2", 2);
    runtime.GetSystem<engine::InputSystem>().SetSource(std::make_unique<TimedBot>(botSeconds));
    harness.Step(2);  // set-up (the mesh built) and the first frame of play
    game::GameManager& mission = *game::GameManager::Instance;
    mission.PlayerObject->GetComponent<kit::Player>()->invulnerable = true;
    engine::GameObject& group = *mission.LevelsEnemy[static_cast<size_t>(levelIndex)];
    // The spots the map's levels put enemies on, every level's: open ground, spread out.
    std::vector<glm::vec3> spots;
    for (const engine::Ref<engine::GameObject>& level : mission.LevelsEnemy)
      for (size_t i = 0; i < level->transform().childCount(); ++i)
        spots.push_back(level->transform().GetChild(i).position());
    std::vector<std::string> kinds;
    for (size_t i = 0; i < group.transform().childCount(); ++i)
      kinds.push_back(PrefabOf(group.transform().GetChild(i).gameObject()));
    kit::NavMesh& mesh = *kit::NavMesh::Current();
    for (int extra = 0; groupSize + extra < enemies; ++extra) {
      // Rings about the spots, a metre and a half apart, on walkable ground.
      size_t spot = static_cast<size_t>(extra) % spots.size();
      float ring = 1.5f * static_cast<float>(1 + extra / static_cast<int>(spots.size()));
      float angle = 2.4f * static_cast<float>(extra);
      glm::vec3 at = mesh.NearestWalkable(spots[spot] + ring * glm::vec3(std::cos(angle), 0, std::sin(angle)));
      auto prefab = loader().prefabs().Get(kinds[static_cast<size_t>(extra) % kinds.size()]);
      engine::Instantiate(*prefab, at, engine::Transform::Euler({0, angle * 57.3f, 0}), &group.transform());
    }
    harness.Step();  // the newcomers start (their map icons, their minds)
    int alive = 0;
    for (kit::Enemy* enemy : runtime.FindObjectsOfType<kit::Enemy>()) alive += enemy->dead() ? 0 : 1;
    return alive;
  }
};

// One timed frame; out of line so that a profiler can count it alone.
[[gnu::noinline]] void MeasuredFrame(Crowd& crowd) { crowd.harness.Step(); }

void CrowdFrame(benchmark::State& state, bool withBot) {
  Crowd crowd;
  if (crowd.levelIndex < 0) {
    state.SkipWithError("assets/scenes/Level2.json is missing or lists no enemy group");
    return;
  }
  int enemies = static_cast<int>(state.range(0));
  int alive = 0;
  try {
    alive = crowd.Replay(enemies);
  } catch (const std::exception& fault) {
    state.SkipWithError(fault.what());
    return;
  }
  long frames = 0, countedFrames = 0, allocationsCounted = 0;
  long allocationsBefore = bench::allocations.load();
  for (auto _ : state) {
    double botBefore = crowd.botSeconds;
    Clock::time_point start = Clock::now();
    MeasuredFrame(crowd);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(withBot ? seconds : seconds - (crowd.botSeconds - botBefore));
    if (++frames % kReplayFrames == 0) {
      allocationsCounted += bench::allocations.load() - allocationsBefore;
      countedFrames += kReplayFrames;
      crowd.Replay(enemies);
      allocationsBefore = bench::allocations.load();
    }
  }
  state.counters["enemies"] = alive;
  if (countedFrames > 0)
    state.counters["allocs/frame"] = static_cast<double>(allocationsCounted) / static_cast<double>(countedFrames);
}

}  // namespace

// --frames=N steps exactly N frames a case (after the set-up), so that instruction counts
// under callgrind compare between builds: valgrind --tool=callgrind
// --toggle-collect='*MeasuredFrame*' crowd_bench --frames=600.
int main(int argc, char** argv) {
  long frames = 0;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument.rfind("--frames=", 0) == 0) frames = std::stol(argument.substr(9));
    else rest.push_back(argv[i]);
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  for (bool withBot : {true, false}) {
    auto* run = benchmark::RegisterBenchmark(withBot ? "BM_CrowdFrame" : "BM_CrowdFrameWithoutBot",
                                             [withBot](benchmark::State& state) { CrowdFrame(state, withBot); });
    run->Arg(12)->Arg(60)->Arg(240)->UseManualTime()->Unit(benchmark::kMicrosecond);
    if (frames > 0) run->Iterations(frames);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
