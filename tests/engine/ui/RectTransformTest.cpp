// Rectangles of nested elements for anchors and pivots, on two screen sizes with the
// canvas scaling against a reference resolution, and the local positions the layout writes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "UiBuilder.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
namespace {

using uitest::MakeCanvas;
using uitest::MakeElement;
using uitest::Placement;

// Checks each edge to a thousandth of a pixel, so that rounding in the scale does not fail a test.
// The text names the element, as many calls share these lines.
void ExpectRect(const Rect& actual, glm::vec2 min, glm::vec2 max, const std::string& what) {
  EXPECT_NEAR(actual.min.x, min.x, 1e-3f) << what;
  EXPECT_NEAR(actual.min.y, min.y, 1e-3f) << what;
  EXPECT_NEAR(actual.max.x, max.x, 1e-3f) << what;
  EXPECT_NEAR(actual.max.y, max.y, 1e-3f) << what;
}

TEST(CanvasScaleTest, ReferenceResolutionBlendsWidthAndHeight) {
  testing::Harness harness;
  Canvas& canvas = *harness.CreateObject("Canvas").AddComponent<Canvas>();
  canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
  canvas.referenceResolution = {800, 600};
  struct Case {
    glm::vec2 screen;
    float match;
    float scale;
  };
  // On 1600 by 600 the width ratio is 2 and the height ratio 1. Halfway between them is 2^0.5 *
  // 1^0.5, the square root of 2, and not the plain average 1.5. In the same way 0.5 and 2 on 400
  // by 1200 blend to 1.
  for (Case c : {Case{{800, 600}, 0, 1}, {{1600, 1200}, 0.3f, 2}, {{1600, 600}, 0, 2}, {{1600, 600}, 1, 1},
                 {{1600, 600}, 0.5f, std::sqrt(2.0f)}, {{400, 1200}, 0.5f, 1}}) {
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
  // Expanding keeps the whole reference on screen, whichever side is short; the match is ignored.
  canvas.screenMatchMode = CanvasMatchMode::Expand;
  // The smaller ratio wins: 2340 / 800 is 2.925 and 1080 / 600 is 1.8, so the scale is 1.8.
  for (Case c : {Case{{1600, 600}, 0.5f, 1}, {{400, 1200}, 0.5f, 0.5f}, {{1600, 1200}, 0, 2}, {{2340, 1080}, 1, 1.8f}}) {
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFor(c.screen), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y << " expanding";
  }
  canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
  canvas.scaleFactor = 1.5f;
  // In this mode the screen size plays no part, so an arbitrary one is passed.
  EXPECT_FLOAT_EQ(canvas.ScaleFor({123, 456}), 1.5f);
}

TEST(RectTransformTest, NestedRectanglesFollowAnchorsPivotsAndTheCanvasScale) {
  struct Screen {
    glm::vec2 size;
    float scale;  // what the canvas's reference scaling gives on it
  };
  // The second screen is exactly twice the reference, so one set of expected numbers, multiplied
  // by the scale, serves both passes.
  for (Screen screen : {Screen{{800, 600}, 1}, Screen{{1600, 1200}, 2}}) {
    testing::Harness harness;
    Canvas& canvas = MakeCanvas(harness, screen.size);
    canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {800, 600};
    GameObject& root = canvas.gameObject();
    RectTransform& centred = MakeElement(root, "Centred", {.size = {100, 50}});
    RectTransform& corner =
        MakeElement(root, "Corner", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {-10, -20}, .size = {200, 100}});
    // On stretched anchors the size is added to the span between them: 800 - 20 by 600 - 40 gives
    // 780 by 560, centred, which is (10, 20) to (790, 580).
    RectTransform& stretched = MakeElement(root, "Stretched", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-20, -40}});
    RectTransform& inner =
        MakeElement(corner.gameObject(), "Inner", {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = {5, 5}, .size = {10, 10}});
    RectTransform& half =
        MakeElement(stretched.gameObject(), "Half", {.anchorMin = {0.5f, 0}, .anchorMax = {1, 0.5f}, .size = {0, 0}});

    float s = screen.scale;
    std::string at = " at " + std::to_string(static_cast<int>(screen.size.x));
    ExpectRect(canvas.GetComponent<RectTransform>()->screenRect(), {0, 0}, screen.size, "canvas" + at);
    ExpectRect(centred.screenRect(), glm::vec2(350, 275) * s, glm::vec2(450, 325) * s, "centred" + at);
    // The anchor is the canvas corner (800, 600). The offset (-10, -20) puts the pivot, the
    // element's own top right corner, at (790, 580), and the size reaches back from there to (590,
    // 480).
    ExpectRect(corner.screenRect(), glm::vec2(590, 480) * s, glm::vec2(790, 580) * s, "corner" + at);
    ExpectRect(stretched.screenRect(), glm::vec2(10, 20) * s, glm::vec2(790, 580) * s, "stretched" + at);
    ExpectRect(inner.screenRect(), glm::vec2(595, 485) * s, glm::vec2(605, 495) * s, "inner" + at);
    // The anchors are shares of the parent and not of the canvas: half of 780 from x = 10 is 400,
    // and half of 560 from y = 20 is 300.
    ExpectRect(half.screenRect(), glm::vec2(400, 20) * s, glm::vec2(790, 300) * s, "half" + at);
    EXPECT_EQ(half.rect().size(), glm::vec2(390, 280)) << at;  // canvas units whatever the screen
  }
}

TEST(RectTransformTest, LocalScaleScalesTheElementAboutItsPivotAndItsChildren) {
  testing::Harness harness;
  GameObject& root = MakeCanvas(harness, {800, 600}).gameObject();
  RectTransform& panel = MakeElement(root, "Panel", {.size = {100, 100}});
  panel.transform().SetLocalScale({2, 0.5f, 1});
  RectTransform& child = MakeElement(panel.gameObject(), "Child", {.position = {10, 10}, .size = {10, 10}});
  // The pivot is the centre, (400, 300), and stays put while 100 by 100 becomes 200 by 50.
  ExpectRect(panel.screenRect(), {300, 275}, {500, 325}, "panel");
  // The parent's scale applies to the child's offset and size alike: (10, 10) becomes (20, 5), so
  // the centre is (420, 305), and the size becomes 20 by 5.
  ExpectRect(child.screenRect(), {410, 302.5f}, {430, 307.5f}, "child");
}

TEST(RectTransformTest, LayoutWritesLocalPositionsAndFoldsBackOnesSetFromCode) {
  testing::Harness harness;
  GameObject& root = MakeCanvas(harness, {800, 600}).gameObject();
  RectTransform& corner =
      MakeElement(root, "Corner", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .position = {-10, -20}, .size = {200, 100}});
  // The layout is what writes local positions, so it has to run before one is read.
  Canvas::ForceUpdateCanvases();
  // The pivot relative to the canvas's centre, in canvas units.
  EXPECT_EQ(corner.transform().localPosition(), glm::vec3(390, 280, 0));

  corner.transform().SetLocalPosition({0, 0, 0});  // as code moving a scroll view's content does
  // With the pivot moved to the canvas's centre, the element reaches 200 to the left and 100 down
  // from (400, 300). The rectangle has to be right even before a layout has taken up the move.
  ExpectRect(corner.screenRect(), {200, 200}, {400, 300}, "moved before the layout");
  Canvas::ForceUpdateCanvases();
  // The layout turns the move into an anchored position: from the anchor at (800, 600) to the
  // pivot at (400, 300) is (-400, -300).
  EXPECT_EQ(corner.anchoredPosition, glm::vec2(-400, -300));
  EXPECT_EQ(corner.transform().localPosition(), glm::vec3(0, 0, 0)) << "the move is counted once";
  ExpectRect(corner.screenRect(), {200, 200}, {400, 300}, "moved after the layout");

  // The screen grows: the element stays anchored to the top-right corner.
  harness.input().ResizeScreen(1000, 600);
  harness.Step();
  // The anchor is now at (1000, 600), so the same anchored position puts the pivot at (600, 300).
  // Measured from the new centre, (500, 300), that is 100 to the right.
  ExpectRect(corner.screenRect(), {400, 200}, {600, 300}, "after the resize");
  EXPECT_EQ(corner.transform().localPosition(), glm::vec3(100, 0, 0));
}

TEST(RectTransformTest, ALayoutRedoesAnElementWhenItOrAnythingAboveItChanged) {
  testing::Harness harness;
  GameObject& root = MakeCanvas(harness, {800, 600}).gameObject();
  RectTransform& panel = MakeElement(root, "Panel", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-200, -200}});
  RectTransform& badge = MakeElement(panel.gameObject(), "Badge", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .size = {20, 20}});
  Transform& at = badge.transform();
  Canvas::ForceUpdateCanvases();
  // The panel is 600 by 400 and local positions count from its centre, so its corner is at (300,
  // 200).
  EXPECT_EQ(at.localPosition(), glm::vec3(300, 200, 0)) << "the panel's top-right corner";
  struct Case {
    const char* name;
    std::function<void()> change;
    glm::vec3 expected;
  };
  // The rows build on each other, so their order matters. The panel shrinks to 400 by 200, which
  // puts its corner at (200, 100); the badge then changes to the opposite corner, (-200, -100);
  // the wider screen makes the panel 600 by 200, giving (-300, -100). The last row also checks
  // that a depth set from code survives.
  const Case cases[] = {
      {"nothing changed", [] {}, {300, 200, 0}},
      {"the panel shrinks", [&] { panel.sizeDelta = {-400, -400}; }, {200, 100, 0}},
      {"the badge's own anchors", [&] { badge.SetAnchors({0, 0}, {0, 0}); }, {-200, -100, 0}},
      {"the screen", [&] { harness.input().ResizeScreen(1000, 600), harness.Step(); }, {-300, -100, 0}},
      {"a move from code is kept", [&] { at.SetLocalPosition({5, 6, 7}); }, {5, 6, 7}},
  };
  for (const Case& test : cases) {
    test.change();
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(at.localPosition(), test.expected) << test.name;
  }
}

TEST(RectTransformTest, SetSizeKeepsTheAnchorsAndGivesTheRequestedSize) {
  testing::Harness harness;
  GameObject& root = MakeCanvas(harness, {800, 600}).gameObject();
  RectTransform& bar = MakeElement(root, "Bar", {.anchorMin = {0, 0.5f}, .anchorMax = {1, 0.5f}, .size = {0, 10}});
  bar.SetSize({300, 40});
  EXPECT_EQ(bar.rect().size(), glm::vec2(300, 40));
  // Across, the anchors span the whole 800, so a width of 300 needs 300 - 800 = -500. Upwards they
  // coincide, so the height is taken as it is.
  EXPECT_EQ(bar.sizeDelta, glm::vec2(-500, 40));
}

TEST(LayoutGroupTest, PlacesChildrenInARowAndFitsTheContent) {
  testing::Harness harness;
  GameObject& root = MakeCanvas(harness, {800, 600}).gameObject();
  // Anchored to the left edge with no width of its own, so the width measured below comes from the
  // group's fitting. The height follows the canvas.
  RectTransform& content =
      MakeElement(root, "Content", {.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 1}, .size = {0, 0}});
  auto& row = *content.gameObject().AddComponent<HorizontalLayoutGroup>();
  row.spacing = 10;
  row.paddingLeft = 20;
  row.paddingRight = 5;
  row.paddingTop = 4;
  row.fitContentSize = true;
  for (int i = 0; i < 3; ++i) MakeElement(content.gameObject(), "Item" + std::to_string(i), {.size = {100, 50}});
  content.transform().GetChild(1).gameObject().SetActive(false);  // hidden items take no room

  Canvas::ForceUpdateCanvases();
  // Left padding, two visible items with one gap between them, and right padding: 235. The hidden
  // item takes away its gap as well as its width.
  EXPECT_EQ(content.rect().size(), glm::vec2(20 + 100 + 10 + 100 + 5, 600));
  Transform& first = content.transform().GetChild(0);
  Transform& last = content.transform().GetChild(2);
  // Local positions: pivots relative to the content's top-left pivot.
  EXPECT_EQ(first.localPosition(), glm::vec3(70, -29, 0));
  // One item and one gap further on: 20 + 100 + 10 + 50.
  EXPECT_EQ(last.localPosition(), glm::vec3(180, -29, 0));
  ExpectRect(last.gameObject().GetComponent<RectTransform>()->screenRect(), {130, 546}, {230, 596}, "last item");

  // Switched off, the group leaves its children where they are; switched on, it places them.
  row.SetEnabled(false);
  // Changed while the group is off, so the next layout would shift the last item if it still
  // listened to the group.
  row.spacing = 30;
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(last.localPosition(), glm::vec3(180, -29, 0));
  row.SetEnabled(true);
  Canvas::ForceUpdateCanvases();
  // The new spacing counts now: 20 + 100 + 30 + 50.
  EXPECT_EQ(last.localPosition(), glm::vec3(200, -29, 0));
}

// Records where an element is as the frame's Update sees it.
class PositionProbe : public Component {
 public:
  // Has to be set before the first step, as Update reads through it without a check.
  Transform* watched = nullptr;
  // Starts at a value that no test expects, so an Update that did not run cannot pass for a
  // correct position.
  glm::vec3 seen{-1};
  void Update() override { seen = watched->localPosition(); }
};

TEST(CanvasLayoutTest, ACanvasShownOrAScreenResizedBetweenFramesIsLaidOutBeforeUpdate) {
  testing::Harness harness;
  Canvas& canvas = MakeCanvas(harness, {800, 600});
  RectTransform& corner =
      MakeElement(canvas.gameObject(), "Corner", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .pivot = {1, 1}, .size = {10, 10}});
  auto& probe = *harness.CreateObject("Probe").AddComponent<PositionProbe>();
  probe.watched = &corner.transform();
  harness.Step();
  // No layout is forced in this test; the frame itself has to run one before Update. The top right
  // corner is half of 800 by 600 away from the centre.
  EXPECT_EQ(probe.seen, glm::vec3(400, 300, 0)) << "a canvas made between frames";

  harness.input().ResizeScreen(1000, 800);
  harness.Step();
  EXPECT_EQ(probe.seen, glm::vec3(500, 400, 0)) << "the new screen, in the frame it arrives";

  canvas.SetEnabled(false);
  // Moved while the canvas is off, so the probe must go on seeing the old place until the canvas
  // is back.
  corner.anchoredPosition = {-50, -50};
  harness.Step();
  EXPECT_EQ(probe.seen, glm::vec3(500, 400, 0)) << "a canvas switched off is not laid out";
  canvas.SetEnabled(true);
  harness.Step();
  // The corner at (500, 400) plus the offset of (-50, -50) that had been waiting.
  EXPECT_EQ(probe.seen, glm::vec3(450, 350, 0)) << "switched on again between frames";
}

}  // namespace
}  // namespace engine
