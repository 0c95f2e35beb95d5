// A sideways list of buttons in a scroll view, like the mission list: dragging scrolls
// it without clicking, a tap clicks, the viewport clips, and the position reads back.
#include <gtest/gtest.h>

#include <string>

#include "UiBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeElement;
using uitest::MakeImage;

class ScrollRectTest : public ::testing::Test {
 protected:
  ScrollRectTest() {
    GameObject& root = MakeCanvas(harness, {800, 600}).gameObject();
    Image& frame = MakeImage(root, "Missions", {.size = {300, 100}});
    scroll = frame.gameObject().AddComponent<ScrollRect>();
    scroll->vertical = false;
    RectTransform& viewport = MakeElement(frame.gameObject(), "Viewport", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    viewport.gameObject().AddComponent<RectMask2D>();
    scroll->viewport = &viewport;
    RectTransform& content =
        MakeElement(viewport.gameObject(), "Content", {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 1}, .size = {0, 0}});
    content.gameObject().AddComponent<HorizontalLayoutGroup>()->fitContentSize = true;
    scroll->content = &content;
    for (int i = 0; i < 10; ++i) {
      Image& face = MakeImage(content.gameObject(), "Mission" + std::to_string(i), {.size = {100, 100}});
      auto& button = *face.gameObject().AddComponent<Button>();
      button.onClick.AddListener([this, i](const MethodArg&) { clicked = i; });
    }
    harness.Step();
  }

  float contentLeft() const { return scroll->content->screenRect().min.x; }

  testing::Harness harness;
  ScrollRect* scroll = nullptr;
  int clicked = -1;
};

TEST_F(ScrollRectTest, ADragScrollsTheListAndDoesNotClickTheButtonUnderIt) {
  EXPECT_EQ(contentLeft(), 250.0f);
  EXPECT_EQ(scroll->normalizedPosition().x, 0.0f);
  harness.DragElement("Canvas/Missions/Viewport/Content/Mission1", {-150, 0});
  EXPECT_EQ(contentLeft(), 100.0f);
  EXPECT_EQ(clicked, -1);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 150.0f / 700.0f, 1e-5f);
}

TEST_F(ScrollRectTest, ClampedMovementStopsAtEitherEnd) {
  harness.DragElement("Canvas/Missions/Viewport/Content/Mission1", {-5000, 0});
  EXPECT_EQ(scroll->content->screenRect().max.x, scroll->viewRect().max.x);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1.0f);
  harness.DragElement("Canvas/Missions/Viewport/Content/Mission9", {5000, 0});
  EXPECT_EQ(contentLeft(), 250.0f);
}

TEST_F(ScrollRectTest, ATapClicksAndTheViewportClipsWhatLiesOutside) {
  EXPECT_TRUE(harness.PressButton("Canvas/Missions/Viewport/Content/Mission2"));
  EXPECT_EQ(clicked, 2);
  clicked = -1;
  EXPECT_FALSE(harness.PressButton("Canvas/Missions/Viewport/Content/Mission5"));  // beyond the viewport's edge
  EXPECT_EQ(clicked, -1);
}

TEST_F(ScrollRectTest, SettingThePositionOrTheContentsLocalPositionScrolls) {
  scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(contentLeft(), 250.0f - 350.0f, 1e-3f);

  // As the mission list brings a button into view: read local positions after a layout,
  // then move the content by its local position.
  Canvas::ForceUpdateCanvases();
  Transform& content = scroll->content->transform();
  float childX = content.GetChild(4).localPosition().x;
  float viewportX = scroll->viewport->transform().localPosition().x;
  EXPECT_EQ(childX, 450.0f);
  EXPECT_EQ(viewportX, 0.0f);
  content.SetLocalPosition({-(viewportX + childX), 0, 0});
  Canvas::ForceUpdateCanvases();
  // Local positions are relative to the parent's pivot: the button's centre now sits on
  // the viewport's, in the middle of the view.
  EXPECT_EQ(harness.ScreenCenterOf("Canvas/Missions/Viewport/Content/Mission4").x, 400.0f);
  EXPECT_EQ(scroll->content->anchoredPosition.x, -300.0f);
}

TEST_F(ScrollRectTest, TheWheelScrollsSidewaysListsToo) {
  harness.input().MoveMouse(harness.ScreenCenterOf("Canvas/Missions"));
  harness.input().Wheel({0, 1});
  harness.Step();
  EXPECT_EQ(contentLeft(), 250.0f - scroll->scrollSensitivity);
}

}  // namespace
}  // namespace engine
