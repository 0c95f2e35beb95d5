// Keys and a gamepad through the UI: the arrows and the d-pad move the focus to the
// nearest widget that way, Tab walks the widgets in order, Enter presses, Escape presses
// the cancel button that is not covered, a slider takes its own axis, widgets under an
// overlay or outside every navigation group are passed over, and the mouse hides the focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiBuilder.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"
#include "engine/ui/CancelButton.h"
#include "engine/ui/NavigationGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiNavigation.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeElement;
using uitest::MakeImage;

// Holds a canvas with a navigation group and three buttons, whose clicks append their names to
// pressed. Positions count from the canvas centre with y upwards, so Options at y -50 lies below
// Play and Shop at y 100.
class UiNavigationTest : public ::testing::Test {
 protected:
  UiNavigationTest() {
    canvas = &MakeCanvas(harness, {800, 600});
    canvas->gameObject().AddComponent<NavigationGroup>();
    //   Play   Shop
    //   Options
    play = &AddButton("Play", {-100, 100});
    shop = &AddButton("Shop", {100, 100});
    options = &AddButton("Options", {-90, -50});
    harness.Step();
  }

  // Without a parent the button goes straight onto the canvas; with one, its position counts from
  // that parent's centre. The name is both the object's name, which Focused returns, and the entry
  // added to pressed.
  Button& AddButton(const std::string& name, glm::vec2 position, GameObject* parent = nullptr) {
    Image& image = MakeImage(parent ? *parent : canvas->gameObject(), name, {.position = position, .size = {120, 60}});
    Button& button = *image.gameObject().AddComponent<Button>();
    button.onClick.AddListener([this, name](const MethodArg&) { pressed.push_back(name); });
    return button;
  }

  // The key goes down and up before the frame runs, so one tap is one move or press and never
  // starts a repeat.
  void Tap(KeyCode key) {
    harness.input().Tap(key);
    harness.Step();
  }
  UiNavigation& navigation() { return harness.runtime().GetSystem<UiNavigation>(); }
  // An empty string stands for no focus, so tests can compare names without a null check.
  std::string Focused() {
    Selectable* focused = navigation().focused();
    return focused ? focused->name() : "";
  }

  testing::Harness harness;
  Canvas* canvas = nullptr;
  Button* play = nullptr;
  Button* shop = nullptr;
  Button* options = nullptr;
  std::vector<std::string> pressed;
};

TEST_F(UiNavigationTest, ArrowsMoveToTheNearestWidgetThatWayAndEnterPresses) {
  // The two flags differ from the order in which the buttons were made, so starting at Shop can
  // only come from focusFirst.
  play->focusFirst = false;
  shop->focusFirst = true;
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Shop") << "the first press starts at the widget marked to be first, without moving";
  EXPECT_TRUE(shop->isFocused());
  EXPECT_EQ(shop->currentState(), SelectionState::Focused);
  Tap(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Options");
  EXPECT_FALSE(shop->isFocused());
  // From Options at (-90, -50), Play is 10 px off to the side and Shop 190 px, both 150 px up.
  Tap(KeyCode::UpArrow);
  EXPECT_EQ(Focused(), "Play") << "straight up beats the nearer-sideways Shop";
  Tap(KeyCode::LeftArrow);
  EXPECT_EQ(Focused(), "Play") << "nothing that way: the focus stays";
  Tap(KeyCode::Return);
  Tap(KeyCode::Space);
  EXPECT_EQ(pressed, (std::vector<std::string>{"Play", "Play"}));

  // The gamepad: d-pad right (SDL's button 14), then A.
  harness.input().ControllerButton(14, true);
  harness.Step();
  // The d-pad already moved the focus in the frame before, so its release and the A press can
  // share a frame and A lands on Shop.
  harness.input().ControllerButton(14, false);
  harness.input().ControllerButton(0, true);
  harness.Step();
  harness.input().ControllerButton(0, false);
  harness.Step();
  EXPECT_EQ(Focused(), "Shop");
  EXPECT_EQ(pressed.back(), "Shop");
}

TEST_F(UiNavigationTest, AHeldDirectionRepeatsAfterADelayAndTabWrapsRound) {
  Button& far = AddButton("Far", {300, 100});
  (void)far;
  Tap(KeyCode::RightArrow);  // shows the focus on Play
  // Held down rather than tapped: the first move comes at once, and the repeat must fall between
  // 0.3 and about 0.5 seconds. Far is the last button to the right, so a further repeat would
  // leave the focus there.
  harness.input().Press(KeyCode::RightArrow);
  harness.Step();
  EXPECT_EQ(Focused(), "Shop");
  harness.RunRealtime(0.3);
  EXPECT_EQ(Focused(), "Shop") << "no repeat before the delay";
  harness.RunRealtime(0.2);
  EXPECT_EQ(Focused(), "Far");
  harness.input().Release(KeyCode::RightArrow);
  harness.Step();

  std::vector<std::string> order;
  for (int i = 0; i < 4; ++i) {
    Tap(KeyCode::Tab);
    order.push_back(Focused());
  }
  // The walk starts from Far, the last button made, so the first Tab wraps to Play. The order is
  // that of creation, not of position: Options comes before Far although Far is in the top row.
  EXPECT_EQ(order, (std::vector<std::string>{"Play", "Shop", "Options", "Far"}));
}

TEST_F(UiNavigationTest, CoveredDisabledAndUngroupedWidgetsArePassedOver) {
  // A dialog over the right half: Shop lies under its backdrop.
  Image& backdrop = MakeImage(canvas->gameObject(), "Dialog", {.position = {200, 0}, .size = {400, 600}});
  // The backdrop covers x from 0 to 400 right of the centre. Shop spans 40 to 160 and is hidden,
  // Play spans -160 to -40 and stays free, and Ok is a child of the backdrop and so lies on top of
  // it.
  Button& ok = AddButton("Ok", {200, -50}, &backdrop.gameObject());
  options->interactable = false;
  harness.Step();
  std::vector<std::string> names;
  for (Selectable* widget : navigation().Candidates()) names.push_back(widget->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Play", "Ok"}));

  // Without a navigation group (a level in play) the keys are left to the game.
  canvas->gameObject().GetComponent<NavigationGroup>()->SetEnabled(false);
  Tap(KeyCode::DownArrow);
  Tap(KeyCode::Return);
  EXPECT_EQ(Focused(), "");
  EXPECT_TRUE(pressed.empty());
  (void)ok;
}

TEST_F(UiNavigationTest, EscapePressesTheCancelButtonNotCovered) {
  // Play carries a cancel button too, so Escape has two to choose from: the full-screen dialog
  // covers Play and leaves Close. Once the dialog is hidden, the same action reaches Play.
  play->gameObject().AddComponent<CancelButton>();
  Image& backdrop = MakeImage(canvas->gameObject(), "Dialog", {.size = {800, 600}});
  Button& close = AddButton("Close", {0, 0}, &backdrop.gameObject());
  close.gameObject().AddComponent<CancelButton>();
  harness.Step();
  Tap(KeyCode::Escape);
  EXPECT_EQ(pressed, (std::vector<std::string>{"Close"}));
  backdrop.gameObject().SetActive(false);
  harness.input().ControllerButton(1, true);  // B
  harness.Step();
  EXPECT_EQ(pressed, (std::vector<std::string>{"Close", "Play"}));
}

TEST_F(UiNavigationTest, ASliderTakesItsOwnAxisAndPassesTheOther) {
  Image& track = MakeImage(canvas->gameObject(), "Volume", {.position = {-100, -200}, .size = {300, 30}});
  Slider& volume = *track.gameObject().AddComponent<Slider>();
  volume.SetValue(0.5f);
  harness.Step();
  navigation().Focus(&volume);
  // An arrow key moves the slider by a twentieth of its range: 0.05 on the default 0 to 1, and 2
  // on the range 60 to 100 used further down, which takes 90 to 92.
  Tap(KeyCode::RightArrow);
  EXPECT_FLOAT_EQ(volume.value(), 0.55f);
  Tap(KeyCode::LeftArrow);
  Tap(KeyCode::LeftArrow);
  EXPECT_FLOAT_EQ(volume.value(), 0.45f);
  // Up is not the slider's axis, so it moves the focus to Options, almost straight above.
  Tap(KeyCode::UpArrow);
  EXPECT_EQ(Focused(), "Options");

  volume.minValue = 60;
  volume.maxValue = 100;
  volume.wholeNumbers = true;
  volume.SetValue(90);
  navigation().Focus(&volume);
  Tap(KeyCode::RightArrow);
  EXPECT_FLOAT_EQ(volume.value(), 92) << "a whole-number slider steps by whole numbers";
}

TEST_F(UiNavigationTest, TheFocusBringsAScrolledWidgetIntoViewAndSelectRunsOnArrival) {
  Image& view = MakeImage(canvas->gameObject(), "List", {.position = {0, -200}, .size = {300, 100}});
  RectTransform& content = MakeElement(view.gameObject(), "Content", {.anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f},
                                                                       .pivot = {0, 0.5f}, .size = {900, 100}});
  ScrollRect& scroll = *view.gameObject().AddComponent<ScrollRect>();
  scroll.content = &content;
  scroll.vertical = false;
  // The content starts at the view's left edge and is 900 px wide, so this button's centre is 450
  // + 350 = 800 px in and it spans 740 to 860. The view shows 0 to 300, so the list has to scroll
  // by at least 560 px.
  Button& last = AddButton("Last", {350, 0}, &content.gameObject());  // near the content's right end
  int selected = 0;
  last.onSelect.AddListener([&](const MethodArg&) { ++selected; });
  harness.Step();
  ASSERT_GT(RectTransform::Of(last.gameObject()).screenRect().min.x, scroll.viewRect().max.x) << "out of sight at first";
  auto candidates = navigation().Candidates();
  EXPECT_NE(std::find(candidates.begin(), candidates.end(), &last), candidates.end()) << "reachable while the list shows";
  // Scrolling and onSelect both happen inside this call; no frame runs before the checks.
  navigation().Focus(&last);
  EXPECT_EQ(selected, 1);
  Rect shown = RectTransform::Of(last.gameObject()).screenRect();
  EXPECT_LE(shown.max.x, scroll.viewRect().max.x + 0.01f);
  EXPECT_GE(shown.min.x, scroll.viewRect().min.x - 0.01f);
  navigation().Focus(&last);
  EXPECT_EQ(selected, 1) << "once per arrival";
}

TEST_F(UiNavigationTest, TheMouseHidesTheFocusAndTheNextKeyShowsItWhereItWas) {
  Tap(KeyCode::RightArrow);
  // Two taps are needed: the first only shows the focus on Play, the second moves it to Shop.
  Tap(KeyCode::RightArrow);
  ASSERT_EQ(Focused(), "Shop");
  harness.input().MoveMouse({10, 10});
  harness.Step();
  EXPECT_FALSE(navigation().focusShown());
  EXPECT_FALSE(shop->isFocused());
  Tap(KeyCode::Return);
  EXPECT_TRUE(pressed.empty()) << "Enter with the focus hidden shows it first";
  EXPECT_TRUE(shop->isFocused());
  Tap(KeyCode::LeftArrow);
  EXPECT_EQ(Focused(), "Play");
}

}  // namespace
}  // namespace engine
