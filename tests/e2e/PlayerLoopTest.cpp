// The loop a player walks, played as QA scripts by `strikepoint --headless --script`
// against the shipped assets: a fresh install, the first missions won by the autoplay
// bot from the menu (each ending with Next on the mission panel, the next mission open
// and the award paid), the gun shop spending those coins on a gun the next level hands
// the player, and the daily reward's first claim.
//
// The scripts are tests/e2e/loop/*.qa with ${NAME} placeholders. Awards, prices, amounts
// and the paths of the level's panels and the player's weapons are read here from the
// scene files, so a change of content changes the figures, not the scripts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "e2e/RunProgram.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The game played: this build's, or another build of it named by SP_GAME (the browser
// build's program for node, say).
const std::string kGame = [] {
  const char* other = std::getenv("SP_GAME");
  return other != nullptr && other[0] != '\0' ? std::string(other) : std::string(SP_BINARY_DIR "/strikepoint");
}();
const fs::path kAssets = SP_SOURCE_DIR "/assets";
const fs::path kScripts = SP_SOURCE_DIR "/tests/e2e/loop";
// The run's random source, which the enemies draw on: fixed, so the loop plays the same
// game every time.
constexpr unsigned kLoopSeed = 1;

json ReadJson(const fs::path& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  return json::parse(file);
}

// A scene file laid out as the game loads it: every object's path from a scene root,
// prefab copies expanded from assets/prefabs (their objects keyed "copy id/prefab id").
class SceneFile {
 public:
  struct Object {
    std::string path;
    const json* node = nullptr;  // the object in the scene or prefab file
    std::string scope;           // the key prefix its references resolve in
  };

  explicit SceneFile(const std::string& name) : scene_(ReadJson(kAssets / "scenes" / (name + ".json"))) {
    for (const json& object : scene_.at("objects")) Add(object, "", "");
  }

  /// The first object, in file order, with a component of this type.
  const Object& With(const std::string& type) const {
    for (const Object& object : order_)
      if (Component(object, type) != nullptr) return object;
    throw std::runtime_error("no object has a " + type);
  }
  /// The component's fields as the file writes them (empty when it sets none).
  static json Fields(const Object& object, const std::string& type) {
    const json* component = Component(object, type);
    return component != nullptr ? component->value("fields", json::object()) : json::object();
  }
  /// The object a reference field ({"ref": id}) names, in the scope of the object holding it.
  const Object& Referenced(const Object& from, const json& reference) const {
    std::string key = from.scope + Key(reference.at("ref"));
    auto found = byKey_.find(key);
    if (found == byKey_.end()) throw std::runtime_error("nothing has the id " + key);
    return order_[found->second];
  }
  /// Every object at or below a path.
  std::vector<const Object*> Below(const std::string& path) const {
    std::vector<const Object*> found;
    for (const Object& object : order_)
      if (object.path == path || object.path.starts_with(path + "/")) found.push_back(&object);
    return found;
  }
  static const json* Component(const Object& object, const std::string& type) {
    auto components = object.node->find("components");
    if (components == object.node->end()) return nullptr;
    for (const json& component : *components)
      if (component.value("type", "") == type) return &component;
    return nullptr;
  }

 private:
  static std::string Key(const json& id) { return id.is_string() ? id.get<std::string>() : id.dump(); }

  void Add(const json& object, const std::string& parentPath, const std::string& scope) {
    if (object.contains("prefab")) {
      // A copy: the prefab's root under the copy's name, then the copy's own children.
      auto& prefab = prefabs_[object["prefab"].get<std::string>()];
      if (prefab.is_null()) prefab = ReadJson(kAssets / "prefabs" / (object["prefab"].get<std::string>() + ".json"));
      const json& root = prefab.at("root");
      std::string name = object.value("name", root.value("name", std::string()));
      std::string copyScope = scope + Key(object.value("id", json("?"))) + "/";
      Place(root, parentPath, name, copyScope, scope + Key(object.value("id", json("?"))));
      if (auto children = object.find("children"); children != object.end())
        for (const json& child : *children) Add(child, Join(parentPath, name), scope);
      return;
    }
    std::string name = object.value("name", std::string());
    Place(object, parentPath, name, scope, object.contains("id") ? scope + Key(object["id"]) : "");
  }

  // An object with its own name; its children follow in the same scope.
  void Place(const json& object, const std::string& parentPath, const std::string& name, const std::string& scope,
             const std::string& key) {
    std::string path = Join(parentPath, name);
    if (!key.empty()) byKey_[key] = order_.size();
    if (object.contains("id")) byKey_[scope + Key(object["id"])] = order_.size();
    order_.push_back({path, &object, scope});
    // By reference into the file: the objects keep pointers to their nodes.
    if (auto children = object.find("children"); children != object.end())
      for (const json& child : *children) Add(child, path, scope);
  }
  static std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
  }

  json scene_;
  std::map<std::string, json> prefabs_;
  std::vector<Object> order_;  // by index: the prefab map keeps its files, so nodes stay put
  std::map<std::string, size_t> byKey_;
};

std::string TwoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

/// A script of tests/e2e/loop with its placeholders filled in; an unfilled one is an error.
std::string Script(const std::string& name, const std::map<std::string, std::string>& values) {
  std::ifstream file(kScripts / name);
  if (!file) throw std::runtime_error("cannot read " + (kScripts / name).string());
  std::stringstream text;
  text << file.rdbuf();
  std::string script = text.str();
  for (size_t at = script.find("${"); at != std::string::npos; at = script.find("${", at)) {
    size_t end = script.find('}', at);
    std::string key = script.substr(at + 2, end - at - 2);
    auto value = values.find(key);
    if (value == values.end()) throw std::runtime_error(name + " needs a value for ${" + key + "}");
    script.replace(at, end - at + 1, value->second);
    at += value->second.size();
  }
  return script + "\n";
}

// What a level scene shows when a mission ends, and where the player's weapons are.
struct LevelScene {
  std::string name;
  std::string completePanel;
  std::string completeCash;
  std::string nextButton;
  std::string weapons;
  std::vector<std::string> weaponNames;

  explicit LevelScene(const std::string& sceneName) : name(sceneName) {
    SceneFile scene(sceneName);
    const SceneFile::Object& controller = scene.With("GameManager");
    json fields = SceneFile::Fields(controller, "GameManager");
    const SceneFile::Object& panel = scene.Referenced(controller, fields.at("MenuPanels").at(2));
    completePanel = panel.path;
    completeCash = scene.Referenced(controller, fields.at("CompCash")).path;
    // The button of the complete panel that calls the controller's Next.
    for (const SceneFile::Object* object : scene.Below(completePanel)) {
      json onClick = SceneFile::Fields(*object, "Button").value("onClick", json::array());
      if (std::any_of(onClick.begin(), onClick.end(), [](const json& call) { return call.value("method", "") == "Next"; }))
        nextButton = object->path;
    }
    if (nextButton.empty()) throw std::runtime_error(sceneName + ": the complete panel has no Next button");
    const SceneFile::Object& set = scene.With("WeaponSet");
    weapons = set.path;
    json setFields = SceneFile::Fields(set, "WeaponSet");
    for (const json& weapon : setFields.at("weapons")) {
      std::string path = scene.Referenced(set, weapon).path;
      weaponNames.push_back(path.substr(path.rfind('/') + 1));
    }
  }
};

// The menu's figures and the build list's scenes.
struct Content {
  std::vector<int> awards;
  std::vector<int> gunPrices;
  json daily;
  std::map<int, std::string> sceneAt;

  Content() {
    SceneFile menu("MainMenu");
    awards = SceneFile::Fields(menu.With("MainMenuManager"), "MainMenuManager").at("MissionAward").get<std::vector<int>>();
    gunPrices = SceneFile::Fields(menu.With("GunSelection"), "GunSelection").at("GunPrices").get<std::vector<int>>();
    daily = SceneFile::Fields(menu.With("RewardSystem"), "RewardSystem");
    json build = ReadJson(kAssets / "build.json");
    for (const json& entry : build.at("scenes")) sceneAt[entry.at("index").get<int>()] = entry.at("name").get<std::string>();
  }
  /// The scene a mission opens in, as the menu chooses it.
  std::string SceneOf(int mission) const {
    int index = mission == 1 ? 3 : mission <= 9 ? 1 : 2;
    auto found = sceneAt.find(index);
    if (found == sceneAt.end()) throw std::runtime_error("the build list has no scene " + std::to_string(index));
    return found->second;
  }
};

class PlayerLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("sp-loop-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  /// Plays the script on a fresh install (an empty data folder) and expects it to pass.
  void PlayFresh(const std::string& script, double timeoutSeconds, unsigned seed = 5489) {
    std::string path = (folder_ / "loop.qa").string();
    std::ofstream(path) << script;
    testsupport::ProgramResult run = testsupport::RunProgram({kGame, "--headless", "--seed", std::to_string(seed), "--script", path,
                                                              "--data-dir", (folder_ / "data").string(), "--assets", kAssets.string()},
                                                             {}, timeoutSeconds);
    EXPECT_FALSE(run.timedOut) << run.out.substr(run.out.size() > 4000 ? run.out.size() - 4000 : 0);
    EXPECT_EQ(run.exitCode, 0) << run.out.substr(run.out.size() > 6000 ? run.out.size() - 6000 : 0) << run.err;
    EXPECT_TRUE(run.out.ends_with("\nOK\n"));
    output_ = run.out;
  }

  fs::path folder_;
  std::string output_;
};

TEST_F(PlayerLoopTest, TheDailyRewardsFirstClaimPaysItsAmountOnce) {
  Content content;
  std::string cash = std::to_string(content.daily.at("DailyCash").get<int>());
  PlayFresh(Script("daily_reward.qa", {{"dailyCash", cash},
                                        {"day1", cash},
                                        {"claimed", content.daily.at("Claimed").get<std::string>()},
                                        {"notReady", content.daily.at("NotReady").get<std::string>()}}),
            60);
}

// Fresh install, the tutorial and mission 2 won from the menu (and as many more as the
// cheapest gun takes), then the gun bought with the awards and carried into the next level.
TEST_F(PlayerLoopTest, AFreshInstallWinsMissionsBuysAGunWithTheAwardsAndTakesItIntoTheNextLevel) {
  Content content;
  ASSERT_GE(content.awards.size(), 3u);
  // The cheapest gun that must be bought, and a dearer one the coins cannot reach yet.
  int gun = -1;
  for (int g = 1; g < static_cast<int>(content.gunPrices.size()); ++g)
    if (gun < 0 || content.gunPrices[g] < content.gunPrices[gun]) gun = g;
  ASSERT_GT(gun, 0) << "the shop sells no gun";

  std::string script = Script("fresh_install.qa", {});
  int cash = 0;
  int mission = 1;
  std::map<std::string, LevelScene> levels;
  auto level = [&levels](const std::string& name) -> const LevelScene& {
    return levels.try_emplace(name, name).first->second;
  };
  // Missions 1 and 2 at least: the loop's "Next" onto mission 3; then on while the gun is dear.
  for (; mission <= 2 || cash < content.gunPrices[gun]; ++mission) {
    ASSERT_LT(mission, static_cast<int>(content.awards.size())) << "the awards never reach the cheapest gun";
    cash += content.awards[mission - 1];
    const LevelScene& scene = level(content.SceneOf(mission));
    script += Script("win_mission.qa", {{"mission", std::to_string(mission)},
                                        {"mission00", TwoDigits(mission)},
                                        {"next", std::to_string(mission + 1)},
                                        {"next00", TwoDigits(mission + 1)},
                                        {"award", std::to_string(content.awards[mission - 1])},
                                        {"cash", std::to_string(cash)},
                                        {"scene", scene.name},
                                        {"seed", "1"},
                                        {"completePanel", scene.completePanel},
                                        {"completeCash", scene.completeCash},
                                        {"nextButton", scene.nextButton}});
  }
  int dear = static_cast<int>(std::max_element(content.gunPrices.begin(), content.gunPrices.end()) - content.gunPrices.begin());
  ASSERT_GT(content.gunPrices[dear], cash) << "every gun is affordable: the refusal cannot be shown";
  const LevelScene& next = level(content.SceneOf(mission));
  ASSERT_GT(next.weaponNames.size(), static_cast<size_t>(gun + 2));
  script += Script("gun_shop.qa", {{"cash", std::to_string(cash)},
                                   {"gun", std::to_string(gun)},
                                   {"gunNumber", std::to_string(gun + 1)},
                                   {"price", std::to_string(content.gunPrices[gun])},
                                   {"cashAfter", std::to_string(cash - content.gunPrices[gun])},
                                   {"dearGun", std::to_string(dear)},
                                   {"dearPrice", std::to_string(content.gunPrices[dear])},
                                   {"scene", next.name},
                                   {"weapons", next.weapons},
                                   {"weaponIndex", std::to_string(gun + 2)},
                                   {"weaponName", next.weaponNames[gun + 2]}});
  PlayFresh(script, 600, kLoopSeed);
  // The bot's result line for each mission played.
  for (int m = 1; m < mission; ++m)
    EXPECT_NE(output_.find("result: mission " + std::to_string(m) + ", Mission Completed"), std::string::npos) << m;
}

}  // namespace
