// The cost per frame of a level's own components: a level with 60 enemies (each with its
// map icon and marker), the HUD (counters, clock, ammo, health, bomb read-out, pop-ups)
// and the player standing in one active flag zone while the bar fills. BM_LevelComponents
// runs just the game's frame work (the controller's evaluation, the clock, the ammo
// read-out, the bar, the zone's stay step); BM_LevelFrame steps the whole frame, engine
// and kit included, for comparison. Both count heap allocations per frame in steady
// state, which should be none: texts that do not change are not rebuilt.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "game/GameHooks.h"
#include "game/hud/AmmoManager.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelTimer.h"
#include "game/objectives/FlagFiller.h"
#include "game/objectives/FlagManager.h"
#include "game/objectives/Timer.h"
#include "kit/Hooks.h"

namespace {

// Replaces the program's global allocation operators with counting ones, builds a level from JSON
// text, and reports what its frames cost. LevelScene writes the scene, and Level loads it with its
// prefabs, steps it into the wanted state and looks up the components to be driven. Each benchmark
// makes its own Level, notes the allocation count once set-up is over, and divides the growth by
// the frames it ran. The count belongs to the whole process, so whatever else allocates during the
// loop is in the figure too.
std::atomic<long> allocations{0};

}  // namespace

// The replacements pair malloc with free; g++ cannot see that through the operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  // Relaxed order is enough because the number stands alone: no other data is published through
  // it.
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like running out of memory, so a request for zero
  // bytes asks for one.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
// Must stay paired with malloc above: memory from the replaced new may only go back through free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
// The sized forms are replaced too, since the language may call them instead; free does not need
// the size.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Used both to write the enemies into the scene and to check, after set-up, that the mission
// counted them all.
constexpr int kEnemies = 60;

// The hit shapes stack without a gap: the body box spans y 0.72 to 1.48 (1.1 plus or minus 0.38)
// and the head sphere starts at 1.62 - 0.14 = 1.48.
constexpr const char* kEnemyPrefab = R"({"root": {"id": 1, "name": "Enemy", "tag": "Enemy", "layer": "Characters",
  "components": [
    {"type": "CapsuleCollider", "fields": {"radius": 0.12, "height": 1.4, "center": [0, 0.7, 0]}},
    {"type": "Enemy", "fields": {"slowMotionChance": 0}}, {"type": "CreateMyIconOnMap"}, {"type": "Marker"}],
  "children": [
    {"id": 2, "name": "Head", "layer": "NPCs", "transform": {"position": [0, 1.62, 0]}, "components": [
      {"type": "SphereCollider", "fields": {"radius": 0.14}},
      {"type": "BodyPart", "fields": {"damageMultiplier": 3, "headShotSound": {"name": "HeadShot", "length": 0.6}}}]},
    {"id": 3, "name": "Body", "layer": "NPCs", "transform": {"position": [0, 1.1, 0]}, "components": [
      {"type": "BoxCollider", "fields": {"size": [0.55, 0.76, 0.32]}}, {"type": "BodyPart"}]}]}})";

// Objects point at one another through "ref" ids and at prefabs by name, so a changed id has to
// change everywhere it is referred to, including the look-ups in Level's constructor.
std::string LevelScene() {
  std::string enemies;
  for (int i = 0; i < kEnemies; ++i) {
    // The comma goes before every entry but the first, as JSON allows none after the last.
    if (i > 0) enemies += ",";
    // Ten enemies to a row, 6 apart both ways: enemy 37 stands at x = -30 + 7 * 6 = 12, z = 10 + 3
    // * 6 = 28. The nearest row is at z = 10, well clear of the flag zone, which ends at z = 1.5.
    enemies += R"({"id": "e)" + std::to_string(i) + R"(", "prefab": "Enemy", "transform": {"position": [)" +
               std::to_string(-30 + (i % 10) * 6) + ", 0, " + std::to_string(10 + (i / 10) * 6) + "]}}";
  }
  auto text = [](const char* id) {
    return std::string(R"({"id": ")") + id + R"(", "name": ")" + id +
           R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]})";
  };
  // The start point and the flag share the position (20, 0, 0), so a player put at the start is
  // inside the trigger box, which spans x 18.5 to 21.5 and y 0 to 3. The floor's top is at y =
  // -0.5 + 0.5 = 0. The bar begins inactive and has to be switched on by the game.
  return R"({"objects": [
    {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [
      {"type": "BoxCollider", "fields": {"size": [120, 1, 120]}}]},
    {"id": "player", "name": "Player", "tag": "Player", "layer": "Characters", "components": [
      {"type": "CharacterController", "fields": {"height": 1.8, "radius": 0.4, "center": [0, 0.9, 0]}},
      {"type": "PlayerInput"}, {"type": "Walker"}, {"type": "Player"}]},
    {"id": "start", "name": "Start", "transform": {"position": [20, 0, 0]}},
    {"id": "game", "name": "GameManager", "components": [{"type": "GameManager", "fields": {
      "TestLevel": 0, "PlayerObject": {"ref": "player"}, "LevelsEnemy": [{"ref": "level"}],
      "FlagFiller": {"ref": "bar"}, "MenuPanels": [{"ref": "play"}]}}]},
    {"id": "map", "name": "Map", "components": [{"type": "MapManager", "fields": {"MapCanvas": {"prefab": "Icon"}}}]},
    {"id": "level", "name": "Level", "components": [{"type": "LevelManager", "fields": {
      "PlayerInitialPosition": {"ref": "start", "component": "Transform"}, "Flag": {"ref": "flag"}}}],
     "children": [)" +
         enemies + R"(]},
    {"id": "flag", "name": "Flag", "transform": {"position": [20, 0, 0]}, "components": [
      {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [3, 3, 3], "center": [0, 1.5, 0]}},
      {"type": "FlagManager"}]},
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "play", "name": "Play", "components": [{"type": "RectTransform"}]},
      {"id": "counters", "name": "Counters", "components": [{"type": "RectTransform"}, {"type": "KillsScript",
        "fields": {"KillsText": {"ref": "kills", "component": "Text"}, "HeadShots": {"ref": "heads", "component": "Text"}}}]},
      )" + text("kills") + "," + text("heads") + R"(,
      {"id": "clock", "name": "Clock", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "LevelTimer"}]},
      {"id": "ammo", "name": "Ammo", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "AmmoManager"}]},
      {"id": "health", "name": "Health", "components": [{"type": "RectTransform"}, {"type": "Slider"}, {"type": "HealthManager"}]},
      {"id": "bombTimer", "name": "BombTimer", "components": [{"type": "RectTransform"}, {"type": "Text"},
        {"type": "Timer", "fields": {"TimerText": {"ref": "bombTimer", "component": "Text"}}}]},
      {"id": "messages", "name": "Messages", "components": [{"type": "RectTransform"},
        {"type": "MessageManager", "fields": {"MessageChild": {"prefab": "Popup"}}}]},
      {"id": "bar", "name": "Bar", "active": false, "components": [{"type": "RectTransform"},
        {"type": "FlagFiller", "fields": {"Filler": {"ref": "fill", "component": "Image"}, "Computer": {"ref": "computer"},
          "Flag": {"ref": "flagIcon"}, "MessageText": {"ref": "caption", "component": "Text"}}}],
       "children": [
        {"id": "fill", "name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "fields": {"type": "Filled"}}]},
        {"id": "computer", "name": "Computer"}, {"id": "flagIcon", "name": "FlagIcon"},
        )" + text("caption") + R"(]}]}
  ]})";
}

// The level loaded and stepped until the player stands in the zone with the bar filling.
struct Level {
  engine::testing::Harness harness;
  // This and the pointers below are borrowed from the loaded scene; Level never deletes them.
  game::GameManager* mission = nullptr;
  game::LevelTimer* clock = nullptr;
  game::AmmoManager* ammo = nullptr;
  game::FlagFiller* bar = nullptr;
  game::FlagManager* zone = nullptr;
  game::Timer* bombReadout = nullptr;
  // Kept as the base type because the zone's stay step takes a Collider.
  engine::Collider* playerCollider = nullptr;
  engine::Image* fill = nullptr;

  Level() {
    harness.runtime().logger().SetEchoToStderr(false);
    // The hooks are one object shared by the process, and each benchmark builds its own Level, so
    // set-up starts from default ones.
    kit::Hooks::Get() = kit::Hooks{};
    game::GameHooks::Install();
    // The prefabs are loaded before the scene, whose text names Enemy, Icon and Popup.
    harness.LoadPrefabFromString("Enemy", kEnemyPrefab);
    harness.LoadPrefabFromString("Icon", R"({"root": {"id": 1, "name": "MapIcon"}})");
    harness.LoadPrefabFromString("Popup", R"({"root": {"id": 1, "name": "Popup", "components": [
      {"type": "RectTransform"}, {"type": "Text"}, {"type": "MessageChild"}]}})");
    if (!harness.LoadSceneFromString(LevelScene(), "Level1")) throw std::runtime_error(harness.sceneError());
    harness.Step(120);  // set-up, the zone entered, every list at its steady size
    auto find = [this](const char* id) { return harness.FindObjectById(id); };
    mission = find("game")->GetComponent<game::GameManager>();
    clock = find("clock")->GetComponent<game::LevelTimer>();
    ammo = find("ammo")->GetComponent<game::AmmoManager>();
    bar = find("bar")->GetComponent<game::FlagFiller>();
    zone = find("flag")->GetComponent<game::FlagManager>();
    bombReadout = find("bombTimer")->GetComponent<game::Timer>();
    playerCollider = find("player")->GetComponent<engine::CharacterController>();
    fill = find("fill")->GetComponent<engine::Image>();
    // Stops the run if the player is not filling the bar or the mission does not count 60 enemies:
    // an idle level would give figures that look good and mean nothing.
    if (!bar->isBeingFilled || mission->NPCToKill != kEnemies) throw std::runtime_error("the level did not set up");
  }
  ~Level() { kit::Hooks::Get() = kit::Hooks{}; }

  // The bar would complete after 9.5 s; held below that so every frame stays a filling one.
  void HoldBarFilling(long frame) {
    // Callers pass a count that starts at 1, so the bar goes back to a tenth at frames 300, 600
    // and so on, not on the first one.
    if (frame % 300 == 0) fill->SetFillAmount(0.1f);
  }
};

void BM_LevelComponents(benchmark::State& state) {
  Level level;
  // Read after the Level is built, so loading and the settling frames are not counted.
  long allocationsBefore = allocations.load();
  long frames = 0;
  for (auto _ : state) {
    level.mission->Update();
    level.clock->Update();
    level.ammo->Update();
    // Nothing steps the engine in this loop, so the stay event is delivered by hand with the
    // player's own collider.
    level.zone->OnTriggerStay(*level.playerCollider);
    level.bar->Update();
    level.bombReadout->LateUpdate();
    level.HoldBarFilling(++frames);
  }
  // A rate, not a total: 500 allocations over 1000 frames show as 0.5, so even an occasional
  // allocation is visible.
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(frames));
}
BENCHMARK(BM_LevelComponents)->Unit(benchmark::kMicrosecond);

void BM_LevelFrame(benchmark::State& state) {
  Level level;
  long allocationsBefore = allocations.load();
  long frames = 0;
  for (auto _ : state) {
    level.harness.Step();
    level.HoldBarFilling(++frames);
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(frames));
  // Shows 1 only if the bar is still filling and its object is active after the last frame; a 0
  // means the timed frames did not all do the intended work.
  state.counters["bar filling"] = level.bar->isBeingFilled && level.bar->gameObject().activeSelf() ? 1 : 0;
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
