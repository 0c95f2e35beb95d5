/*
 * Builds, runs and takes down a complete game for a menu test. Start makes the harness with
 * prefabs, scripted adverts and the store; Launch then registers the scenes and loads the menu;
 * the remaining methods find, press and read objects in it. The store folder is the one thing that
 * carries over a relaunch: while it is set, each new harness opens the same database. Lookups that
 * return a reference throw when nothing is found, which ends the test with a clear message.
 */
#include "MenuFixture.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/PrefStore.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/menu/ScrollRectExtensions.h"
#include "game/settings/GameSettings.h"
#include "game/state/CrossSceneState.h"

namespace game::menutest {

namespace {

// A level scene stand-in: enough for the menu to load it by build index.
std::string StandInLevel(std::string_view name) {
  // StandInLevel("Level1") gives a scene with a single object named "Level1Marker".
  return R"({"objects": [{"id": 1, "name": ")" + std::string(name) + R"(Marker"}]})";
}

}  // namespace

MenuFixture::MenuFixture() {
  // The statics belong to the process, so what an earlier test left has to go before the game
  // starts.
  CrossSceneState::Reset();
  Start();
}

MenuFixture::~MenuFixture() {
  // The harness goes first, because its runtime has the database in the store folder open. The
  // statics are cleared last, when no component is left to use them.
  harness_.reset();
  if (!storeDir_.empty()) std::filesystem::remove_all(storeDir_);
  CrossSceneState::Reset();
}

const std::string& MenuFixture::ShippedMenuScene() {
  // Read from disk once per process and then shared. A failed read throws, and the next call tries
  // again.
  static const std::string text = [] {
    std::ifstream file(SP_SOURCE_DIR "/assets/scenes/MainMenu.json");
    if (!file) throw std::runtime_error("cannot read assets/scenes/MainMenu.json");
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
  }();
  return text;
}

void MenuFixture::Start() {
  // An assignment builds the new harness before it destroys the old one, which is why Relaunch
  // empties the pointer first.
  harness_ = std::make_unique<engine::testing::Harness>();
  // The prefabs the menu copies (its settings screen), as shipped.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SP_SOURCE_DIR "/assets/prefabs/menu")) {
    std::ifstream file(entry.path());
    std::stringstream text;
    text << file.rdbuf();
    // Only the file name is kept, not the subfolder, so prefab names must be unique in the whole
    // tree.
    harness_->AddAsset("prefabs/menu/" + entry.path().filename().string(), text.str());
  }
  // A plain pointer tied to this harness; every Start sets it anew.
  ads_ = &adnet::ScriptedAds::Install(harness_->runtime());
  // Empty in the constructor's call, so a test begins on the harness's own store. After
  // UseSqliteStore, a relaunch finds the folder set and opens the same file.
  if (!storeDir_.empty()) {
    harness_->runtime().SetPrefs(engine::OpenSqlitePrefStore((storeDir_ / "prefs.db").string(),
                                                            harness_->runtime().logger()));
  }
}

// Call it before writing to the store: values written earlier stay in the store this one replaces.
// The random number keeps test runs in parallel out of each other's folders.
void MenuFixture::UseSqliteStore() {
  std::random_device seed;
  storeDir_ = std::filesystem::temp_directory_path() / ("sp-menu-test-" + std::to_string(seed()));
  std::filesystem::create_directories(storeDir_);
  harness_->runtime().SetPrefs(
      engine::OpenSqlitePrefStore((storeDir_ / "prefs.db").string(), harness_->runtime().logger()));
}

void MenuFixture::Launch() {
  // The settings live beside the store, as the game keeps them in its data folder.
  if (!storeDir_.empty()) GameSettings::Store().Load((storeDir_ / "settings.json").string());
  // Registered at each launch, so a test's changes to the two texts count from the next one on.
  harness_->AddAsset("build.json", buildList);
  harness_->AddAsset("scenes/MainMenu.json", menuScene);
  for (const char* level : {"Level1", "Level2", "Tutorial"})
    harness_->AddAsset(std::string("scenes/") + level + ".json", StandInLevel(level));
  LoadScene("MainMenu");
  // On failure this leaves only Launch, not the calling test, which then goes on with whatever
  // scene is there.
  ASSERT_EQ(harness_->runtime().activeScene().name(), "MainMenu") << harness_->sceneError();
  harness_->Step();  // the start phase: every component of the menu starts
}

void MenuFixture::Relaunch() {
  ASSERT_FALSE(storeDir_.empty()) << "a relaunch keeps only what a SQLite store kept";
  // The same order as a real exit and start: close the game and its database, forget the statics,
  // open the store again, load the menu.
  harness_.reset();
  CrossSceneState::Reset();
  Start();
  Launch();
}

void MenuFixture::LoadScene(std::string_view name) {
  engine::SceneManager::LoadScene(name);
  // Only the scene change is done after this frame. Callers that need started components take one
  // more step.
  harness_->Step();
}

MainMenuManager& MenuFixture::menu() {
  // Searched on every call, since a scene load replaces the component.
  MainMenuManager* found = harness_->runtime().FindObjectOfType<MainMenuManager>();
  if (found == nullptr) throw std::runtime_error("no MainMenuManager in the scene");
  return *found;
}

GunSelection& MenuFixture::shop() {
  GunSelection* found = harness_->runtime().FindObjectOfType<GunSelection>();
  if (found == nullptr) throw std::runtime_error("no GunSelection in the scene");
  return *found;
}

RewardSystem& MenuFixture::reward() {
  RewardSystem* found = harness_->runtime().FindObjectOfType<RewardSystem>();
  if (found == nullptr) throw std::runtime_error("no RewardSystem in the scene");
  return *found;
}

void MenuFixture::Press(std::string_view canvasPath) {
  std::string path = "Canvas/" + std::string(canvasPath);
  // A missed press is recorded but does not stop the test.
  EXPECT_TRUE(harness_->PressButton(path)) << "the press on " << path << " did not reach an interactable button";
}

void MenuFixture::PressMission(int mission) {
  char name[16];
  std::snprintf(name, sizeof name, "Mission%02d", mission);
  std::string path = std::string("Missions/MissionList/Viewport/Content/") + name;
  engine::ScrollRect& list = *menu().scrollRect;
  ASSERT_TRUE(list.gameObject().activeInHierarchy()) << "open the mission panel before pressing a mission";
  // As a finger would scroll it: the button's centre in the middle of the list.
  auto& button = engine::RectTransform::Of(Object(path));
  glm::vec2 snap = ScrollRectExtensions::GetSnapToPositionToBringChildIntoView(list, button);
  engine::RectTransform& content = *list.content;
  // The snap position is a local position, while scrolling sets the anchored one, so only the
  // difference is added. With the content at -200 and a snap of -500, the anchored x moves by
  // -300. The y stays as it is.
  content.anchoredPosition.x += snap.x - content.transform().localPosition().x;
  Press(path);
}

engine::GameObject& MenuFixture::Object(std::string_view canvasPath) {
  std::string path = "Canvas/" + std::string(canvasPath);
  engine::GameObject* object = harness_->FindObject(path);
  // Inactive objects are found too, so tests can check that something is hidden.
  if (object == nullptr) throw std::runtime_error("no object at " + path);
  return *object;
}

const std::string& MenuFixture::TextAt(std::string_view canvasPath) {
  auto* text = Object(canvasPath).GetComponent<engine::Text>();
  if (text == nullptr) throw std::runtime_error("no Text at " + std::string(canvasPath));
  // A reference to the live text: it changes with the label and must not be kept across a scene
  // load.
  return text->text;
}

std::vector<int> MenuFixture::ActivePanels() {
  std::vector<int> active;
  // The position in this list is the panel number, the same one that constants such as kHomePanel
  // stand for.
  const auto& panels = menu().MenuPanels;
  for (size_t i = 0; i < panels.size(); ++i)
    if (panels[i]->activeSelf()) active.push_back(static_cast<int>(i));
  return active;
}

std::vector<std::string> MenuFixture::ActiveChildren(std::string_view canvasPath) {
  std::vector<std::string> names;
  engine::Transform& parent = Object(canvasPath).transform();
  for (size_t i = 0; i < parent.childCount(); ++i)
    if (parent.GetChild(i).gameObject().activeSelf()) names.push_back(parent.GetChild(i).gameObject().name());
  return names;
}

std::vector<std::string> MenuFixture::Faults() const {
  std::vector<std::string> faults;
  // Goes by the wording of the log line. The log is the current harness's, so faults from before a
  // relaunch are not included.
  for (const std::string& line : harness_->logLines())
    if (line.find("exception in ") != std::string::npos) faults.push_back(line);
  return faults;
}

}  // namespace game::menutest
