// The menu shell on the shipped menu scene: the start-up on a fresh store and with
// deleteAll, the moves between panels, the volume settings, the store links, quitting
// and the loading of a level behind the loading panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/media/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneLoadSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/state/SavedKeys.h"

namespace game::menutest {
namespace {

using engine::Prefs;
using Panels = std::vector<int>;

// Drives the real menu scene through button presses and commands and checks what comes out: the
// active panels, the store, the audio sources, the opened pages and the running scene. Changes to
// the scene text or the build list come before Launch, which reads them; presses come after it,
// because they need a live menu. The loading tests let game time run through the three seconds
// before a load. One of them adds a probe component that gathers the loading frames in a static
// list, which can still be read once the menu is gone.
class MainMenuShellTest : public MenuFixture {};

TEST_F(MainMenuShellTest, FreshInstallOpensOnHomeWithStartValues) {
  Launch();
  EXPECT_EQ(ActivePanels(), Panels{MainMenuManager::kHomePanel});
  EXPECT_EQ(TextAt("TopBar/TotalCash"), "0");
  EXPECT_EQ(Prefs::GetInt(SavedKeys::MissionCompleted), 1);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(SavedKeys::Sound), 0.5f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(SavedKeys::Music), 0.5f);
  MainMenuManager& m = menu();
  EXPECT_FLOAT_EQ(m.SoundSlider->value(), 0.5f);
  EXPECT_FLOAT_EQ(m.MusicSlider->value(), 0.5f);
  EXPECT_FLOAT_EQ(m.SoundAS->volume(), 0.5f);
  EXPECT_FLOAT_EQ(m.MusicAS->volume(), 0.5f);
  EXPECT_EQ(MainMenuManager::Instance.get(), &m);
  EXPECT_EQ(engine::Application::sleepTimeout(), engine::Application::NeverSleep);
  EXPECT_EQ(Prefs::GetInt(SavedKeys::Gun(0)), 1);
  // The message part runs only when the check fails, so front() is never asked of an empty list.
  EXPECT_TRUE(Faults().empty()) << Faults().front();

  // The coin display follows the store every frame.
  Prefs::SetInt(SavedKeys::TotalCash, 1234);
  // The store write alone changes no text; the label picks the new amount up during this frame.
  harness().Step();
  EXPECT_EQ(TextAt("TopBar/TotalCash"), "1234");
}

TEST_F(MainMenuShellTest, DeleteAllResetsTheWholeSavedStateOnEveryStart) {
  // Must come before the first fillStore, so that the values go into the file that the relaunch
  // opens again.
  UseSqliteStore();
  auto fillStore = [] {
    Prefs::SetInt(SavedKeys::TotalCash, 5000);
    Prefs::SetInt(SavedKeys::MissionCompleted, 7);
    Prefs::SetInt(SavedKeys::Gun(3), 1);
    Prefs::SetFloat(SavedKeys::Sound, 0.2f);
    Prefs::SetFloat(SavedKeys::Music, 0.9f);
    Prefs::SetInt(SavedKeys::DailyReward, 2);
    Prefs::SetInt(SavedKeys::Multiplier, 3);
    Prefs::SetInt(SavedKeys::LastPlayTime, 100);
    Prefs::SetInt(SavedKeys::Reward1000, 1);
    Prefs::SetInt(SavedKeys::DoubleCoins, 1);
  };
  std::string scene = ShippedMenuScene();
  size_t flag = scene.find("\"deleteAll\": false");
  ASSERT_NE(flag, std::string::npos);
  // 18 is the length of the text found above: 11 for the quoted key, 2 for the colon and space, 5
  // for "false". The changed scene stays in the fixture's member, so Relaunch loads it as well.
  menuScene = scene.replace(flag, 18, "\"deleteAll\": true");

  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start" : "start after a relaunch");
    // Filled again before the second start, because the first one has already wiped the values.
    // Without this the second round would pass even if deleteAll worked only once.
    fillStore();
    if (start == 0) Launch(); else Relaunch();
    EXPECT_EQ(TextAt("TopBar/TotalCash"), "0");
    EXPECT_EQ(Prefs::GetInt(SavedKeys::MissionCompleted), 1);
    // Follows from the mission count going back from 7 to 1: with 7 kept, mission 2 would be open.
    EXPECT_EQ(TextAt("Missions/MissionList/Viewport/Content/Mission02/Label"), "LOCKED");
    EXPECT_EQ(Prefs::GetInt(SavedKeys::Gun(0)), 1);
    // The key itself must be gone, which a read of 0 would not prove.
    EXPECT_FALSE(Prefs::HasKey(SavedKeys::Gun(3)));
    EXPECT_FLOAT_EQ(menu().SoundAS->volume(), 0.5f);
    EXPECT_FLOAT_EQ(menu().MusicAS->volume(), 0.5f);
    EXPECT_EQ(Prefs::GetInt(SavedKeys::Multiplier), 1);
    EXPECT_EQ(TextAt("DailyRewardPanel/Window/Day1/Amount"), "100");
    EXPECT_FALSE(Prefs::HasKey(SavedKeys::Reward1000));
    EXPECT_FALSE(Prefs::HasKey(SavedKeys::DoubleCoins));
    EXPECT_FALSE(Prefs::HasKey(SavedKeys::LastPlayTime)) << "the next claim counts as the first ever";
  }
}

// Each row presses one button (or sends one command) and reads the active panels.
struct Move {
  const char* press;  // a path under the canvas, or a command sent to MenuButtonClick
  Panels after;
};

// The rows form one walk: each starts on the panel the row before it left, so a row can't be moved
// or removed alone. The numbers are panel indices, 0 for home, 1 settings, 2 guns, 3 missions, 4
// loading and 5 quit.
TEST_F(MainMenuShellTest, BackAndNoLeadFromEveryPanelWhereThePlayerExpects) {
  Launch();
  const Move moves[] = {
      {"Home/Exit", {5}},           // Back from home asks whether to quit
      {"Quit/No", {0}},
      {"Home/Exit", {5}},
      {"BackClick", {0}},           // Back from the quit panel, too
      {"Home/Settings", {1}},       // the secondary panel replaces home
      {"Settings/Back", {0}},
      {"Home/Play", {3}},
      {"Missions/Back", {0}},
      {"Home/Guns", {2}},
      {"Guns/Back", {3}},           // guns lead back to the missions
      {"Missions/PlayBtn", {2}},
      {"Guns/PlayBtn", {4}},        // the loading panel
      {"BackClick", {4}},           // Back does nothing while a level loads
      {"No", {0, 4}},               // "No" only switches the quit panel off and home on
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.press);
    // A slash marks a path to a real button. A bare word such as "BackClick" goes straight to the
    // menu, which also allows "No" to be sent while the quit panel is closed.
    if (std::string(move.press).find('/') != std::string::npos) {
      Press(move.press);
    } else {
      menu().MenuButtonClick(move.press);
    }
    EXPECT_EQ(ActivePanels(), move.after);
  }
  // The quit panel was opened twice in the walk and answered with "No" or Back, neither of which
  // may end the game.
  EXPECT_FALSE(engine::Application::isQuitRequested());
}

TEST_F(MainMenuShellTest, YesQuitsAndUnknownCommandsDoNothing) {
  Launch();
  // Near misses of real commands: "Back" lacks the "Click" of "BackClick", and "Yes " has a
  // trailing space. Commands must match exactly, so the menu stays on home.
  for (const char* command : {"", "start", "Back", "Yes "}) menu().MenuButtonClick(command);
  EXPECT_EQ(ActivePanels(), Panels{0});
  EXPECT_FALSE(engine::Application::isQuitRequested());
  Press("Home/Exit");
  Press("Quit/Yes");
  EXPECT_TRUE(engine::Application::isQuitRequested());
}

TEST_F(MainMenuShellTest, AfterALevelsNextTheMenuOpensOnMissionsForTheRestOfTheRun) {
  Launch();
  Press("Home/Play");
  Press("Missions/PlayBtn");
  Press("Guns/PlayBtn");
  // Long enough to pass the three seconds before the load starts and then the load of the
  // one-object level.
  harness().Run(3.5);
  ASSERT_EQ(harness().runtime().activeScene().name(), "Tutorial");

  // The flag is static, so it outlives the scene change and is there when the next menu starts. It
  // has to be set before that menu loads.
  MainMenuManager::IsNext = true;  // the level's Next
  LoadScene("MainMenu");
  // LoadScene steps only past the change of scene; the new menu's components start in this further
  // frame, and the start picks the panel.
  harness().Step();
  EXPECT_EQ(ActivePanels(), Panels{MainMenuManager::kMissionPanel});
  LoadScene("Level1");
  // The flag was set once, before the first return, and still decides the panel on this second
  // one.
  LoadScene("MainMenu");  // a later Home
  harness().Step();
  EXPECT_EQ(ActivePanels(), Panels{MainMenuManager::kMissionPanel});
}

TEST_F(MainMenuShellTest, VolumeSlidersSaveAndSetTheirSourcesAndComeBackOnTheNextStart) {
  Launch();
  Press("Home/Settings");
  ASSERT_TRUE(harness().MoveSlider("Canvas/Settings/SoundSlider", 0.25f));
  ASSERT_TRUE(harness().MoveSlider("Canvas/Settings/MusicSlider", 0.8f));
  // The slider drives both the stored value and the audio source at once; no save button or panel
  // change is needed.
  EXPECT_NEAR(Prefs::GetFloat(SavedKeys::Sound), 0.25f, 1e-4f);
  EXPECT_NEAR(Prefs::GetFloat(SavedKeys::Music), 0.8f, 1e-4f);
  EXPECT_NEAR(menu().SoundAS->volume(), 0.25f, 1e-4f);
  EXPECT_NEAR(menu().MusicAS->volume(), 0.8f, 1e-4f);

  LoadScene("MainMenu");
  harness().Step();
  // menu() looks the component up again, so this is the slider of the newly loaded scene. Its 0.25
  // can only have come through the store, as a fresh start gives 0.5.
  EXPECT_NEAR(menu().SoundSlider->value(), 0.25f, 1e-4f);
  EXPECT_NEAR(menu().MusicAS->volume(), 0.8f, 1e-4f);
}

TEST_F(MainMenuShellTest, StoreLinksOpenTheMakersAndTheGamesPagesFromTheSettings) {
  Launch();
  Press("Home/MoreGames");
  Press("Home/RateUs");
  EXPECT_EQ(harness().runtime().application().openedUrls,
            (std::vector<std::string>{"https://play.google.com/store/apps/developer?id=Strikepoint+Studio",
                                      "https://play.google.com/store/apps/details?id=com.strikepoint.game"}));

  // A setting can only fill the host and the query value.
  menu().StoreHost = "evil.example/phish?x=";
  // The slash and question mark make this no host name, so the command opens nothing and writes a
  // log line instead.
  menu().MenuButtonClick("MoreGames");
  menu().StoreHost = "play.google.com";
  // Each of the three marks would end or split the query value if sent as it is. Encoded, &
  // becomes %26, = becomes %3D and # becomes %23, so the account stays one value.
  menu().StoreAccount = "A&B=C#D";
  menu().MenuButtonClick("MoreGames");
  // Two pages from the buttons and one from the last command; the refused host added none.
  EXPECT_EQ(harness().runtime().application().openedUrls.size(), 3u);
  EXPECT_EQ(harness().runtime().application().openedUrls.back(),
            "https://play.google.com/store/apps/developer?id=A%26B%3DC%23D");
  EXPECT_TRUE(harness().LogContains("is no host name"));
}

// --- Loading -------------------------------------------------------------------------------------

struct LoadingFrame {
  std::string text;
  float bar;
  float circle;
  double time;
};

// Reads the loading panel after each frame's routines, up to the frame the level replaces the menu.
class LoadingProbe : public engine::Component {
 public:
  // Static because the probe is destroyed with the menu, while the test reads the frames
  // afterwards. It also outlives the test, so a test clears it before use.
  static inline std::vector<LoadingFrame> frames;
  void LateUpdate() override {
    MainMenuManager& m = *MainMenuManager::Instance;
    // Frames before the load starts are left out, so the first entry marks the moment the load
    // began.
    if (m.gameObject().runtime().GetSystem<engine::SceneLoadSystem>().loading())
      frames.push_back({m.LoadingText->text, m.LoadingBar->fillAmount(), m.LoadingCircle->fillAmount(),
                        engine::Time::time()});
  }
};

TEST_F(MainMenuShellTest, PlayShowsTheLoadingPanelAndStartsTheLoadThreeSecondsLater) {
  Launch();
  // Read now, since the menu and its award list are gone when the level is running.
  const int firstAward = menu().MissionAward[0];
  LoadingProbe::frames.clear();
  // Placed on the menu's own object, so the probe goes away with it and does not look for a menu
  // that no longer exists.
  menu().gameObject().AddComponent<LoadingProbe>();
  // One object per frame, so every step of the progress gets a frame of its own for the probe to
  // see. With larger slices "50%" could be skipped.
  harness().runtime().GetSystem<engine::SceneLoadSystem>().SetAsyncSliceSize(1);
  // A level of three objects: the build step shows 40%, 50% and 60%.
  harness().AddAsset("scenes/Tutorial.json", R"({"objects": [{"id": 1, "name": "A"}, {"id": 2, "name": "B"},
                                                               {"id": 3, "name": "C"}]})");
  Press("Home/Play");
  Press("Missions/PlayBtn");
  Press("Guns/PlayBtn");
  double pressed = engine::Time::time();
  EXPECT_EQ(ActivePanels(), Panels{MainMenuManager::kLoadingPanel});

  harness().Run(5);
  EXPECT_EQ(harness().runtime().activeScene().name(), "Tutorial");
  EXPECT_EQ(harness().runtime().activeScene().buildIndex(), 3);
  const std::vector<LoadingFrame>& frames = LoadingProbe::frames;
  ASSERT_GE(frames.size(), 3u);
  EXPECT_NEAR(frames.front().time - pressed, 3.0, 0.03) << "1 s to the timed call, 2 s in the routine";
  EXPECT_EQ(frames.front().text, "00%");
  // Returns a copy of the first frame with that text. If there is none, it records the failure and
  // returns an empty frame, so the checks below fail too but still have something to read.
  auto seen = [&frames](const std::string& text) {
    for (const LoadingFrame& frame : frames)
      if (frame.text == text) return frame;
    ADD_FAILURE() << "the loading text never read " << text;
    return LoadingFrame{};
  };
  LoadingFrame half = seen("50%");
  EXPECT_FLOAT_EQ(half.bar, 0.5f);
  EXPECT_FLOAT_EQ(half.circle, 0.5f);
  LoadingFrame nearlyDone = seen("90%");
  // The text shows the plain progress, while the bar and circle are already full at 0.9.
  EXPECT_FLOAT_EQ(nearlyDone.bar, 1);
  EXPECT_FLOAT_EQ(nearlyDone.circle, 1);
  // The choice outlives the menu.
  EXPECT_EQ(MainMenuManager::CurrentMission, 1);
  // Missions count from 1 and the award list from 0, so mission 1 takes entry 0.
  EXPECT_EQ(MainMenuManager::AwardMissionSpec, firstAward);
}

TEST_F(MainMenuShellTest, LoadingTextAndIndicatorsFollowTheProgress) {
  Launch();
  struct Case {
    float progress;
    const char* text;
    float bar;
    float circle;
  };
  // The indicators follow the progress unscaled below 0.9 and jump to full from there: 0.89 gives
  // 0.89, not 0.89 / 0.9 = 0.99. The last row goes back to 0 to show that a full bar does not
  // stick.
  const Case cases[] = {{0.04f, "04%", 0.04f, 0.04f}, {0.5f, "50%", 0.5f, 0.5f}, {0.89f, "89%", 0.89f, 0.89f},
                        {0.9f, "90%", 1, 1},         {0.0f, "00%", 0, 0}};
  MainMenuManager& m = menu();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    m.ShowLoadingProgress(c.progress);
    EXPECT_EQ(m.LoadingText->text, c.text);
    EXPECT_FLOAT_EQ(m.LoadingBar->fillAmount(), c.bar);
    EXPECT_FLOAT_EQ(m.LoadingCircle->fillAmount(), c.circle);
  }
}

TEST_F(MainMenuShellTest, ALoadThatIsRefusedAtOnceLeavesTheIndicatorsAndReturnsToTheMissions) {
  // Set before Launch. The level files are still registered, but loading goes by this list, where
  // index 3 is absent.
  buildList = R"({"scenes": [{"index": 0, "name": "MainMenu"}]})";  // no level scene exists yet
  Launch();
  MainMenuManager& m = menu();
  // A mark the progress display can't produce: even a progress of 0 would overwrite it with "00%".
  m.LoadingText->text = "--";
  Press("Home/Play");
  Press("Missions/PlayBtn");
  Press("Guns/PlayBtn");
  // Just past the three seconds, when the load is asked for and refused.
  harness().Run(3.2);
  EXPECT_EQ(harness().runtime().activeScene().name(), "MainMenu");
  EXPECT_EQ(m.LoadingText->text, "--") << "done at the first check: the display is left as it was";
  EXPECT_FLOAT_EQ(m.LoadingBar->fillAmount(), 0);
  EXPECT_EQ(ActivePanels(), Panels{MainMenuManager::kMissionPanel});
  EXPECT_TRUE(m.MessageBox->activeSelf());
  EXPECT_TRUE(harness().LogContains("the build list has no scene with build index 3"));
}

}  // namespace
}  // namespace game::menutest
