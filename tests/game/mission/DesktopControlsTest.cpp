// A level of the shipped game played at a desktop, started as the front end starts it
// (the menu, then the mission): the touch controls wait for a touch, a click on the view
// takes the mouse without firing, every panel that wants the pointer lets the mouse go and
// gives it back, Escape and Start pause and resume, Enter presses a panel's main button,
// and the prompts name the controls of the device used last.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/ShippedGame.h"
#include "game/menu/MissionLaunch.h"
#include "game/mission/DesktopControls.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelManager.h"
#include "game/settings/ControlNames.h"
#include "game/settings/GameSettings.h"
#include "game/tutorial/TutorialManager.h"
#include "kit/Battlefield.h"
#include "kit/ControlBindings.h"
#include "kit/Player.h"
#include "kit/PlayerInput.h"

namespace game {
namespace {

using engine::InputDevice;
using engine::KeyCode;
using engine::PadButton;

constexpr int kTutorial = 1;
constexpr int kKillMission = 2;

class DesktopControlsTest : public ::testing::Test {
 protected:
  // As the front end makes it: before any canvas, so it reads the keys before the UI's navigation.
  DesktopControlsTest() : controls_(&harness_.runtime().GetSystem<DesktopControls>()) {}

  void Play(int mission) {
    std::string error;
    ASSERT_TRUE(LaunchMission(harness_.runtime(), mission, harness_.frameSeconds(), error)) << error;
    harness_.Step(2);
  }
  GameManager& mission() { return *GameManager::Instance; }
  kit::PlayerInput& playerInput() { return kit::Battlefield::Of().player()->input(); }
  engine::GameObject& Object(const std::string& path) {
    engine::GameObject* found = harness_.FindObject("Canvas/" + path);
    if (found == nullptr) throw std::runtime_error("no object Canvas/" + path);
    return *found;
  }
  bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }
  const std::string& TextOf(const std::string& path) { return Object(path).GetComponent<engine::Text>()->text; }
  bool Taken() { return controls_->mouseTaken(); }

  /// A click with the mouse at a point of the view (right of the centre, where a look pad would lie).
  void ClickOnTheView() {
    harness_.input().MoveMouse({1500, 500});
    harness_.input().MouseDown(0);
    harness_.Step();
    harness_.input().MouseUp(0);
    harness_.Step();
  }
  void Tap(KeyCode key) {
    harness_.input().Tap(key);
    harness_.Step();
  }
  void PadPress(PadButton button) {
    harness_.input().ControllerButton(static_cast<int>(button), true);
    harness_.Step();
    harness_.input().ControllerButton(static_cast<int>(button), false);
    harness_.Step();
  }

  engine::testing::Harness harness_;
  testsupport::ShippedGame game_{harness_};
  DesktopControls* controls_;
};

TEST_F(DesktopControlsTest, TheTouchControlsWaitForTheFirstTouchAndAClickTakesTheMouseWithoutAShot) {
  Play(kKillMission);
  EXPECT_FALSE(Shown("Play/TouchControls"));
  EXPECT_FALSE(Taken());

  harness_.input().MoveMouse({1500, 500});
  harness_.input().MouseDown(0);
  harness_.Step();
  EXPECT_TRUE(Taken()) << "the click on the view took the mouse";
  EXPECT_FALSE(playerInput().fire || playerInput().fireHold) << "and fired nothing";
  harness_.Step();
  EXPECT_FALSE(playerInput().fireHold) << "not while it is held either";
  harness_.input().MouseUp(0);
  harness_.Step();

  // Taken, a click fires, also where the pause button is: hidden widgets take nothing.
  harness_.input().MouseDown(0);
  harness_.Step();
  EXPECT_TRUE(playerInput().fire);
  harness_.input().MouseUp(0);
  harness_.Step();
  EXPECT_FALSE(harness_.ClickAt(harness_.ScreenCenterOf("Canvas/Play/Pause")));
  EXPECT_TRUE(Shown("Play")) << "the pause button was not pressed";

  harness_.input().TouchDown(0, {300, 300});
  harness_.Step();
  harness_.input().TouchUp(0, {300, 300});
  harness_.Step();
  EXPECT_TRUE(Shown("Play/TouchControls")) << "a finger brings them";
  EXPECT_EQ(harness_.runtime().GetSystem<engine::InputSystem>().lastDevice(), InputDevice::Touch);
}

TEST_F(DesktopControlsTest, TheSettingShowsTheTouchControlsWithoutATouch) {
  GameSettings::Store().Set(GameSettings::TouchControls, true);
  Play(kKillMission);
  EXPECT_TRUE(Shown("Play/TouchControls"));
}

TEST_F(DesktopControlsTest, EachPanelLetsTheMouseGoAndTheMouseIsTakenAgainAfterIt) {
  Play(kKillMission);
  struct Case {
    const char* panel;
    std::function<void()> open, close;
  };
  Case cases[] = {
      {"pause (Escape)", [&] { Tap(KeyCode::Escape); }, [&] { Tap(KeyCode::Escape); }},
      {"pause (its button)", [&] { mission().Pause(); }, [&] { ASSERT_TRUE(harness_.PressButton("Canvas/Paused/Window/Resume")); }},
      {"briefing", [&] { mission().ShowMessage(""); }, [&] { ASSERT_TRUE(harness_.PressButton("Canvas/Play/Briefing/Ok")); }},
      {"hints", [&] { mission().Hints(); }, [&] { ASSERT_TRUE(harness_.PressButton("Canvas/Play/HintsPanel/Close")); }},
      {"advert", [&] { controls_->advertShowing = true; }, [&] { controls_->advertShowing = false; }},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.panel);
    ClickOnTheView();
    ASSERT_TRUE(Taken());
    c.open();
    harness_.Step();
    EXPECT_FALSE(Taken()) << "the panel has the pointer";
    EXPECT_TRUE(harness_.runtime().GetSystem<engine::InputSystem>().cursorVisible());
    c.close();
    harness_.Step();
    EXPECT_TRUE(Taken()) << "play resumed";
  }

  // The window lost the mouse (its focus, a browser's pointer lock): the level pauses.
  ClickOnTheView();
  controls_->MouseLost();
  EXPECT_FALSE(Taken());
  EXPECT_TRUE(Shown("Paused"));
  Tap(KeyCode::Escape);
  EXPECT_TRUE(Taken());
  controls_->MouseLost();
  controls_->MouseLost();
  Tap(KeyCode::Escape);
  EXPECT_TRUE(Shown("Play")) << "one pause for one loss";

  // A result panel keeps it: play does not resume.
  mission().GameOver();
  harness_.Step();
  EXPECT_FALSE(Taken()) << "a result panel has the pointer";
  EXPECT_FALSE(Shown("Play"));
}

TEST_F(DesktopControlsTest, EscapeAndStartPauseAndResumeAndLeaveTheSettingsScreenToItself) {
  Play(kKillMission);
  Tap(KeyCode::Escape);
  EXPECT_TRUE(Shown("Paused"));
  EXPECT_EQ(harness_.runtime().time().timeScale, 0);
  Tap(KeyCode::Escape);
  EXPECT_TRUE(Shown("Play"));
  EXPECT_FALSE(Shown("Paused"));
  EXPECT_EQ(harness_.runtime().time().timeScale, 1);

  PadPress(PadButton::Start);
  EXPECT_TRUE(Shown("Paused"));
  PadPress(PadButton::Start);
  EXPECT_TRUE(Shown("Play"));

  // Over the pause panel, Escape is the settings screen's: it closes, the game stays paused.
  Tap(KeyCode::Escape);
  ASSERT_TRUE(harness_.PressButton("Canvas/Paused/Window/Settings"));
  ASSERT_TRUE(Shown("Settings"));
  Tap(KeyCode::Escape);
  EXPECT_FALSE(Shown("Settings"));
  EXPECT_TRUE(Shown("Paused"));
  Tap(KeyCode::Escape);
  EXPECT_TRUE(Shown("Play"));

  // A result panel is no pause: Escape leaves it up.
  mission().GameOver();
  harness_.Step();
  Tap(KeyCode::Escape);
  EXPECT_TRUE(Shown("Failed"));
  EXPECT_FALSE(Shown("Paused"));
}

TEST_F(DesktopControlsTest, EnterOrSpacePressesThePanelsMainButton) {
  Play(kTutorial);
  TutorialManager& tutorial = *harness_.runtime().FindObjectOfType<TutorialManager>();
  ASSERT_TRUE(Shown("Play/TutorialPanel"));
  EXPECT_FALSE(Taken()) << "the welcome message has the pointer from the start";
  Tap(KeyCode::Return);
  EXPECT_TRUE(tutorial.StartTime) << "CONTINUE was pressed";
  EXPECT_FALSE(Shown("Play/TutorialPanel")) << "and put the message away";

  mission().Pause();
  harness_.Step();
  Tap(KeyCode::Space);
  EXPECT_TRUE(Shown("Play")) << "RESUME";
  mission().GameOver();
  harness_.Step();
  Tap(KeyCode::KeypadEnter);
  EXPECT_EQ(harness_.runtime().activeScene().name(), "Tutorial") << "RESTART";
  EXPECT_EQ(harness_.runtime().time().timeScale, 1);
}

TEST_F(DesktopControlsTest, TheTutorialAndTheHintsNameTheControlsOfTheLastDevice) {
  Play(kTutorial);
  TutorialManager& tutorial = *harness_.runtime().FindObjectOfType<TutorialManager>();
  const std::string prompt = "Play/TutorialPanel/Control";
  EXPECT_EQ(TextOf(prompt), "LOOK AROUND: MOVE THE MOUSE");
  PadPress(PadButton::Y);  // A would press CONTINUE
  EXPECT_EQ(TextOf(prompt), "LOOK AROUND: RIGHT STICK");

  tutorial.Current = 3;  // the crouch step
  harness_.Step();
  EXPECT_EQ(TextOf(prompt), "CROUCH: B");
  Tap(KeyCode::Z);
  EXPECT_EQ(TextOf(prompt), "CROUCH: C");
  // Rebound on the settings screen, it reads as its new key once the message shows again.
  GameSettings::Store().Set(GameSettings::KeyBindings, nlohmann::json{{"Crouch", "x"}});
  Object("Play/TutorialPanel").SetActive(false);
  harness_.Step();
  Object("Play/TutorialPanel").SetActive(true);
  harness_.Step();
  EXPECT_EQ(TextOf(prompt), "CROUCH: X");
  harness_.input().TouchDown(0, {300, 300});
  harness_.Step();
  EXPECT_EQ(TextOf(prompt), "CROUCH: CROUCH BUTTON");

  // The level's hints: the mission's own text, its controls named in the same words.
  harness_.input().TouchUp(0, {300, 300});
  mission().LevelManagerObj->LevelHints = "Crouch ({Crouch}) and switch auto fire ({AutoFire}); {Braces} stay.";
  mission().Hints();
  harness_.Step();
  EXPECT_EQ(TextOf("Play/HintsPanel/Text"), "Crouch (CROUCH BUTTON) and switch auto fire (AUTO BUTTON); {Braces} stay.");
  Tap(KeyCode::Z);
  EXPECT_EQ(TextOf("Play/HintsPanel/Text"), "Crouch (X) and switch auto fire (B); {Braces} stay.");
}

TEST_F(DesktopControlsTest, AutoFireHasAKeyAndAPadButtonAndTheToggleFollows) {
  Play(kKillMission);
  engine::Toggle& toggle = *Object("Play/TouchControls/AutoFire").GetComponent<engine::Toggle>();
  Tap(KeyCode::B);
  EXPECT_TRUE(mission().AutoFire);
  EXPECT_TRUE(toggle.isOn());
  PadPress(PadButton::Back);
  EXPECT_FALSE(mission().AutoFire);
  EXPECT_FALSE(toggle.isOn());
  mission().Pause();
  Tap(KeyCode::B);
  EXPECT_FALSE(mission().AutoFire) << "not while paused";
}

TEST_F(DesktopControlsTest, TheHintsHaveAKeyAndAPadButtonThatTheirButtonNames) {
  Play(kKillMission);
  engine::GameObject& hints = Object("Play/HintsPanel");
  EXPECT_EQ(TextOf("Play/Hints/Key"), "H");
  EXPECT_EQ(TextOf("Play/Pause/Key"), "ESC");
  Tap(KeyCode::H);
  EXPECT_TRUE(hints.activeSelf());
  EXPECT_FALSE(Taken()) << "the hints want the pointer for their X";
  Tap(KeyCode::H);
  EXPECT_FALSE(hints.activeSelf()) << "the same key puts them away";

  PadPress(PadButton::DpadUp);
  EXPECT_TRUE(hints.activeSelf());
  EXPECT_EQ(TextOf("Play/Hints/Key"), "D-UP");
  EXPECT_EQ(TextOf("Play/Pause/Key"), "START");
  PadPress(PadButton::DpadUp);
  EXPECT_FALSE(hints.activeSelf());

  // Rebound, the new key opens them and the button says so.
  GameSettings::Store().Set(GameSettings::KeyBindings, nlohmann::json{{"Hints", "f1"}});
  Tap(KeyCode::H);
  EXPECT_FALSE(hints.activeSelf());
  EXPECT_EQ(TextOf("Play/Hints/Key"), "F1");
  Tap(KeyCode::F1);
  EXPECT_TRUE(hints.activeSelf());
  Tap(KeyCode::F1);

  mission().Pause();
  harness_.Step();
  Tap(KeyCode::F1);
  EXPECT_FALSE(hints.activeSelf()) << "not over the pause panel";
  mission().Resume();
  harness_.Step();
  // A finger presses the button itself: no key is named beside it.
  harness_.input().TouchDown(0, {300, 300});
  harness_.Step();
  EXPECT_EQ(TextOf("Play/Hints/Key"), "");
  EXPECT_EQ(TextOf("Play/Pause/Key"), "");
}

TEST(ControlNamesTest, EachDeviceHasAWordForEveryControl) {
  engine::testing::Harness harness;
  struct Case {
    const char* control;
    InputDevice device;
    const char* name;
  };
  for (Case c : {Case{"Move", InputDevice::KeyboardMouse, "W A S D"}, {"Move", InputDevice::Gamepad, "LEFT STICK"},
                 {"Fire", InputDevice::KeyboardMouse, "LEFT CLICK"}, {"Fire", InputDevice::Touch, "FIRE BUTTON"},
                 {"Run", InputDevice::KeyboardMouse, "LEFT SHIFT"}, {"Run", InputDevice::Gamepad, "L-STICK"},
                 {"NextWeapon", InputDevice::Gamepad, "RB"}, {"AutoFire", InputDevice::KeyboardMouse, "B"},
                 {"Pause", InputDevice::Gamepad, "START"}, {"Hints", InputDevice::Gamepad, "D-UP"},
                 {"Hints", InputDevice::Touch, "? BUTTON"}, {"Nonsense", InputDevice::Gamepad, "?"}})
    EXPECT_EQ(ControlNames::Name(c.control, c.device), c.name) << c.control;
  for (const auto& binding : kit::ControlBindings::Defaults())
    for (InputDevice device : {InputDevice::KeyboardMouse, InputDevice::Gamepad, InputDevice::Touch})
      EXPECT_NE(ControlNames::Name(binding.control, device), "?") << binding.control;
  EXPECT_EQ(ControlNames::Expand("{Jump}{Jump} {", InputDevice::KeyboardMouse), "SPACESPACE {");
  EXPECT_EQ(ControlNames::Expand("a {b", InputDevice::KeyboardMouse), "a {b");
}

}  // namespace
}  // namespace game
