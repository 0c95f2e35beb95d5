// The settings screen of the real menu scene: each row changes what it says (look
// sensitivity and inverted look scale the player's look, a rebind changes which key
// jumps, a key another control holds is refused, quality low turns the renderer's
// settings down, the touch layout editor's drag and left-hand mirror are saved and used
// by a level's controls), values shown in words, settings that survive a relaunch, and a
// damaged settings file that gives the defaults and a word on the screen.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "../menu/MenuFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/media/QualitySettings.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextScale.h"
#include "engine/ui/UiNavigation.h"
#include "game/settings/GameSettings.h"
#include "kit/PlayerInput.h"
#include "kit/PlayerSettings.h"
#include "minimap/MarkerPalette.h"

namespace game::menutest {
namespace {

using nlohmann::json;

// The tests work the screen as a player would, by presses, sliders, toggles and keys, then check
// three places: the text on the row, the saved value in the store, and the system that uses the
// setting. TextAt, Press and Object take paths below the canvas, while the harness's own slider,
// toggle and drag calls need the "Canvas/" prefix.
class SettingsScreenTest : public MenuFixture {
 protected:
  // Launches the menu itself, so anything that must be in place at launch, such as another store,
  // has to be set up before this call.
  void OpenSettings(const char* tab) {
    Launch();
    Press("Home/Settings");
    Press(std::string("Settings/Tabs/") + tab);
  }
  engine::SettingsStore& store() { return GameSettings::Store(); }
  /// Steps a choice row's arrows until it shows caption; fails after a full turn.
  void StepTo(const std::string& row, const std::string& caption) {
    // Stops as soon as the caption shows, so a row already there gets no press. Eight presses are
    // the limit, which keeps a wrong caption from looping for ever.
    for (int i = 0; i < 8 && TextAt(row + "/Value") != caption; ++i) Press(row + "/Next");
    // A failed ASSERT in a helper returns from the helper only; the calling test is marked failed
    // but runs on.
    ASSERT_EQ(TextAt(row + "/Value"), caption);
  }
  /// A player's look input this frame after the mouse moved by delta.
  glm::vec2 LookAfterMouse(kit::PlayerInput& input, glm::vec2 delta) {
    harness().input().MoveMouseBy(delta);
    harness().Step();
    return input.look;
  }
};

TEST_F(SettingsScreenTest, LookSensitivityAimingAndInvertScaleThePlayersLookAndShowTheirValues) {
  OpenSettings("Controls");
  auto& probe = *harness().CreateObject("Probe").AddComponent<kit::PlayerInput>();
  // No cursor is locked on the menu, so without this the probe would ignore the mouse.
  probe.mouseLookNeedsLockedCursor = false;
  glm::vec2 before = LookAfterMouse(probe, {10, 10});
  // Both ratios below divide by this first reading, so a look of zero must stop the test here.
  ASSERT_GT(before.x, 0);

  ASSERT_TRUE(harness().MoveSlider("Canvas/Settings/ControlsPage/LookSensitivity", 2.0f));
  EXPECT_EQ(TextAt("Settings/ControlsPage/LookSensitivityValue"), "2.00x");
  // A frame without mouse movement separates the two readings, so each one holds only its own
  // delta.
  harness().Step();
  glm::vec2 faster = LookAfterMouse(probe, {10, 10});
  EXPECT_NEAR(faster.x / before.x, 2.0f, 0.05f) << "the slider lands near 2, and the look follows it";
  EXPECT_NEAR(faster.y / before.y, 2.0f, 0.05f);

  harness().FlipToggle("Canvas/Settings/ControlsPage/InvertY");
  EXPECT_EQ(TextAt("Settings/ControlsPage/InvertYValue"), "ON");
  harness().Step();
  glm::vec2 inverted = LookAfterMouse(probe, {10, 10});
  // Only y changes sign. The comparison is with the faster reading because the sensitivity of 2 is
  // still in force.
  EXPECT_FLOAT_EQ(inverted.x, faster.x);
  EXPECT_FLOAT_EQ(inverted.y, -faster.y);

  ASSERT_TRUE(harness().MoveSlider("Canvas/Settings/ControlsPage/FieldOfView", 90));
  EXPECT_EQ(TextAt("Settings/ControlsPage/FieldOfViewValue"), "90\u00b0");
  EXPECT_FLOAT_EQ(kit::PlayerSettings::Get().fieldOfView, 90);
  EXPECT_EQ(store().GetInt(GameSettings::FieldOfView), 90) << "a whole-number slider saves whole degrees";
}

TEST_F(SettingsScreenTest, ARebindChangesWhichKeyJumpsAndAKeyAnotherControlHoldsIsRefused) {
  OpenSettings("Bindings");
  EXPECT_EQ(TextAt("Settings/BindingsPage/JumpKey/Label"), "SPACE");
  EXPECT_EQ(TextAt("Settings/BindingsPage/JumpPad/Label"), "Y");
  Press("Settings/BindingsPage/JumpKey");
  EXPECT_EQ(TextAt("Settings/BindingsPage/JumpKey/Label"), "PRESS A KEY");
  // While the row says "PRESS A KEY", the next key tapped is taken as the binding and does not act
  // as a control.
  harness().input().Tap(engine::KeyCode::J);
  harness().Step();
  EXPECT_EQ(TextAt("Settings/BindingsPage/JumpKey/Label"), "J");
  // Only the changed control is stored; the others keep their defaults and do not appear.
  EXPECT_EQ(store().Get(GameSettings::KeyBindings), json::parse(R"({"Jump": "j"})"));

  // Press holds the key down until Release, which GetButton needs in order to see it on the
  // stepped frame.
  harness().input().Press(engine::KeyCode::J);
  harness().Step();
  EXPECT_TRUE(engine::Input::GetButton("Jump")) << "the new key jumps";
  harness().input().Release(engine::KeyCode::J);
  harness().input().Press(engine::KeyCode::Space);
  harness().Step();
  EXPECT_FALSE(engine::Input::GetButton("Jump")) << "the old one no longer does";
  // Space is let go and a frame passes, so no held key is around when the row starts waiting
  // again.
  harness().input().Release(engine::KeyCode::Space);
  harness().Step();

  Press("Settings/BindingsPage/JumpKey");
  // R belongs to RELOAD. The refusal names that control and leaves J in place, so a key never ends
  // up on two of these controls.
  harness().input().Tap(engine::KeyCode::R);
  harness().Step();
  EXPECT_EQ(TextAt("Settings/Message"), "R is already used by RELOAD. Choose another key.");
  EXPECT_EQ(TextAt("Settings/BindingsPage/JumpKey/Label"), "J") << "refused: the binding stays";

  Press("Settings/BindingsPage/CrouchKey");
  harness().input().Tap(engine::KeyCode::Escape);
  harness().Step();
  EXPECT_EQ(TextAt("Settings/BindingsPage/CrouchKey/Label"), "C") << "Escape stops waiting and binds nothing";
  // Navigation is suspended while a row waits for a key, so that the key does not move the focus
  // as well. Cancelling has to lift that again.
  EXPECT_FALSE(engine::Runtime::Current().GetSystem<engine::UiNavigation>().suspended) << "the keys move the focus again";

  // Resetting brings back the label and the working key together, so both are checked.
  Press("Settings/BindingsPage/ResetBindings");
  EXPECT_EQ(TextAt("Settings/BindingsPage/JumpKey/Label"), "SPACE");
  harness().input().Press(engine::KeyCode::Space);
  harness().Step();
  EXPECT_TRUE(engine::Input::GetButton("Jump"));
}

TEST_F(SettingsScreenTest, EveryRowNamesWhatDoesItAimOnTheMouseAndTriggerAndBoundKeysAlike) {
  OpenSettings("Bindings");
  struct Row {
    const char* key;
    const char* shown;
  };
  // The aim row's pad entry is read directly and has no Label child in its path, unlike the other
  // entries here.
  for (Row row : {Row{"AimKey/Label", "RIGHT MOUSE"}, {"AimPad", "LT"}, {"HintsKey/Label", "H"}, {"HintsPad/Label", "D-UP"},
                  {"FireKey/Label", "LEFT CTRL"}})
    EXPECT_EQ(TextAt(std::string("Settings/BindingsPage/") + row.key), row.shown) << row.key;
  // A key bound to aim as well reads as that key; the right mouse button aims all the same.
  Press("Settings/BindingsPage/AimKey");
  harness().input().Tap(engine::KeyCode::Z);
  harness().Step();
  EXPECT_EQ(TextAt("Settings/BindingsPage/AimKey/Label"), "Z");
  // Aim takes part in the clash check like any other control: Z was bound to it just above, so the
  // hints row must refuse it.
  Press("Settings/BindingsPage/HintsKey");
  harness().input().Tap(engine::KeyCode::Z);
  harness().Step();
  EXPECT_EQ(TextAt("Settings/Message"), "Z is already used by AIM. Choose another key.");
}

TEST_F(SettingsScreenTest, QualityLowTurnsTheRenderersSettingsDownAndAutoFollowsTheRenderer) {
  OpenSettings("General");
  // A reference to the live settings, so each check below sees what the latest choice did without
  // fetching them again.
  auto& quality = engine::QualitySettings::Current();
  EXPECT_EQ(TextAt("Settings/GeneralPage/Quality/Value"), "AUTO");
  EXPECT_FLOAT_EQ(quality.drawDistance, 1) << "auto on a hardware renderer is high";
  StepTo("Settings/GeneralPage/Quality", "LOW");
  EXPECT_EQ(store().GetChoice(GameSettings::Quality), "low");
  EXPECT_EQ(quality.level, "low");
  EXPECT_FLOAT_EQ(quality.drawDistance, 0.5f);
  EXPECT_EQ(quality.localLights, 2);
  EXPECT_FALSE(quality.glows);
  StepTo("Settings/GeneralPage/Quality", "HIGH");
  EXPECT_EQ(quality.localLights, 8);

  // The device level changes while HIGH is chosen, and an explicit choice does not depend on it.
  // It takes effect when the row comes round to AUTO.
  quality.deviceLevel = "low";  // as the window sets it on a software renderer
  StepTo("Settings/GeneralPage/Quality", "AUTO");
  EXPECT_EQ(quality.level, "low") << "auto on a software renderer is low";

  StepTo("Settings/GeneralPage/Difficulty", "HARD");
  EXPECT_EQ(GameSettings::CurrentDifficulty(), "hard");
}

TEST_F(SettingsScreenTest, AccessibilityRowsReachTheTextAndTheMiniMap) {
  OpenSettings("Accessibility");
  const engine::Color enemyRed{1, 0.25f, 0.2f, 1};
  // With the option off, the palette hands the colour back unchanged, which gives the later checks
  // their starting point.
  EXPECT_EQ(minimap::MarkerPalette::Current().Shown(enemyRed), enemyRed);
  ASSERT_TRUE(harness().FlipToggle("Canvas/Settings/AccessibilityPage/ColourBlindSafe"));
  engine::Color shown = minimap::MarkerPalette::Current().Shown(enemyRed);
  // The green part tells the colours apart: enemy red starts at 0.25 and must rise above 0.5, and
  // the friends' green starts at 0.9 and must fall below 0.8.
  EXPECT_GT(shown.g, 0.5f) << "enemies orange, not red";
  EXPECT_LT(minimap::MarkerPalette::Current().Shown({0.2f, 0.9f, 0.3f, 1}).g, 0.8f) << "friends blue, not green";

  ASSERT_TRUE(harness().MoveSlider("Canvas/Settings/AccessibilityPage/TextSize", 1.2f));
  // The slider lands near the requested value, not exactly on it, hence the tolerance; the caption
  // is rounded to whole percent.
  EXPECT_NEAR(engine::Runtime::Current().GetSystem<engine::TextScale>().scale, 1.2f, 0.02f);
  EXPECT_EQ(TextAt("Settings/AccessibilityPage/TextSizeValue"), "120%");
}

// A level's on-screen controls as every level holds them: the fire button the layout moves.
constexpr const char* kLevelWithControls = R"({"objects": [
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas", "fields": {"scaleMode": "ScaleWithScreenSize",
     "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}}], "children": [
    {"id": "play", "name": "Play", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "TouchLayout", "fields": {"Controls": [{"ref": "fire"}]}}], "children": [
      {"id": "fire", "name": "Fire", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [770, -330], "sizeDelta": [180, 180]}},
        {"type": "Image", "fields": {"color": [1, 1, 1, 0.5]}}]}]}]}]})";

TEST_F(SettingsScreenTest, TheTouchEditorsDragSizeAndLeftHandedMirrorAreSavedAndUsedInALevel) {
  OpenSettings("Touch");
  Press("Settings/TouchPage/EditLayout");
  ASSERT_TRUE(Object("TouchPreview").activeInHierarchy()) << "the controls over a picture of a level";
  EXPECT_FALSE(Object("Home").activeInHierarchy());
  const char* fire = "Canvas/TouchPreview/Play/Fire";
  // Read before the drag, because every later position is worked out from it. From a start of 770,
  // for example, the drag gives 470 and the mirror gives -470.
  glm::vec2 start = engine::RectTransform::Of(Object("TouchPreview/Play/Fire")).anchoredPosition;
  harness().DragElement(fire, {-300, 100});
  EXPECT_EQ(TextAt("Settings/TouchEditor/Tools/Selected"), "FIRE");
  // Positions are saved under the control's object name, which is how a level finds the entry for
  // its own Fire button.
  json placed = store().Get(GameSettings::TouchLayout)["controls"]["Fire"];
  EXPECT_NEAR(placed["x"].get<float>(), start.x - 300, 2);
  // Dragging upwards raises y. The tolerance of 2 units leaves room for rounding between the
  // pointer and the canvas.
  EXPECT_NEAR(placed["y"].get<float>(), start.y + 100, 2);

  Press("Settings/TouchEditor/Tools/Bigger");
  EXPECT_EQ(TextAt("Settings/TouchEditor/Tools/Scale"), "110%");
  ASSERT_TRUE(harness().FlipToggle("Canvas/Settings/TouchEditor/Tools/LeftHanded"));
  EXPECT_NEAR(engine::RectTransform::Of(Object("TouchPreview/Play/Fire")).anchoredPosition.x, -(start.x - 300), 2)
      << "mirrored at once";
  Press("Settings/TouchEditor/Tools/Done");
  EXPECT_FALSE(Object("TouchPreview").activeInHierarchy());
  EXPECT_TRUE(Object("Settings").activeInHierarchy()) << "back where the editor was opened";

  // This level's file holds the button at its plain place and size, so the mirrored position and
  // the scale found below can only come from the saved layout.
  harness().AddAsset("scenes/Level1.json", kLevelWithControls);
  LoadScene("Level1");
  harness().Step();
  auto* button = harness().FindObjectById("fire");
  ASSERT_NE(button, nullptr);
  EXPECT_NEAR(engine::RectTransform::Of(*button).anchoredPosition.x, -(start.x - 300), 2);
  // The 110% shown in the editor, applied as a scale on the button's transform.
  EXPECT_NEAR(button->transform().localScale().x, 1.1f, 1e-4f);
}

TEST_F(SettingsScreenTest, SettingsSurviveARelaunchAndADamagedFileGivesTheDefaultsAndAWord) {
  // Comes before OpenSettings, which launches the game, so that the values are written somewhere
  // that outlasts a relaunch.
  UseSqliteStore();
  OpenSettings("Controls");
  ASSERT_TRUE(harness().MoveSlider("Canvas/Settings/ControlsPage/FieldOfView", 80));
  StepTo("Settings/ControlsPage/Crosshair", "DOT");
  Relaunch();
  // A relaunch starts again at the home screen, so the settings have to be opened anew before
  // their text can be read.
  Press("Home/Settings");
  Press("Settings/Tabs/Controls");
  EXPECT_EQ(TextAt("Settings/ControlsPage/FieldOfViewValue"), "80\u00b0");
  EXPECT_EQ(TextAt("Settings/ControlsPage/Crosshair/Value"), "DOT");
  EXPECT_EQ(kit::PlayerSettings::Get().crosshair, "dot");
  // An undamaged file brings no message, so the one expected further down comes from the damage
  // alone.
  EXPECT_EQ(TextAt("Settings/Message"), "");

  // The text breaks off inside "true" and has no closing brace, so it cannot be parsed. The
  // temporary stream closes at the end of the statement, which puts the text on disk before the
  // relaunch reads it.
  std::ofstream(storeDir() / "settings.json") << R"({"fieldOfView": 80, "invertY": tru)";
  Relaunch();
  ASSERT_EQ(store().problems().size(), 1u);
  EXPECT_NE(store().problems()[0].find("settings.json"), std::string::npos) << "the message names the file";
  // The field of view of 80 stands complete before the break, yet it is not rescued: the value
  // falls back to the default of 65.
  EXPECT_EQ(store().GetInt(GameSettings::FieldOfView), 65);
  Press("Home/Settings");
  EXPECT_EQ(TextAt("Settings/Message"), "Some saved settings could not be read and are back to their defaults.");
  // The damage is reported through problems() and the message on the screen, and is not counted as
  // a fault of the running game.
  EXPECT_TRUE(Faults().empty());
}

}  // namespace
}  // namespace game::menutest
