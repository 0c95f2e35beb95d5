/*
 * Builds a small playable level out of JSON text and lets tests edit, load and drive it. The
 * constructor resets the global game state, installs the game's hooks and registers the assets,
 * while the scene stays an editable JSON document. Launch writes that document out and loads it,
 * so changes to the file count only before Launch, and Object with the accessors built on it works
 * only after. Step, RunFor, Press and Flip also record each pop-up that appears, so a test can ask
 * later for messages that have already gone.
 */
#include "LevelFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "adnet/ScriptedAds.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/GameHooks.h"
#include "game/ads/AdsManagerKAVO.h"
#include "game/hud/AmmoManager.h"
#include "game/hud/MessageChild.h"
#include "game/menu/GunSelection.h"
#include "game/menu/MainMenuManager.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelManager.h"
#include "game/mission/LevelTimer.h"
#include "game/objectives/FlagFiller.h"
#include "game/state/CrossSceneState.h"
#include "kit/BodyPart.h"
#include "kit/Enemy.h"
#include "kit/Hooks.h"
#include "kit/Player.h"
#include "kit/ScreenFade.h"
#include "kit/Walker.h"

namespace game::leveltest {

namespace {

// The name at index 1 has to match both the asset path and the LoadScene call in Launch.
constexpr const char* kBuildList = R"({"scenes": [{"index": 0, "name": "MainMenu"}, {"index": 1, "name": "Level1"}]})";
// One marker object is enough for a test to see that the game has left the level for the menu,
// without any menu code running.
constexpr const char* kMenuStandIn = R"({"objects": [{"id": 1, "name": "MenuMarker"}]})";

// The level's own templates.
constexpr const char* kEnemyPrefab = R"({"root": {"id": 1, "name": "Enemy", "tag": "Enemy", "layer": "Characters",
  "components": [
    {"type": "CapsuleCollider", "fields": {"radius": 0.12, "height": 1.4, "center": [0, 0.7, 0]}},
    {"type": "Enemy", "fields": {"hitPoints": 100, "slowMotionChance": 0}},
    {"type": "CreateMyIconOnMap"},
    {"type": "Marker", "fields": {"icon": "EnemyDot"}}],
  "children": [
    {"id": 2, "name": "Head", "layer": "NPCs", "transform": {"position": [0, 1.62, 0]}, "components": [
      {"type": "SphereCollider", "fields": {"radius": 0.14}},
      {"type": "BodyPart", "fields": {"damageMultiplier": 3, "headShotSound": {"name": "HelmetHit", "length": 0.35}}}]},
    {"id": 3, "name": "Body", "layer": "NPCs", "transform": {"position": [0, 1.1, 0]}, "components": [
      {"type": "BoxCollider", "fields": {"size": [0.55, 0.76, 0.32]}},
      {"type": "BodyPart"}]}]}})";
// PopUps and WatchPopUps recognise a pop-up by its MessageChild and read the Text beside it
// without a check, so both components have to stay on the root object. The refs to 1 point back at
// this same root.
constexpr const char* kPopupPrefab = R"({"root": {"id": 1, "name": "Popup", "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [600, 80]}},
    {"type": "Text", "fields": {"fontSize": 40, "alignment": "MiddleCenter", "raycastTarget": false}},
    {"type": "Animation", "fields": {"clip": "Pop", "clips": [{"name": "Pop", "length": 0.5}], "playAutomatically": false}},
    {"type": "MessageChild", "fields": {"Anim": {"ref": 1}, "MessageText": {"ref": 1}}}]}})";
// Bare object for the MapCanvas field of the scene's MapManager.
constexpr const char* kMapIconPrefab = R"({"root": {"id": 1, "name": "MapIcon"}})";
// Both bombs in the scene name this as their ExplosionEffect, as "Level/Explosion".
constexpr const char* kExplosionPrefab = R"({"root": {"id": 1, "name": "Explosion"}})";

// Three levels; level index 1 is the one the fixture plays unless a test says otherwise.
constexpr const char* kLevelScene = R"JSON({"objects": [
  {"id": "floor", "prefab": "kit/Floor", "overrides": [{"component": "BoxCollider", "fields": {"size": [120, 1, 120]}}]},
  {"id": "player", "prefab": "kit/Player", "transform": {"position": [0, 0, -30]}},
  {"id": "start0", "name": "Start0", "transform": {"position": [0, 0, -10]}},
  {"id": "start1", "name": "Start1", "transform": {"position": [2, 0, -10], "rotation": [0, 90, 0]}},
  {"id": "start2", "name": "Start2", "transform": {"position": [4, 0, -10]}},
  {"id": "game", "name": "GameManager", "components": [{"type": "GameManager", "fields": {
    "Test": true, "TestLevel": 1,
    "PlayerObject": {"ref": "player"},
    "LevelsEnemy": [{"ref": "level0"}, {"ref": "level1"}, {"ref": "level2"}],
    "MenuPanels": [{"ref": "playPanel"}, {"ref": "pausePanel"}, {"ref": "completePanel"}, {"ref": "failedPanel"}],
    "AutoFireButton": {"ref": "autoFire", "component": "Toggle"},
    "FlagFiller": {"ref": "bar"},
    "MessagePanel": {"ref": "briefing"}, "MessageToDisplay": {"ref": "briefingText", "component": "Text"},
    "HintsPanel": {"ref": "hints"}, "HintsText": {"ref": "hintsText", "component": "Text"},
    "CompCash": {"ref": "compCash", "component": "Text"}, "PauseCash": {"ref": "pauseCash", "component": "Text"},
    "FailCash": {"ref": "failCash", "component": "Text"}}}]},
  {"id": "map", "name": "Map", "components": [{"type": "MapManager", "fields": {"MapCanvas": {"prefab": "Level/MapIcon"}}}]},
  {"id": "level0", "name": "Level0", "components": [{"type": "LevelManager", "fields": {
      "PlayerInitialPosition": {"ref": "start0", "component": "Transform"},
      "Flag": {"ref": "flag"}, "Bomb": {"ref": "bomb"}, "BombToPlant": {"ref": "plantZone"},
      "FlagToDefend": {"ref": "defendFlag"}, "AdditionalObjectToActivate": [{"ref": "nextFlag"}],
      "LevelDetails": "Briefing 0", "LevelHints": "Hints 0"}}],
   "children": [
     {"id": "enemy00", "prefab": "Level/Enemy", "name": "Enemy00", "transform": {"position": [-6, 0, 12]}},
     {"id": "enemy01", "prefab": "Level/Enemy", "name": "Enemy01", "transform": {"position": [-2, 0, 12]}}]},
  {"id": "level1", "name": "Level1", "components": [{"type": "LevelManager", "fields": {
      "PlayerInitialPosition": {"ref": "start1", "component": "Transform"},
      "Flag": {"ref": "flag"}, "Bomb": {"ref": "bomb"}, "BombToPlant": {"ref": "plantZone"},
      "FlagToDefend": {"ref": "defendFlag"}, "AdditionalObjectToActivate": [{"ref": "nextFlag"}],
      "LevelDetails": "Briefing 1", "LevelHints": "Hints 1"}}],
   "children": [
     {"id": "enemy10", "prefab": "Level/Enemy", "name": "Enemy10", "transform": {"position": [-6, 0, 15]}},
     {"id": "enemy11", "prefab": "Level/Enemy", "name": "Enemy11", "transform": {"position": [-2, 0, 15]}},
     {"id": "enemy12", "prefab": "Level/Enemy", "name": "Enemy12", "transform": {"position": [2, 0, 15]}}]},
  {"id": "level2", "name": "Level2", "components": [{"type": "LevelManager", "fields": {
      "PlayerInitialPosition": {"ref": "start2", "component": "Transform"},
      "Flag": {"ref": "flag"}, "Bomb": {"ref": "bomb"}, "BombToPlant": {"ref": "plantZone"},
      "FlagToDefend": {"ref": "defendFlag"}, "AdditionalObjectToActivate": [{"ref": "nextFlag"}],
      "LevelDetails": "Briefing 2", "LevelHints": "Hints 2"}}],
   "children": [
     {"id": "enemy20", "prefab": "Level/Enemy", "name": "Enemy20", "transform": {"position": [-6, 0, 18]}},
     {"id": "enemy21", "prefab": "Level/Enemy", "name": "Enemy21", "transform": {"position": [-2, 0, 18]}}]},

  {"id": "flag", "name": "FlagZone", "active": false, "transform": {"position": [20, 0, 0]}, "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [3, 3, 3], "center": [0, 1.5, 0]}},
    {"type": "FlagManager"}, {"type": "CaptureFlag"}]},
  {"id": "nextFlag", "name": "NextFlagZone", "active": false, "transform": {"position": [20, 0, 20]}, "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [3, 3, 3], "center": [0, 1.5, 0]}},
    {"type": "FlagManager"}]},
  {"id": "defendFlag", "name": "DefendFlag", "active": false, "transform": {"position": [0, 0, 5]}},
  {"id": "bomb", "name": "Bomb", "active": false, "transform": {"position": [-20, 0, 0]}, "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [3, 3, 3], "center": [0, 1.5, 0]}},
    {"type": "MeshRenderer", "fields": {"meshName": "Bomb"}},
    {"type": "FlagManager", "fields": {"isFlag": false, "isDisposingBomb": true, "Message": "Disposing Bomb"}},
    {"type": "BombManager", "fields": {"TimeToExplode": 60, "ExplosionEffect": {"prefab": "Level/Explosion"}}}]},
  {"id": "plantZone", "name": "PlantZone", "active": false, "transform": {"position": [0, 0, 30]}, "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [3, 3, 3], "center": [0, 1.5, 0]}},
    {"type": "FlagManager", "fields": {"isFlag": false, "isPlantingBomb": true, "willSit": true,
                                        "BombToActivate": {"ref": "plantedBomb"}, "Message": "Planting Bomb"}}],
   "children": [{"id": "plantMarker", "name": "BombMarker"}]},
  {"id": "plantedBomb", "name": "PlantedBomb", "active": false, "transform": {"position": [0, 0, 31]}, "components": [
    {"type": "MeshRenderer", "fields": {"meshName": "Bomb"}},
    {"type": "BombManager", "fields": {"TimeToExplode": 5, "isBeenPlantedByPlayer": true, "completeLevel": true,
                                        "ExplosionEffect": {"prefab": "Level/Explosion"}}}]},

  {"id": "canvas", "name": "Canvas", "components": [
    {"type": "Canvas", "fields": {"scaleMode": "ScaleWithScreenSize", "referenceResolution": [1920, 1080]}}],
   "children": [
    {"id": "hud", "name": "Hud", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
     "children": [
      {"id": "counters", "name": "Counters", "components": [
        {"type": "RectTransform"},
        {"type": "KillsScript", "fields": {"KillsText": {"ref": "kills", "component": "Text"},
                                           "HeadShots": {"ref": "headShots", "component": "Text"}}}]},
      {"id": "kills", "name": "Kills", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [-800, 480], "sizeDelta": [200, 50]}},
        {"type": "Text", "fields": {"raycastTarget": false}}]},
      {"id": "headShots", "name": "HeadShots", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [-800, 420], "sizeDelta": [200, 50]}},
        {"type": "Text", "fields": {"raycastTarget": false}}]},
      {"id": "clock", "name": "Clock", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, 480], "sizeDelta": [200, 50]}},
        {"type": "Text", "fields": {"raycastTarget": false}}, {"type": "LevelTimer"}]},
      {"id": "ammo", "name": "Ammo", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [800, -480], "sizeDelta": [200, 50]}},
        {"type": "Text", "fields": {"raycastTarget": false}}, {"type": "AmmoManager"}]},
      {"id": "health", "name": "Health", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [-800, -480], "sizeDelta": [300, 30]}},
        {"type": "Slider", "fields": {"minValue": 0, "maxValue": 200, "interactable": false}},
        {"type": "HealthManager"}]},
      {"id": "bombTimer", "name": "BombTimer", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, 420], "sizeDelta": [200, 50]}},
        {"type": "Text", "fields": {"raycastTarget": false}},
        {"type": "Timer", "fields": {"TimerText": {"ref": "bombTimer", "component": "Text"}}}]},
      {"id": "messages", "name": "Messages", "transform": {"position": [0, 200, 0]}, "components": [
        {"type": "RectTransform"}, {"type": "MessageManager", "fields": {"MessageChild": {"prefab": "Level/Popup"}}}]}]},

    {"id": "playPanel", "name": "Play", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
     "children": [
      {"id": "autoFire", "name": "AutoFire", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [800, 0], "sizeDelta": [120, 120]}},
        {"type": "Image"},
        {"type": "Toggle", "fields": {"isOn": true, "onValueChanged": [
          {"target": {"ref": "game"}, "component": "GameManager", "method": "AutoFireToggle"}]}}]},
      {"id": "pauseButton", "name": "Pause", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [800, 450], "sizeDelta": [120, 80]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "game"}, "component": "GameManager", "method": "Pause"}]}}]},
      {"id": "hintsButton", "name": "Hints", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [600, 450], "sizeDelta": [120, 80]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "game"}, "component": "GameManager", "method": "Hints"}]}}]}]},

    {"id": "pausePanel", "name": "Paused", "active": false, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
     "children": [
      {"id": "pauseCash", "name": "Cash", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"raycastTarget": false}}]},
      {"id": "resume", "name": "Resume", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, 100], "sizeDelta": [300, 80]}}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "game"}, "component": "GameManager", "method": "Resume"}]}}]},
      {"id": "pauseHome", "name": "Home", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, -100], "sizeDelta": [300, 80]}}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "game"}, "component": "GameManager", "method": "Home"}]}}]}]},

    {"id": "completePanel", "name": "Complete", "active": false, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
     "children": [
      {"id": "compCash", "name": "Cash", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"raycastTarget": false}}]},
      {"id": "next", "name": "Next", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, 100], "sizeDelta": [300, 80]}}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "game"}, "component": "GameManager", "method": "Next"}]}}]},
      {"id": "completeRestart", "name": "Restart", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, -100], "sizeDelta": [300, 80]}}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "game"}, "component": "GameManager", "method": "Restart"}]}}]},
      {"id": "doubleCoins", "name": "DoubleCoins", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, -300], "sizeDelta": [300, 80]}}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "game"}, "component": "GameManager", "method": "DoubleCoins"}]}}]}]},

    {"id": "failedPanel", "name": "Failed", "active": false, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
     "children": [
      {"id": "failCash", "name": "Cash", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"raycastTarget": false}}]},
      {"id": "failedRestart", "name": "Restart", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, 100], "sizeDelta": [300, 80]}}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "game"}, "component": "GameManager", "method": "Restart"}]}}]},
      {"id": "failedHome", "name": "Home", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [0, -100], "sizeDelta": [300, 80]}}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "game"}, "component": "GameManager", "method": "Home"}]}}]}]},

    {"id": "briefing", "name": "Briefing", "active": false, "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, 300], "sizeDelta": [900, 120]}}],
     "children": [{"id": "briefingText", "name": "Text", "components": [
      {"type": "RectTransform"}, {"type": "Text", "fields": {"raycastTarget": false}}]}]},
    {"id": "hints", "name": "HintsPanel", "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, -300], "sizeDelta": [900, 200]}}],
     "children": [
      {"id": "hintsText", "name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"raycastTarget": false}}]},
      {"id": "hintsClose", "name": "Close", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [400, 80], "sizeDelta": [80, 80]}}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "game"}, "component": "GameManager", "method": "Close"}]}}]}]},

    {"id": "bar", "name": "FlagFiller", "active": false, "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [0, -200], "sizeDelta": [600, 60]}},
      {"type": "FlagFiller", "fields": {"Filler": {"ref": "barFill", "component": "Image"},
        "Computer": {"ref": "barComputer"}, "Flag": {"ref": "barFlag"}, "MessageText": {"ref": "barCaption", "component": "Text"}}}],
     "children": [
      {"id": "barFill", "name": "Fill", "components": [{"type": "RectTransform"},
        {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Horizontal", "raycastTarget": false}}]},
      {"id": "barComputer", "name": "ComputerIcon", "active": false, "components": [{"type": "RectTransform"}]},
      {"id": "barFlag", "name": "FlagIcon", "active": false, "components": [{"type": "RectTransform"}]},
      {"id": "barCaption", "name": "Caption", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"raycastTarget": false}}]}]}
  ]}
]})JSON";

// Throws when the file cannot be opened, so an unreadable prefab stops the fixture at once instead
// of showing up later as an object that fails to load. An empty file gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

// Searches depth first, each object before its children, and returns the first match or null. It
// sees only what the scene text spells out: parts that come from a prefab, such as an enemy's
// Head, are not found. The pointer leads into the JSON arrays, so adding an element to an array
// that holds the object can leave it dangling.
nlohmann::json* FindObjectInFile(nlohmann::json& objects, std::string_view id) {
  for (auto& object : objects) {
    // The type is checked before the value is read, because reading a numeric id as a string would
    // throw.
    if (object.contains("id") && object["id"].is_string() && object["id"].get<std::string>() == id) return &object;
    if (object.contains("children"))
      if (nlohmann::json* found = FindObjectInFile(object["children"], id)) return found;
  }
  // Null leaves the choice to the caller; the editing methods turn it into an exception that names
  // the id.
  return nullptr;
}

}  // namespace

LevelWorld::LevelWorld()
    : scene_(nlohmann::json::parse(kLevelScene)), harness_(std::make_unique<engine::testing::Harness>()) {
  // This state and the hooks are global to the process, so whatever an earlier test left behind
  // has to go before this world starts.
  CrossSceneState::Reset();
  // Cleared before Install, not after: the other way round would wipe the hooks the game has just
  // set.
  kit::Hooks::Get() = kit::Hooks{};
  GameHooks::Install();

  engine::testing::Harness& h = *harness_;
  h.AddAsset("build.json", kBuildList);
  h.AddAsset("scenes/MainMenu.json", kMenuStandIn);
  // The scene takes its floor and player from the project's own kit prefabs, as "kit/Floor" and
  // "kit/Player". All files of that folder are registered, so the kit prefabs can refer to one
  // another.
  for (const auto& entry : std::filesystem::directory_iterator(SP_SOURCE_DIR "/assets/prefabs/kit"))
    h.AddAsset("prefabs/kit/" + entry.path().filename().string(), ReadFile(entry.path()));
  // These four paths answer the "Level/..." prefab names used in the scene text; renaming one
  // means changing both places.
  h.AddAsset("prefabs/Level/Enemy.json", kEnemyPrefab);
  h.AddAsset("prefabs/Level/Popup.json", kPopupPrefab);
  h.AddAsset("prefabs/Level/MapIcon.json", kMapIconPrefab);
  h.AddAsset("prefabs/Level/Explosion.json", kExplosionPrefab);
}

// The harness goes first, while the hooks and the cross-scene state are still in place for any
// object that uses them as it is torn down. Only then are both reset, so that nothing reaches the
// next test in the process.
LevelWorld::~LevelWorld() {
  harness_.reset();
  kit::Hooks::Get() = kit::Hooks{};
  CrossSceneState::Reset();
}

// Gives write access to the fields of the object's first component of that type, so a test can
// change the level before Launch. An unknown id or type throws. The reference points into the
// scene document: use it at once, and do not keep it across calls that add objects or components.
nlohmann::json& LevelWorld::Fields(std::string_view id, std::string_view type) {
  nlohmann::json* object = FindObjectInFile(scene_["objects"], id);
  if (object == nullptr) throw std::runtime_error("the level scene has no object " + std::string(id));
  for (auto& component : (*object)["components"])
    if (component["type"] == type) {
      // Some components are written without fields, such as the clock's LevelTimer. They get an
      // empty set here, so the caller can assign to it straight away.
      if (!component.contains("fields")) component["fields"] = nlohmann::json::object();
      return component["fields"];
    }
  // Objects placed from a prefab end up here too, such as "enemy10" or "player": their components
  // are listed in the prefab, not in the scene.
  throw std::runtime_error("the object " + std::string(id) + " has no " + std::string(type));
}

// Appends to the object's list; one without a "components" entry gets a new list, because pushing
// onto a JSON null turns it into an array. Nothing checks for a component of the same type already
// there.
void LevelWorld::AddComponentInFile(std::string_view id, nlohmann::json component) {
  nlohmann::json* object = FindObjectInFile(scene_["objects"], id);
  if (object == nullptr) throw std::runtime_error("the level scene has no object " + std::string(id));
  (*object)["components"].push_back(std::move(component));
}

// Decides whether the object is active when the level loads. The key is added if the object has
// none, and an unknown id throws. To change an object after Launch, use the one that Object
// returns.
void LevelWorld::SetActiveInFile(std::string_view id, bool active) {
  nlohmann::json* object = FindObjectInFile(scene_["objects"], id);
  if (object == nullptr) throw std::runtime_error("the level scene has no object " + std::string(id));
  (*object)["active"] = active;
}

// Adds a TutorialManager with all it refers to: ten elements, ten hands, a message panel and an
// enemy. With enemyInGroup, one inactive prefab enemy replaces the three of level 1, so it is the
// only enemy in that group. Without it, the group keeps its three, and the tutorial's enemy is a
// bare inactive object outside it. Call it once, before Launch, since a second call would repeat
// every id.
void LevelWorld::AddTutorial(bool enemyInGroup) {
  nlohmann::json elements = nlohmann::json::array(), hands = nlohmann::json::array();
  // This pointer is good only until something is added to the top-level objects, which may move
  // the canvas. That is why all the canvas children go in first.
  nlohmann::json* canvas = FindObjectInFile(scene_["objects"], "canvas");
  for (int i = 0; i < 10; ++i) {
    // The ids run from element0 to element9 and from hand0 to hand9, and the refs are added in the
    // same order, so index 3 of either list means element3 or hand3.
    std::string element = "element" + std::to_string(i), hand = "hand" + std::to_string(i);
    (*canvas)["children"].push_back({{"id", element}, {"name", "Element" + std::to_string(i)}});
    (*canvas)["children"].push_back({{"id", hand}, {"name", "Hand" + std::to_string(i)}});
    elements.push_back({{"ref", element}});
    hands.push_back({{"ref", hand}});
  }
  (*canvas)["children"].push_back(nlohmann::json::parse(R"({"id": "tutPanel", "name": "TutorialPanel", "active": false,
    "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [600, -400], "sizeDelta": [400, 200]}}],
    "children": [
      {"id": "tutText", "name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"raycastTarget": false}}]},
      {"id": "tutContinue", "name": "Continue", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [100, 60]}}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "tutor"}, "component": "TutorialManager", "method": "EnableCount"}]}}]}]})"));
  // Refers to the array itself, not to an object in it, so it stays good while objects are added
  // below.
  nlohmann::json& objects = scene_["objects"];
  if (enemyInGroup)
    (*FindObjectInFile(objects, "level1"))["children"] = nlohmann::json::parse(R"([{"id": "tutEnemy", "prefab": "Level/Enemy",
      "name": "TutorialEnemy", "active": false, "transform": {"position": [0, 0, 12]}}])");
  else
    objects.push_back({{"id", "tutEnemy"}, {"name", "TutorialEnemy"}, {"active", false}});
  // The JSON library reads a braced list of pairs that each start with a string as an object, and
  // other lists as an array. The extra braces around the component therefore keep "components" an
  // array with one entry. MainCamera goes by a path from the player, because the camera rig is
  // inside the player's prefab and has no id in the scene.
  objects.push_back({{"id", "tutor"}, {"name", "Tutorial"}, {"components", {{{"type", "TutorialManager"}, {"fields", {
      {"GamePlayElement", elements}, {"InstructionsHand", hands},
      {"MessagePanel", {{"ref", "tutPanel"}}}, {"MessageText", {{"ref", "tutText"}, {"component", "Text"}}},
      {"Player", {{"ref", "player"}, {"component", "Player"}}},
      {"MainCamera", {{"ref", "player"}, {"path", "Head/CameraRig"}, {"component", "Transform"}}},
      {"EnemyToActivate", {{"ref", "tutEnemy"}}}}}}}}});
  // Index 1 is also the scene's TestLevel, so the level that gets played is the one marked as the
  // tutorial.
  Level(1)["TutorialLevel"] = true;
}

// The scripted ads are installed before the ads manager is created, so the manager finds them from
// its first moment.
adnet::ScriptedAds& LevelWorld::InstallAds() {
  adnet::ScriptedAds& ads = adnet::ScriptedAds::Install(harness_->runtime());
  harness_->CreateObject("AdsManager").AddComponent<AdsManagerKAVO>();
  // Drops whatever the manager asked for while it was being created, so a test sees only the calls
  // that its own actions cause.
  ads.ClearCalls();
  return ads;
}

// Registers the scene as edited so far, then loads it; edits made to the JSON later do not reach
// the running level.
void LevelWorld::Launch() {
  harness_->AddAsset("scenes/Level1.json", scene_.dump());
  engine::SceneManager::LoadScene("Level1");
  harness_->Step();  // the load is applied at the end of this frame
  // On failure this returns from Launch only, not from the test, so the level's first frame is
  // skipped while the test body goes on. The message carries the loader's own error.
  ASSERT_EQ(harness_->runtime().activeScene().name(), "Level1") << harness_->sceneError();
  Step();  // the level's first frame: set-up, then the first evaluation
}

// Looks for pop-ups after every single frame, not once at the end, so one that comes and goes
// during a long run is still recorded. Frames run directly on the harness are not watched.
void LevelWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    harness_->Step();
    WatchPopUps();
  }
}

// Runs until the game clock has moved on by the given seconds; zero or less runs no frame.
void LevelWorld::RunFor(double seconds) {
  // The tiny slack keeps rounding in the summed frame times from costing an extra frame.
  double until = harness_->runtime().time().time + seconds - 1e-9;
  // Upper limit on the frames, so the loop also ends when the game clock is slowed or stands
  // still. With frames of 0.02 s, one second allows 52 frames, while a clock at normal speed gets
  // there in 50. At half speed the run ends at the limit, after about 0.52 s of game time.
  int frames = static_cast<int>(seconds / harness_->frameSeconds()) + 2;
  for (int i = 0; i < frames && harness_->runtime().time().time < until; ++i) Step();
}

// --- The scene -------------------------------------------------------------------------------------

engine::GameObject& LevelWorld::Object(std::string_view id) const {
  // Looks the object up by its id in the scene file, not by its name: "bar" is the object named
  // FlagFiller. Throwing here gives a clear message for a mistyped id, or for a call made while
  // the level is not loaded.
  engine::GameObject* object = harness_->FindObjectById(id);
  if (object == nullptr) throw std::runtime_error("no object " + std::string(id) + " in the loaded level");
  return *object;
}

// Like the accessors below, this looks the component up on every call. After a restart it gives
// the new level's object, whereas a reference kept from before the reload would still mean the old
// one.
GameManager& LevelWorld::mission() const { return *Object("game").GetComponent<GameManager>(); }

// The index is the number in the ids level0 to level2, which is also the level's place in the
// GameManager's LevelsEnemy list. Any other index throws in Object.
LevelManager& LevelWorld::level(int index) const {
  return *Object("level" + std::to_string(index)).GetComponent<LevelManager>();
}

// The timer shares its object with the Text it is shown in, so TextOf("clock") reads the displayed
// time.
LevelTimer& LevelWorld::clock() const { return *Object("clock").GetComponent<LevelTimer>(); }

// The bar is inactive in the scene file, so a test may be looking at a component whose object is
// not showing.
FlagFiller& LevelWorld::bar() const { return *Object("bar").GetComponent<FlagFiller>(); }

kit::Player& LevelWorld::player() const { return *Object("player").GetComponent<kit::Player>(); }

kit::Walker& LevelWorld::walker() const { return *Object("player").GetComponent<kit::Walker>(); }

// Returns the enemies directly under the level's group, in the order of the scene: Enemy10,
// Enemy11, Enemy12 for level 1. Children without an Enemy component are left out. An enemy is not
// checked for being alive, so a dead one counts for as long as it stays in the group.
std::vector<kit::Enemy*> LevelWorld::Enemies(int levelIndex) const {
  std::vector<kit::Enemy*> enemies;
  engine::Transform& group = Object("level" + std::to_string(levelIndex)).transform();
  for (size_t i = 0; i < group.childCount(); ++i)
    if (auto* enemy = group.GetChild(i).gameObject().GetComponent<kit::Enemy>()) enemies.push_back(enemy);
  return enemies;
}

// The reference is to the live text and changes when the game rewrites it; copy it to compare
// before and after. Throws if the object has no Text.
const std::string& LevelWorld::TextOf(std::string_view id) const {
  auto* text = Object(id).GetComponent<engine::Text>();
  if (text == nullptr) throw std::runtime_error("no Text on " + std::string(id));
  return text->text;
}

// Returns places in the GameManager's MenuPanels list, which the scene fills as 0 play, 1 pause, 2
// complete and 3 failed. A paused game with only its pause panel up gives {1}. Each panel's own
// flag is read, not the state of its parents.
std::vector<int> LevelWorld::ActivePanels() const {
  std::vector<int> active;
  const auto& panels = mission().MenuPanels;
  for (size_t i = 0; i < panels.size(); ++i)
    if (panels[i]->activeSelf()) active.push_back(static_cast<int>(i));
  return active;
}

// Texts of the pop-ups that exist right now, in child order; WatchPopUps keeps the history. They
// are looked for directly under the hud, next to the "messages" object and not below it.
std::vector<std::string> LevelWorld::PopUps() const {
  std::vector<std::string> texts;
  engine::Transform& hud = Object("hud").transform();
  for (size_t i = 0; i < hud.childCount(); ++i) {
    engine::GameObject& child = hud.GetChild(i).gameObject();
    // A destroyed pop-up can still be listed among the children for a moment and must not count as
    // showing.
    if (child.destroyed() || child.GetComponent<MessageChild>() == nullptr) continue;
    texts.push_back(child.GetComponent<engine::Text>()->text);
  }
  return texts;
}

// Counts the screen fades in the whole runtime, not just those under the canvas, so a test can
// tell whether one was started or started twice.
int LevelWorld::FadeCount() const {
  return static_cast<int>(harness_->runtime().FindObjectsOfType<kit::ScreenFade>().size());
}

// Adds the text of each pop-up to popUpsShown_ the first time it is seen. Pop-ups are told apart
// by object, not by text: the same message shown twice gives two entries, and one that stays for
// many frames gives one. A text that changes after the first sight is not recorded again.
void LevelWorld::WatchPopUps() {
  // Step also runs while no level is loaded, for instance after going to the menu, where Object
  // would throw.
  if (harness_->FindObjectById("hud") == nullptr) return;
  engine::Transform& hud = Object("hud").transform();
  for (size_t i = 0; i < hud.childCount(); ++i) {
    engine::GameObject& child = hud.GetChild(i).gameObject();
    if (child.GetComponent<MessageChild>() == nullptr) continue;
    auto isThis = [&](const auto& ref) { return ref.get() == &child; };
    if (std::any_of(seenPopUps_.begin(), seenPopUps_.end(), isThis)) continue;
    // Noted as seen together with its text below; without this entry the same pop-up would be
    // added again on every frame.
    seenPopUps_.emplace_back(child);
    popUpsShown_.push_back(child.GetComponent<engine::Text>()->text);
  }
}

// --- Acting -----------------------------------------------------------------------------------------

void LevelWorld::Teleport(glm::vec3 feet) {
  player().transform().SetPosition(feet);
  // Passes the new position to physics at once. Otherwise queries made before the next physics
  // update would still find the player at the old place.
  engine::Physics::SyncTransforms();
}

// The zones have their origin on the floor and a 3 m box centred 1.5 m above it, so feet placed on
// the origin are inside. This only moves the player: the zone has to be active, and the test has
// to run frames for it to react.
void LevelWorld::EnterZone(std::string_view id) { Teleport(Object(id).transform().position()); }

// Deals 1000 damage against the prefab's 100 hit points, so one call is enough. It goes straight
// to the enemy, past the body parts and their multipliers, and names no one as the source of the
// hit.
void LevelWorld::Kill(kit::Enemy& enemy) {
  // Five metres back along z, to agree with the hit direction of (0, 0, 1).
  glm::vec3 from = enemy.transform().position() + glm::vec3(0, 1, -5);
  enemy.Damage(1000, {0, 0, 1}, from, nullptr, false, false);
}

// Hits through the BodyPart on the prefab's Head child, with the player as the source, so the hit
// arrives as one on the head and not as plain damage. The child is looked up by name, so it has to
// keep the name "Head".
void LevelWorld::HeadShot(kit::Enemy& enemy) {
  kit::BodyPart& head = *enemy.transform().Find("Head")->gameObject().GetComponent<kit::BodyPart>();
  glm::vec3 from = head.transform().position() + glm::vec3(0, 0, -5);
  head.Hit(1000, {0, 0, 1}, from, &player().gameObject(), true, false);
}

// The first headShots enemies die by a head shot and the rest by plain damage: KillAll(1, 2)
// shoots Enemy10 and Enemy11 in the head and kills Enemy12 plainly. A number above the group's
// size makes them all head shots. Everything happens within one frame, so run frames afterwards to
// let the level notice.
void LevelWorld::KillAll(int levelIndex, int headShots) {
  // Enemies returns a list of its own, so a kill that changes the group's children does not
  // disturb the loop.
  for (kit::Enemy* enemy : Enemies(levelIndex)) {
    if (headShots > 0) {
      HeadShot(*enemy);
      --headShots;
    } else {
      Kill(*enemy);
    }
  }
}

// Takes the path below the canvas, such as "Play/Pause". A press that does not arrive marks the
// test as failed but lets it go on.
void LevelWorld::Press(std::string_view canvasPath) {
  std::string path = "Canvas/" + std::string(canvasPath);
  EXPECT_TRUE(harness_->PressButton(path)) << "the press on " << path << " did not reach an interactable button";
  // The harness does the pressing without going through Step, so pop-ups caused by the press are
  // collected here.
  WatchPopUps();
}

// The same for a toggle, such as "Play/AutoFire", which the scene starts switched on. The check is
// that the press arrived, not which state the toggle ended in.
void LevelWorld::Flip(std::string_view canvasPath) {
  std::string path = "Canvas/" + std::string(canvasPath);
  EXPECT_TRUE(harness_->FlipToggle(path)) << "the press on " << path << " did not reach an interactable toggle";
  WatchPopUps();
}

// For buttons that take the game out of the level, such as Home. All checks come before the click,
// because the button and its scene may be gone afterwards; for the same reason no pop-ups are
// collected at the end.
void LevelWorld::PressAndLeave(std::string_view canvasPath) {
  std::string path = "Canvas/" + std::string(canvasPath);
  engine::GameObject* object = harness_->FindObject(path);
  ASSERT_NE(object, nullptr) << path;
  auto* button = object->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr) << path;
  // Worked out once, so the point that is checked is exactly the point that is clicked.
  glm::vec2 centre = harness_->ScreenCenterOf(path);
  // Asks the event system what a press at this point would hit. A panel lying over the button, or
  // a button that is not showing, fails here with a message of its own.
  EXPECT_EQ(harness_->runtime().GetSystem<engine::EventSystem>().PressTargetAt(centre), button)
      << "the press on " << path << " would not reach its button";
  harness_->ClickAt(centre);
}

// Picks out the log lines that report an exception, from the harness's whole log and not just
// since Launch. Such an exception does not fail a test by itself, so a test has to check that this
// list is empty. The match is on the exact words "exception in ", so it depends on how the log
// phrases them.
std::vector<std::string> LevelWorld::Faults() const {
  std::vector<std::string> faults;
  for (const std::string& line : harness_->logLines())
    if (line.find("exception in ") != std::string::npos) faults.push_back(line);
  return faults;
}

}  // namespace game::leveltest
