// What a fight shows and tells, per frame, with 60 enemies firing at the player: each
// shot's tracer, sparks, dust, puff, bullet hole and impact sound (the level's own shot
// effects with their pools and particle systems), the enemies' muzzle flashes, and the
// player's feedback: the view model's pose, the crosshair, the arrows towards attackers,
// the hit marker and the low-health warning. The scene holds only these, copied from the
// shipped harbour level, so the frame is their cost plus the engine's frame of an almost
// empty scene (BM_EmptyFrame, for comparison). The enemies' minds are not run: the bench
// fires their shots as a fight does. Heap allocations per frame are counted too, which
// should be none. Goal: under 20 us a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/scene/SceneLoadSystem.h"
#include "engine/testing/Harness.h"
#include "game/hud/HitMarker.h"
#include "kit/Battlefield.h"
#include "kit/Hooks.h"
#include "kit/Player.h"
#include "kit/WeaponSet.h"

#include "AllocationCounter.h"
#include "LevelScenes.h"

namespace {

using json = nlohmann::json;

constexpr int kEnemies = 60;
constexpr float kRing = 18;  // metres from the player to the enemies

json* FindNode(json& objects, const std::function<bool(const json&)>& matches) {
  for (json& object : objects) {
    if (matches(object)) return &object;
    if (object.contains("children"))
      if (json* found = FindNode(object["children"], matches)) return found;
  }
  return nullptr;
}

json* FindId(json& objects, const std::string& id) {
  return FindNode(objects, [&](const json& o) { return o.value("id", json()) == id; });
}

json ReadPrefab(const std::string& name) {
  std::ifstream file(bench::AssetsFolder() / "prefabs" / "level" / (name + ".json"));
  std::stringstream text;
  text << file.rdbuf();
  return json::parse(text.str(), nullptr, false);
}

// The player, the level's shot effects and the HUD's feedback, as the harbour level has
// them, and a rifleman's muzzle flash at each enemy's place on a ring round the player.
std::string FightScene() {
  json level = json::parse(bench::ReadScene("Level2"), nullptr, false);
  json rifleman = ReadPrefab("Rifleman");
  if (level.is_discarded() || rifleman.is_discarded()) return {};
  json player = *FindId(level["objects"], "player");
  player["transform"] = json::object();
  json canvas = *FindId(level["objects"], "canvas");
  canvas["children"] = json::array();
  for (const char* id : {"lowHealth", "damageIndicator", "crosshair", "hitMarker"})
    canvas["children"].push_back(*FindId(level["objects"], id));
  json objects = {player, *FindId(level["objects"], "sound"), canvas};
  json flash = *FindNode(rifleman["root"]["children"], [](const json& o) { return o.value("name", "") == "Flash"; });
  for (int i = 0; i < kEnemies; ++i) {
    float angle = static_cast<float>(i) * 6.2831853f / kEnemies;
    json copy = flash;
    copy["id"] = "flash" + std::to_string(i);
    copy["transform"]["position"] = {std::sin(angle) * kRing, 1.4f, std::cos(angle) * kRing};
    objects.push_back(copy);
  }
  return json{{"objects", objects}}.dump();
}

struct Fight {
  engine::testing::Harness harness;
  kit::Player* player = nullptr;
  std::vector<engine::GameObject*> flashes;
  std::vector<int> flashFrames = std::vector<int>(kEnemies, 0);
  bool constant = false;  // every enemy holds its trigger, rather than firing in bursts
  long frame = 0;

  explicit Fight(bool everyEnemyHoldsTheTrigger) : constant(everyEnemyHoldsTheTrigger) {
    harness.runtime().logger().SetEchoToStderr(false);
    kit::Hooks::Get() = kit::Hooks{};
    harness.runtime().GetSystem<engine::SceneLoadSystem>().SetAssetFolder(
        std::make_unique<engine::DirectoryAssetFolder>(bench::AssetsFolder().string()));
    if (!harness.LoadSceneFromString(FightScene(), "Fight")) return;
    player = harness.FindObjectById("player")->GetComponent<kit::Player>();
    player->hitPoints = 1e9f;
    player->weaponSet()->Give(3);  // the rifle, its view model posed every frame
    // Only the feedback runs: the player's own step (movement, its gun) is not measured.
    player->SetEnabled(false);
    for (int i = 0; i < kEnemies; ++i) flashes.push_back(harness.FindObjectById("flash" + std::to_string(i)));
    harness.Step(2);
  }

  // Whether enemy i fires this frame: three-shot bursts a tenth of a second apart every
  // 2.3 seconds, the enemies out of step; or a shot every tenth of a second.
  bool Fires(int i) const {
    long cycle = constant ? 6 : 138;
    long at = (frame + i * 23) % cycle;
    return constant ? at == 0 : at == 0 || at == 6 || at == 12;
  }

  void Frame() {
    kit::Battlefield& battlefield = kit::Battlefield::Of();
    glm::vec3 eye = player->transform().position() + glm::vec3(0, 1.6f, 0);
    for (int i = 0; i < kEnemies; ++i) {
      if (flashFrames[i] > 0 && --flashFrames[i] == 0) flashes[i]->SetActive(false);
      if (!Fires(i)) continue;
      flashes[i]->SetActive(true);
      flashFrames[i] = 2;
      glm::vec3 from = flashes[i]->transform().position();
      // Most shots strike the ground about the player; one in three hits.
      kit::ShotTrace shot{from, eye + glm::vec3(std::sin(static_cast<float>(frame + i)), -1.5f, 1.2f),
                          {0, 1, 0}, kit::ShotEnd::Surface, false, (frame + i) % 2 == 0};
      if ((frame + i) % 3 == 0) {
        shot.to = eye;
        shot.end = kit::ShotEnd::Player;
        player->Damage(0.01f, flashes[i], false);
      }
      battlefield.ReportShot(shot);
    }
    // The player's rifle at nine shots a second: a body hit, a head shot now and then.
    if (frame % 7 == 0) {
      glm::vec3 target = flashes[static_cast<size_t>(frame / 7) % flashes.size()]->transform().position();
      bool head = frame % 21 == 0;
      battlefield.ReportShot({eye, target, {0, 0, -1}, head ? kit::ShotEnd::Head : kit::ShotEnd::Body, true, frame % 3 == 0});
      if (game::HitMarker* marker = game::HitMarker::instance.get()) marker->Show(head, false);
    }
    harness.Step(1);
    ++frame;
  }
};

void Measure(benchmark::State& state, Fight& fight) {
  if (fight.player == nullptr) {
    state.SkipWithError("the harbour level's parts did not load");
    return;
  }
  for (int i = 0; i < 600; ++i) fight.Frame();  // every pool and particle list at its full size
  long before = bench::allocations.load();
  long frames = 0;
  for (auto _ : state) {
    fight.Frame();
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
  kit::Hooks::Get() = kit::Hooks{};
}

void BM_EffectsAndFeedbackFrame(benchmark::State& state) {
  Fight fight(state.range(0) != 0);
  Measure(state, fight);
}
// 0: the enemies fire in bursts, as the riflemen do (about 1.3 shots a frame in all);
// 1: every enemy fires ten shots a second (10 a frame).
BENCHMARK(BM_EffectsAndFeedbackFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  engine::testing::Harness harness;
  harness.CreateObject("Nothing");
  harness.Step(2);
  for (auto _ : state) harness.Step(1);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
