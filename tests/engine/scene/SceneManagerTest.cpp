// Loading build-list scenes through SceneManager: at the end of the frame or over
// frames with real progress, refusals, what survives a load and what does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SceneTestTypes.h"
#include "engine/scene/SceneLoadSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"

namespace engine::scenetest {
namespace {

// Leaves timed calls and a waiting routine behind, and counts in a static field.
class SceneTicker : public Component {
 public:
  static inline std::vector<std::string> log;
  static inline int started = 0;  // a static of the game: kept across loads
  std::string label = "ticker";

  void Start() override {
    ++started;
    Invoke("Tick", 0.5f);
    StartRoutine(Waiter());
  }
  void Tick() { log.push_back(label + ".Tick"); }
  Routine Waiter() {
    co_await WaitForSeconds{0.5f};
    log.push_back(label + ".Waited");
  }
};
SP_REGISTER_COMPONENT(SceneTicker) {
  type.Field("label", &SceneTicker::label);
  type.Method("Tick", &SceneTicker::Tick);
}

// The menu's way of loading: start an asynchronous load and poll it once per frame.
class SceneLoadingScreen : public Component {
 public:
  static inline std::vector<float> seen;
  static inline AsyncOperation operation;
  int sceneToLoad = 1;

  void Start() override { StartRoutine(LoadLevel()); }
  Routine LoadLevel() {
    operation = SceneManager::LoadSceneAsync(sceneToLoad);
    while (!operation.isDone()) {
      seen.push_back(operation.progress());
      co_await NextFrame{};
    }
  }
};
SP_REGISTER_COMPONENT(SceneLoadingScreen) { type.Field("sceneToLoad", &SceneLoadingScreen::sceneToLoad); }

// A level of n objects, each with a probe that refers to the one before it.
std::string Level(int n) {
  std::string objects;
  for (int i = 0; i < n; ++i) {
    if (i > 0) objects += ",";
    objects += R"({"id": )" + std::to_string(i) + R"(, "name": "L)" + std::to_string(i) +
               R"(", "components": [{"type": "SceneProbe", "fields": {"label": "level", "target": {"ref": )" +
               std::to_string(i > 0 ? i - 1 : 0) + "}}}]}";
  }
  return R"({"objects": [)" + objects + "]}";
}

// n roots with two children each, the second child with a child of its own.
std::string Forest(int n) {
  std::string objects;
  for (int i = 0; i < n; ++i) {
    auto id = [i](int k) { return std::to_string(i * 10 + k); };
    if (i > 0) objects += ",";
    objects += R"({"id": )" + id(0) + R"(, "name": "Tree", "children": [{"id": )" + id(1) + R"(, "name": "A"},
               {"id": )" + id(2) + R"(, "name": "B", "children": [{"id": )" + id(3) + R"(, "name": "C"}]}]})";
  }
  return R"({"objects": [)" + objects + "]}";
}

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StepLog().clear();
    SceneTicker::log.clear();
    SceneLoadingScreen::seen.clear();
    harness.AddAsset("build.json", R"({"scenes": [{"index": 0, "name": "Menu"}, {"index": 1, "name": "Level"},
                                                   {"index": 2, "name": "Broken"}, {"index": 3, "name": "Missing"}]})");
    harness.AddAsset("scenes/Menu.json", R"({"objects": [
        {"id": 1, "name": "Ticker", "components": [{"type": "SceneTicker", "fields": {"label": "menu"}},
                                                   {"type": "SceneProbe", "fields": {"label": "menu"}}]}]})");
    harness.AddAsset("scenes/Level.json", Level(450));
    harness.AddAsset("scenes/Broken.json", R"({"objects": [{"id": 1, "name": "A"}, {"id": 1, "name": "B"}]})");
    loader().SetAsyncSliceSize(100);
  }

  SceneLoadSystem& loader() { return harness.runtime().GetSystem<SceneLoadSystem>(); }
  const std::string& sceneName() { return harness.runtime().activeScene().name(); }

  testing::Harness harness;
};

TEST_F(SceneManagerTest, LoadsByNameOrIndexAtTheEndOfTheFrameAndWakesBeforeStart) {
  harness.CreateObject("Old");
  SceneManager::LoadScene("Menu");
  EXPECT_EQ(sceneName(), "Untitled");  // nothing happens before the frame ends
  harness.Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
  EXPECT_EQ(harness.FindObject("Old"), nullptr);
  EXPECT_EQ(StepLog(), (std::vector<std::string>{"menu.Awake", "menu.OnEnable"}));
  harness.Step();
  EXPECT_EQ(StepLog().back(), "menu.Start");
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 4);

  SceneManager::LoadScene(1);
  harness.Step();
  EXPECT_EQ(sceneName(), "Level");
  EXPECT_NE(harness.FindObject("L449"), nullptr);
  EXPECT_EQ(harness.FindObjectById(449)->GetComponent<SceneProbe>()->target.get(), harness.FindObjectById(448));
}

TEST_F(SceneManagerTest, RefusesWhatTheBuildListLacksOrCannotLoadAndKeepsTheScene) {
  SceneManager::LoadScene("Menu");
  harness.Step(2);
  const size_t objects = harness.runtime().objectCount();
  harness.ClearLog();

  SceneManager::LoadScene(9);
  SceneManager::LoadScene("Nowhere");
  EXPECT_TRUE(harness.LogContains("cannot load scene with build index 9: the build list has no scene with build index 9; "
                                  "it holds 0 Menu, 1 Level, 2 Broken, 3 Missing"));
  EXPECT_TRUE(harness.LogContains("cannot load scene \"Nowhere\": the build list has no scene \"Nowhere\""));
  AsyncOperation refused = SceneManager::LoadSceneAsync(9);
  EXPECT_TRUE(refused.isDone());
  EXPECT_TRUE(refused.failed());

  AsyncOperation missing = SceneManager::LoadSceneAsync(3);
  harness.Step();
  EXPECT_TRUE(missing.failed());
  EXPECT_EQ(missing.error(), "scenes/Missing.json: no such file");

  AsyncOperation broken = SceneManager::LoadSceneAsync("Broken");
  harness.Step(5);
  EXPECT_TRUE(broken.isDone());
  EXPECT_TRUE(broken.failed());
  EXPECT_EQ(broken.error(), "scenes/Broken.json: /objects/1/id: expected an id unique in the file; 1 is also the id of /objects/0");
  EXPECT_TRUE(harness.LogContains("cannot load scene Broken: scenes/Broken.json: /objects/1/id"));

  EXPECT_EQ(sceneName(), "Menu");
  EXPECT_NE(harness.FindObject("Ticker"), nullptr);
  EXPECT_EQ(harness.runtime().objectCount(), objects);
}

// Tools load a build-list scene between frames and get the reason when they cannot.
TEST_F(SceneManagerTest, ALoadAtOnceTakesTheBuildListsSceneOrSaysWhyNot) {
  std::string error;
  ASSERT_TRUE(loader().LoadNow(SceneLoadSystem::SceneId(std::string("Menu")), error)) << error;
  EXPECT_EQ(sceneName(), "Menu");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
  EXPECT_EQ(StepLog(), (std::vector<std::string>{"menu.Awake", "menu.OnEnable"}));  // awake before any frame

  struct Refusal {
    SceneLoadSystem::SceneId scene;
    const char* error;
  };
  for (const Refusal& refusal : {Refusal{9, "the build list has no scene with build index 9; it holds 0 Menu, 1 Level, 2 Broken, 3 Missing"},
                                 Refusal{3, "cannot read scene Missing: scenes/Missing.json: no such file"},
                                 Refusal{std::string("Broken"), "cannot load scene scenes/Broken.json: /objects/1/id: expected an id "
                                                                "unique in the file; 1 is also the id of /objects/0"}}) {
    EXPECT_FALSE(loader().LoadNow(refusal.scene, error));
    EXPECT_EQ(error, refusal.error);
    EXPECT_EQ(sceneName(), "Menu");
  }
}

TEST_F(SceneManagerTest, AnAsynchronousLoadReportsRisingProgressOverFrames) {
  harness.LoadSceneFromString(R"({"objects": [{"id": 1, "name": "Loading", "components": [
      {"type": "SceneLoadingScreen", "fields": {"sceneToLoad": 1}}]}]})", "Menu");
  int frames = 0;
  while (!SceneLoadingScreen::operation.isDone() && frames < 100) {
    harness.Step();
    ++frames;
    if (!SceneLoadingScreen::operation.isDone()) {
      // The old scene runs on while the new one is built aside.
      EXPECT_EQ(sceneName(), "Menu");
      EXPECT_NE(harness.FindObject("Loading"), nullptr);
      EXPECT_EQ(harness.FindObject("L0"), nullptr);
    }
  }
  // Read and parse, five slices of objects, five of fields, then the switch.
  EXPECT_EQ(frames, 12);
  const std::vector<float>& seen = SceneLoadingScreen::seen;
  ASSERT_GE(seen.size(), 10u);
  EXPECT_EQ(seen.front(), 0.0f);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << "at poll " << i;
  EXPECT_NEAR(seen.back(), 0.9f, 1e-5f);
  EXPECT_EQ(SceneLoadingScreen::operation.progress(), 1.0f);
  EXPECT_FALSE(SceneLoadingScreen::operation.failed());
  EXPECT_EQ(sceneName(), "Level");
  EXPECT_EQ(harness.FindObject("Loading"), nullptr);
  EXPECT_EQ(StepLog().size(), 900u);  // every level probe awake and enabled, none started
  harness.Step();
  EXPECT_EQ(StepLog().size(), 1350u);
}

TEST_F(SceneManagerTest, StaticsAndKeptObjectsSurviveWhileTheOldScenesTimedCallsAndRoutinesDoNot) {
  SceneTicker::started = 0;
  GameObject& keeper = harness.CreateObject("Keeper");
  auto* kept = keeper.AddComponent<SceneTicker>();
  kept->label = "kept";
  SceneManager::DontDestroyOnLoad(keeper);

  SceneManager::LoadScene("Menu");
  harness.Step(2);  // loaded, then started: menu's ticker has a timed call and a routine waiting
  ASSERT_EQ(SceneTicker::started, 2);
  SceneManager::LoadScene("Level");
  harness.Step();
  ASSERT_EQ(sceneName(), "Level");
  harness.Run(2.0);

  EXPECT_EQ(SceneTicker::log, (std::vector<std::string>{"kept.Tick", "kept.Waited"}));
  EXPECT_EQ(SceneTicker::started, 2);
  EXPECT_EQ(harness.FindObject("Keeper"), &keeper);
  EXPECT_EQ(keeper.scene(), &harness.runtime().keptScene());
}

TEST_F(SceneManagerTest, ALaterRequestReplacesALoadInProgress) {
  AsyncOperation level = SceneManager::LoadSceneAsync(1);
  harness.Step(3);  // part of the level is built aside
  SceneManager::LoadScene("Menu");
  EXPECT_TRUE(level.isDone());
  EXPECT_TRUE(level.failed());
  EXPECT_EQ(level.error(), "replaced by a later load of Menu");
  harness.Step();
  EXPECT_EQ(sceneName(), "Menu");
  // The menu's one object with its transform is all that exists: nothing of the level remains.
  EXPECT_EQ(harness.runtime().objectCount(), 1u);
}

TEST(SceneManagerShutdownTest, ARuntimeEndingMidLoadFreesWhatWasBuilt) {
  auto harness = std::make_unique<testing::Harness>();
  harness->AddAsset("build.json", R"({"scenes": [{"index": 0, "name": "Level"}]})");
  harness->AddAsset("scenes/Level.json", Forest(100));
  harness->runtime().GetSystem<SceneLoadSystem>().SetAsyncSliceSize(50);
  AsyncOperation load = SceneManager::LoadSceneAsync(0);
  harness->Step(5);
  ASSERT_FALSE(load.isDone()) << load.error();
  EXPECT_GT(harness->runtime().objectCount(), 150u);  // unattached trees, mid-build
  harness.reset();  // must neither leak nor touch freed objects (the sanitizer build checks)
}

TEST(SceneManagerBuildListTest, AFaultyBuildListRefusesEveryLoadWithItsMessage) {
  testing::Harness harness;
  harness.AddAsset("build.json", R"({"scenes": [{"index": 0, "name": "../Menu"}]})");
  SceneManager::LoadScene(0);
  EXPECT_TRUE(harness.LogContains(
      "cannot load scene with build index 0: the build list cannot be read: build.json: /scenes/0/name: expected a scene name"));
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
}

}  // namespace
}  // namespace engine::scenetest
