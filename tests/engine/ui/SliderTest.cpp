// Sliders moved by a drag and set from code: clamping, whole numbers, the fill and
// handle, and onValueChanged once per actual change with the new value.
#include <gtest/gtest.h>

#include <vector>

#include "UiBuilder.h"
#include "engine/core/ComponentType.h"
#include "engine/ui/Slider.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeElement;
using uitest::MakeImage;

class VolumeSetting : public Component {
 public:
  float volume = -1;
  void SetVolume(float value) { volume = value; }
};

SP_REGISTER_COMPONENT(VolumeSetting) {
  type.Method("SetVolume", &VolumeSetting::SetVolume);
  type.NoFrameSteps();
}

// A slider as the menu's volume sliders are built: background, fill area with a fill,
// handle slide area with a handle, each part an image.
class SliderTest : public ::testing::Test {
 protected:
  SliderTest() {
    GameObject& root = MakeCanvas(harness, {800, 600}).gameObject();
    Image& background = MakeImage(root, "Volume", {.size = {220, 20}});
    slider = background.gameObject().AddComponent<Slider>();
    GameObject& fillArea = MakeElement(slider->gameObject(), "Fill Area", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-20, 0}}).gameObject();
    slider->fillRect = &MakeImage(fillArea, "Fill", {.size = {0, 0}}).rectTransform();
    GameObject& slideArea = MakeElement(slider->gameObject(), "Handle Slide Area", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-20, 0}}).gameObject();
    slider->handleRect = &MakeImage(slideArea, "Handle", {.size = {20, 0}}).rectTransform();
    slider->onValueChanged.AddListener([this](const MethodArg& value) { changes.push_back(std::get<float>(value)); });
    slider->UpdateVisuals();
  }

  testing::Harness harness;
  Slider* slider = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, ADragMovesTheValueRoundsItAndClampsItAtTheEnds) {
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  struct Move {
    float to;
    float expected;
  };
  std::vector<float> expectedChanges;
  for (Move move : {Move{3.4f, 3}, {3.6f, 4}, {4.2f, 4}, {25, 10}, {-5, 0}}) {
    float before = slider->value();
    EXPECT_TRUE(harness.MoveSlider("Canvas/Volume", move.to));
    EXPECT_EQ(slider->value(), move.expected) << "dragged to " << move.to;
    if (move.expected != before) expectedChanges.push_back(move.expected);
  }
  EXPECT_EQ(changes, expectedChanges);  // once per change, never for a drag that lands on the same value
}

TEST_F(SliderTest, GrabbingTheHandleKeepsTheValueUntilItMoves) {
  slider->SetValueWithoutNotify(0.25f);
  ScriptedInputSource& pointer = harness.input();
  glm::vec2 handle = slider->handleRect->screenRect().center();
  pointer.MoveMouse(handle + glm::vec2(4, 0));  // a little off the handle's centre
  pointer.MouseDown();
  harness.Step();
  EXPECT_EQ(slider->value(), 0.25f);
  EXPECT_TRUE(changes.empty());
  pointer.MoveMouse(handle + glm::vec2(4 + 50, 0));  // a quarter of the 200 px slide area
  harness.Step();
  EXPECT_NEAR(slider->value(), 0.5f, 1e-5f);
  pointer.MouseUp();
  harness.Step();
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(SliderTest, PressingTheTrackJumpsToThePress) {
  glm::vec2 track = slider->ScreenPointFor(0.75f);
  harness.input().MoveMouse(track);
  harness.input().MouseDown();
  harness.input().MouseUp();
  harness.Step();
  EXPECT_NEAR(slider->value(), 0.75f, 1e-5f);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_NEAR(changes[0], 0.75f, 1e-5f);
}

TEST_F(SliderTest, CodeSettingFiresOnlyWhenTheValueChanges) {
  slider->SetValue(0.5f);
  slider->SetValue(0.5f);
  slider->SetValueWithoutNotify(0.7f);
  EXPECT_EQ(slider->value(), 0.7f);
  slider->SetValue(3);  // clamped to 1
  slider->SetValue(2);  // still 1: no change
  EXPECT_EQ(slider->value(), 1.0f);
  EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f}));

  // The value reads within whatever range is set later, in any order.
  slider->SetValueWithoutNotify(40);
  slider->maxValue = 100;
  EXPECT_EQ(slider->value(), 40.0f);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.4f);
}

TEST_F(SliderTest, TheFillAndHandleShowTheValue) {
  slider->SetValue(0.25f);
  EXPECT_EQ(slider->fillRect->anchorMax, glm::vec2(0.25f, 1));
  EXPECT_EQ(slider->handleRect->anchorMin, glm::vec2(0.25f, 0));
  Rect area = slider->slideArea();
  EXPECT_NEAR(slider->handleRect->screenRect().center().x, area.min.x + 0.25f * area.width(), 1e-3f);
  EXPECT_NEAR(slider->fillRect->screenRect().width(), 0.25f * 200, 1e-3f);

  slider->direction = SliderDirection::RightToLeft;
  slider->UpdateVisuals();
  EXPECT_EQ(slider->fillRect->anchorMin, glm::vec2(0.75f, 0));
  EXPECT_TRUE(harness.MoveSlider("Canvas/Volume", 0.9f));
  EXPECT_NEAR(slider->value(), 0.9f, 1e-5f);
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresDrags) {
  slider->interactable = false;
  EXPECT_FALSE(harness.MoveSlider("Canvas/Volume", 1));
  EXPECT_EQ(slider->value(), 0.0f);
  EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, ABoundMethodGetsTheNewValue) {
  // Bound as the menu binds its volume sliders: the event's own value is passed on.
  auto& setting = *harness.CreateObject("Settings").AddComponent<VolumeSetting>();
  slider->onValueChanged.AddCall({setting.gameObject(), "VolumeSetting", "SetVolume", {}, true});
  EXPECT_TRUE(harness.MoveSlider("Canvas/Volume", 0.5f));
  EXPECT_NEAR(setting.volume, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace engine
