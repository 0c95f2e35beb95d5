// Clicks through the pointer path: bound methods get their arguments; disabled,
// covered and hidden buttons do not fire; what a click lands on decides where it goes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiBuilder.h"
#include "engine/core/ComponentType.h"
#include "engine/input/Cursor.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeElement;
using uitest::MakeImage;

// What a menu controller looks like to its buttons: named methods of each argument kind.
class MenuStub : public Component {
 public:
  // One entry per call, in order of arrival. Tests compare the whole vector, so a missing,
  // repeated or reordered call fails as well as a wrong argument.
  std::vector<std::string> calls;
  void Plain() { calls.push_back("Plain"); }
  // The view does not own its characters, so the text is copied into a string that can outlast the
  // call.
  void Command(std::string_view text) { calls.push_back("Command " + std::string(text)); }
  void Select(int index) { calls.push_back("Select " + std::to_string(index)); }
  // std::to_string writes six decimals for a float, so 0.5f is noted as "Volume 0.500000".
  void Volume(float value) { calls.push_back("Volume " + std::to_string(value)); }
  void Flag(bool on) { calls.push_back(std::string("Flag ") + (on ? "true" : "false")); }
  void Toggle(GameObject* panel) { calls.push_back("Toggle " + (panel ? panel->name() : std::string("null"))); }
};

// Bindings look methods up by these strings, so they have to match what Bind is given.
SP_REGISTER_COMPONENT(MenuStub) {
  type.Method("Plain", &MenuStub::Plain);
  type.Method("Command", &MenuStub::Command);
  type.Method("Select", &MenuStub::Select);
  type.Method("Volume", &MenuStub::Volume);
  type.Method("Flag", &MenuStub::Flag);
  type.Method("Toggle", &MenuStub::Toggle);
  type.NoFrameSteps();
}

class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() {
    canvas = &MakeCanvas(harness, {800, 600});
    menu = harness.CreateObject("Menu").AddComponent<MenuStub>();
    // With its 200 by 80 size about the centre of an 800 by 600 screen, the button covers (300,
    // 260) to (500, 340). The pointer positions in the tests below are chosen against that area.
    Image& background = MakeImage(canvas->gameObject(), "Play", {.position = {0, 0}, .size = {200, 80}});
    button = background.gameObject().AddComponent<Button>();
    // The label covers the middle of the button, as labels do.
    auto& label = *MakeElement(button->gameObject(), "Label", {.size = {150, 40}}).gameObject().AddComponent<Text>();
    label.text = "PLAY";
    Bind("Plain");
  }

  // Leaves exactly one call bound, since the old ones are cleared first. A test that binds again
  // therefore sees one entry per click, not one for each binding made so far.
  void Bind(std::string method, MethodArg argument = {}) {
    button->onClick.calls().clear();
    button->onClick.AddCall({menu->gameObject(), "MenuStub", std::move(method), std::move(argument), false});
  }

  testing::Harness harness;
  Canvas* canvas = nullptr;
  MenuStub* menu = nullptr;
  Button* button = nullptr;
};

// One row for each kind of argument a binding can carry, each sent through a real press and not by
// calling the method directly.
TEST_F(ButtonTest, AClickRunsTheBoundMethodWithItsArgument) {
  GameObject& panel = harness.CreateObject("HomePanel");
  struct Case {
    const char* method;
    MethodArg argument;
    const char* expected;
  };
  const Case cases[] = {
      {"Plain", {}, "Plain"},
      {"Command", std::string("BackClick"), "Command BackClick"},
      {"Select", 3, "Select 3"},
      {"Volume", 0.5f, "Volume 0.500000"},
      {"Flag", true, "Flag true"},
      {"Toggle", &panel, "Toggle HomePanel"},
  };
  for (const Case& c : cases) {
    Bind(c.method, c.argument);
    // Emptied for each row so that the comparison sees the result of this press alone.
    menu->calls.clear();
    EXPECT_TRUE(harness.PressButton("Canvas/Play")) << c.method;
    EXPECT_EQ(menu->calls, std::vector<std::string>{c.expected});
  }
}

TEST_F(ButtonTest, APressThatDestroysItsButtonStillCounts) {
  // As a Home button does: its click replaces the whole scene by the end of the frame.
  button->onClick.AddListener([this](const MethodArg&) { Destroy(&canvas->gameObject()); });
  // The press has to report success from what happened during the click, as the button may be gone
  // by the time it returns. The menu is an object of its own outside the canvas, so its record can
  // still be read afterwards.
  EXPECT_TRUE(harness.PressButton("Canvas/Play"));
  EXPECT_EQ(harness.FindObject("Canvas"), nullptr);
  EXPECT_EQ(menu->calls, std::vector<std::string>{"Plain"});
}

// A bot that stops while it holds fire leaves the mouse button down under the source that
// follows: that source's first press is no press unless the held button is let go first.
TEST_F(ButtonTest, APressTakesAfterAnInputSourceLeftTheMouseButtonDown) {
  auto& input = harness.runtime().GetSystem<InputSystem>();
  // The step lets the input system see the mouse button go down. The source is then replaced
  // without a MouseUp, so the held state is left for the next source to inherit.
  auto leaveTheButtonHeld = [&] {
    auto firing = std::make_unique<ScriptedInputSource>();
    firing->MoveMouse({5, 5});  // on the view, away from the button
    firing->MouseDown();
    input.SetSource(std::move(firing));
    harness.Step();
    input.SetSource(std::make_unique<ScriptedInputSource>());
  };
  // The pointer needs frames to pass between its moves and presses, and gets them by stepping the
  // harness through this callback.
  ScriptedPointer pointer(harness.runtime(), [this] { harness.Step(); });
  leaveTheButtonHeld();
  EXPECT_FALSE(pointer.PressButton("Canvas/Play").taken()) << "the held button swallows the press";
  // The same state is set up a second time, so that ReleaseHeld is what makes the difference
  // between the refused press and the one that is taken.
  leaveTheButtonHeld();
  menu->calls.clear();
  pointer.ReleaseHeld();
  EXPECT_TRUE(pointer.PressButton("Canvas/Play").taken());
  EXPECT_EQ(menu->calls, std::vector<std::string>{"Plain"});
}

TEST_F(ButtonTest, ANonInteractableButtonTakesTheClickAndDoesNothing) {
  // The button stays in place and visible here; the flag alone turns the click into one without
  // effect.
  button->interactable = false;
  EXPECT_FALSE(harness.PressButton("Canvas/Play"));
  EXPECT_TRUE(menu->calls.empty());
  EXPECT_EQ(button->currentState(), SelectionState::Disabled);
  button->interactable = true;
  EXPECT_TRUE(harness.PressButton("Canvas/Play"));
  // A count of one shows that the refused press was dropped and not kept for when the button
  // became interactable again.
  EXPECT_EQ(menu->calls.size(), 1u);
}

TEST_F(ButtonTest, ALaterSiblingOnTopTakesTheClickUnlessItLetsPointersThrough) {
  // Anchors at opposite corners with no extra size stretch the overlay over the whole canvas. It
  // is made after the button, so it is the later sibling and lies on top.
  Image& cover = MakeImage(canvas->gameObject(), "Overlay", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  EXPECT_FALSE(harness.PressButton("Canvas/Play"));
  EXPECT_TRUE(menu->calls.empty());

  cover.raycastTarget = false;  // a fade overlay that lets the buttons work
  EXPECT_TRUE(harness.PressButton("Canvas/Play"));

  cover.raycastTarget = true;
  cover.transform().SetAsFirstSibling();  // drawn under the button now
  EXPECT_TRUE(harness.PressButton("Canvas/Play"));
  // Two of the three presses came through: the one with raycasts off and the one with the overlay
  // moved behind.
  EXPECT_EQ(menu->calls.size(), 2u);
}

TEST_F(ButtonTest, AHigherCanvasCoversALowerOneWhateverTheOrderMade) {
  // The popup is made after the first canvas, yet with order -1 it lies below. Only the sorting
  // order is changed between the first two presses, so that is what decides.
  auto& popup = *harness.CreateObject("Popup").AddComponent<Canvas>();
  MakeImage(popup.gameObject(), "Dim", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
  popup.sortingOrder = -1;
  EXPECT_TRUE(harness.PressButton("Canvas/Play"));
  popup.sortingOrder = 1;
  EXPECT_FALSE(harness.PressButton("Canvas/Play"));
  popup.SetEnabled(false);  // a disabled canvas takes nothing
  EXPECT_TRUE(harness.PressButton("Canvas/Play"));
  EXPECT_EQ(menu->calls.size(), 2u);
}

TEST_F(ButtonTest, HiddenButtonsAndReleasesElsewhereDoNotClick) {
  // Taken while the button is shown, so that the click on the hidden button aims at the very same
  // point.
  glm::vec2 centre = harness.ScreenCenterOf("Canvas/Play");
  button->gameObject().SetActive(false);
  EXPECT_FALSE(harness.ClickAt(centre));
  button->gameObject().SetActive(true);

  // Pressed on the button, released beside it: no click.
  ScriptedInputSource& pointer = harness.input();
  pointer.MoveMouse(centre);
  pointer.MouseDown();
  harness.Step();
  EXPECT_EQ(button->currentState(), SelectionState::Pressed);
  // From the centre at (400, 300) this goes to (700, 300), well past the button's right edge at
  // 500. The move and the release arrive in the same frame, and the release must be judged at the
  // new position.
  pointer.MoveMouse(centre + glm::vec2(300, 0));
  pointer.MouseUp();
  harness.Step();
  EXPECT_TRUE(menu->calls.empty());
  EXPECT_EQ(button->currentState(), SelectionState::Normal);

  // A path without an object, or with one that has no Button, throws instead of returning false. A
  // mistyped path in a test can thus not pass for a covered button.
  EXPECT_THROW(harness.PressButton("Canvas/Missing"), std::runtime_error);
  EXPECT_THROW(harness.PressButton("Canvas/Play/Label"), std::runtime_error);
}

TEST_F(ButtonTest, ALockedCursorShootsInsteadOfClickingButFingersStillPress) {
  glm::vec2 centre = harness.ScreenCenterOf("Canvas/Play");
  Cursor::SetLockState(CursorLockMode::Locked);
  EXPECT_FALSE(harness.ClickAt(centre));
  EXPECT_TRUE(menu->calls.empty());
  // Touch down and up are both queued before a single step, so a tap that begins and ends within
  // one frame has to count as a click.
  harness.input().TouchDown(0, centre);
  harness.input().TouchUp(0, centre);
  harness.Step();
  EXPECT_EQ(menu->calls.size(), 1u);
  Cursor::SetLockState(CursorLockMode::None);
  // The same mouse click that failed under the lock now succeeds, which shows that the lock was
  // what stopped it.
  EXPECT_TRUE(harness.ClickAt(centre));
}

TEST_F(ButtonTest, AFingerTapClicksAndLeavesNothingHighlighted) {
  glm::vec2 centre = harness.ScreenCenterOf("Canvas/Play");
  harness.input().TouchDown(0, centre);
  harness.input().TouchUp(0, centre);
  harness.Step();
  EXPECT_EQ(menu->calls, std::vector<std::string>{"Plain"});
  // Further frames without a finger must bring the button back to Normal; a touch, unlike a mouse,
  // has no place where it goes on hovering.
  harness.Step(2);
  EXPECT_EQ(button->currentState(), SelectionState::Normal);
}

TEST_F(ButtonTest, AMouseOverTheButtonHighlightsIt) {
  harness.input().MoveMouse(harness.ScreenCenterOf("Canvas/Play"));
  harness.Step();
  EXPECT_EQ(button->currentState(), SelectionState::Highlighted);
  EXPECT_EQ(button->stateColor(), button->highlightedColor);
  // The bottom left corner of the screen, outside the button.
  harness.input().MoveMouse({1, 1});
  harness.Step();
  EXPECT_EQ(button->currentState(), SelectionState::Normal);
}

TEST_F(ButtonTest, ClicksWorkWhileGameTimeIsStoppedAndAFaultyListenerIsContained) {
  // With a time scale of zero, a click that waited for scaled time to pass would not arrive.
  Time::SetTimeScale(0);
  button->onClick.AddListener([](const MethodArg&) { throw std::out_of_range("index 6 of 6 panels"); });
  EXPECT_TRUE(harness.PressButton("Canvas/Play"));
  // The exception from the listener must not cost the bound call its turn, nor get out of the
  // press and end the test.
  EXPECT_EQ(menu->calls, std::vector<std::string>{"Plain"});
  EXPECT_TRUE(harness.LogContains("index 6 of 6 panels"));
  EXPECT_TRUE(harness.LogContains("Play"));  // the log names the object
  EXPECT_TRUE(harness.PressButton("Canvas/Play"));  // and the next click still works
  EXPECT_EQ(menu->calls.size(), 2u);
}

}  // namespace
}  // namespace engine
