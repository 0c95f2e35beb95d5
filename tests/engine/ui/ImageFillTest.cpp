// The part of a filled image that is drawn: bars from either end and dials from any
// of the four origins, either way round.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

// Shoelace formula: the cross products of neighbouring corners add up to twice the signed area.
// For (0,0), (30,0), (30,50), (0,50) they are 0, 1500, 1500 and 0, which gives 1500. The modulo
// joins the last corner to the first, and an empty polygon gives 0.
float Area(const std::vector<glm::vec2>& polygon) {
  float twice = 0;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2& a = polygon[i];
    const glm::vec2& b = polygon[(i + 1) % polygon.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;  // positive: anticlockwise
}

void ExpectBounds(const std::vector<glm::vec2>& polygon, const Rect& expected, const std::string& what) {
  // front() needs at least one point. A failed ASSERT leaves this helper but not the test that
  // called it.
  ASSERT_FALSE(polygon.empty()) << what;
  Rect bounds{polygon.front(), polygon.front()};
  for (const glm::vec2& point : polygon) bounds = {glm::min(bounds.min, point), glm::max(bounds.max, point)};
  EXPECT_NEAR(bounds.min.x, expected.min.x, 1e-3f) << what;
  EXPECT_NEAR(bounds.min.y, expected.min.y, 1e-3f) << what;
  EXPECT_NEAR(bounds.max.x, expected.max.x, 1e-3f) << what;
  EXPECT_NEAR(bounds.max.y, expected.max.y, 1e-3f) << what;
}

class ImageFillTest : public ::testing::Test {
 protected:
  // Sets every fill property anew on the one shared image, so no row of a table depends on what
  // the row before it left behind.
  Image& Filled(FillMethod method, int origin, float amount, bool clockwise = true) {
    image.imageType = ImageType::Filled;
    image.fillMethod = method;
    image.fillOrigin = origin;
    image.fillClockwise = clockwise;
    image.SetFillAmount(amount);
    return image;
  }

  testing::Harness harness;
  Image& image = *harness.CreateObject("Bar").AddComponent<Image>();
};

TEST_F(ImageFillTest, BarsFillFromTheirOrigin) {
  const Rect rect{{0, 0}, {100, 50}};
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    Rect drawn;
  };
  // The amount is a share of the side along the fill: 0.3 of a width of 100 is 30 units, so a bar
  // from the right covers x from 70 to 100.
  for (Case c : {Case{FillMethod::Horizontal, Image::kOriginLeft, 0.3f, {{0, 0}, {30, 50}}},
                 Case{FillMethod::Horizontal, Image::kOriginRight, 0.3f, {{70, 0}, {100, 50}}},
                 Case{FillMethod::Vertical, Image::kOriginBottom, 0.5f, {{0, 0}, {100, 25}}},
                 Case{FillMethod::Vertical, Image::kOriginTop, 0.5f, {{0, 25}, {100, 50}}}}) {
    auto polygon = Filled(c.method, c.origin, c.amount).FilledArea(rect);
    std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin);
    ASSERT_EQ(polygon.size(), 4u) << what;
    ExpectBounds(polygon, c.drawn, what);
    // A positive area means the corners run anticlockwise, and this must hold for fills from the
    // far end too.
    EXPECT_GT(Area(polygon), 0) << what;
  }
}

TEST_F(ImageFillTest, DialsSweepFromTheirOriginEitherWayRound) {
  const Rect square{{0, 0}, {100, 100}};
  struct Case {
    int origin;
    float amount;
    bool clockwise;
    Rect drawn;
  };
  // The sweep turns about the centre at (50, 50). An eighth anticlockwise from the right is the
  // triangle (50,50), (100,50), (100,100): its bounds are a full quarter of the square, but its
  // area is 1250, so bounds and area are both checked.
  for (Case c : {Case{Image::kRadialBottom, 0.25f, true, {{0, 0}, {50, 50}}},      // bottom round to the left
                 Case{Image::kRadialTop, 0.5f, true, {{50, 0}, {100, 100}}},        // the right half
                 Case{Image::kRadialRight, 0.125f, false, {{50, 50}, {100, 100}}},  // up to the top-right corner
                 Case{Image::kRadialLeft, 1.0f, true, square}}) {
    auto polygon = Filled(FillMethod::Radial360, c.origin, c.amount, c.clockwise).FilledArea(square);
    std::string what = "origin " + std::to_string(c.origin) + " amount " + std::to_string(c.amount);
    // The full square measures 100 by 100, hence the 10000. On a square, equal shares of the turn
    // cover equal areas for the amounts used here.
    EXPECT_NEAR(Area(polygon), c.amount * 10000, 1e-2f) << what;
    ExpectBounds(polygon, c.drawn, what);
  }
}

TEST_F(ImageFillTest, TheAmountStaysWithinZeroAndOne) {
  EXPECT_TRUE(Filled(FillMethod::Horizontal, 0, 0).FilledArea({{0, 0}, {10, 10}}).empty());
  image.SetFillAmount(1.7f);
  EXPECT_EQ(image.fillAmount(), 1.0f);
  image.SetFillAmount(-0.2f);
  EXPECT_EQ(image.fillAmount(), 0.0f);
  // The fill amount is still 0 from the line before, yet the whole rectangle comes back.
  image.imageType = ImageType::Simple;
  EXPECT_EQ(image.FilledArea({{0, 0}, {10, 10}}).size(), 4u);  // only a filled image is cut
}

}  // namespace
}  // namespace engine
