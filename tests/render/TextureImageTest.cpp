// Mipmaps made on the processor: a colour texture averaged in linear light (a naive mean
// of sRGB values darkens every edge between light and dark), data as it is, and images
// of odd or one-texel sides halved down to a single texel.
#include <gtest/gtest.h>

#include "render/TextureImage.h"

namespace render {
namespace {

TextureImage Image(int width, int height, std::vector<std::uint8_t> rgba) { return {width, height, std::move(rgba)}; }

TEST(TextureImageTest, HalvingAveragesColourInLinearLightAndDataAsItIs) {
  // Black and white texels in a checker, alpha 0 and 255 beside them.
  TextureImage checker = Image(2, 2, {0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0});
  struct Case {
    bool srgb;
    int colour;
  } cases[] = {{true, 188}, {false, 128}};  // 188: half of white's light, as the screen shows it
  for (const Case& c : cases) {
    SCOPED_TRACE(c.srgb);
    TextureImage half = checker.HalfSize(c.srgb);
    ASSERT_EQ(half.width, 1);
    ASSERT_EQ(half.height, 1);
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(half.rgba[static_cast<size_t>(channel)], c.colour, 1);
    EXPECT_NEAR(half.rgba[3], 128, 1) << "alpha is a share, not light";
  }
  // A flat colour keeps its value exactly at every level.
  TextureImage grey = Image(2, 2, std::vector<std::uint8_t>(16, 77));
  EXPECT_EQ(grey.HalfSize(true).rgba, std::vector<std::uint8_t>(4, 77));
}

TEST(TextureImageTest, ALongThinImageHalvesDownToOneTexel) {
  TextureImage strip = Image(4, 1, {10, 10, 10, 255, 30, 30, 30, 255, 50, 50, 50, 255, 70, 70, 70, 255});
  TextureImage half = strip.HalfSize(false);
  ASSERT_EQ(half.width, 2);
  ASSERT_EQ(half.height, 1);
  EXPECT_EQ(half.rgba[0], 20);
  EXPECT_EQ(half.rgba[4], 60);
  TextureImage one = half.HalfSize(false);
  ASSERT_EQ(one.width, 1);
  ASSERT_EQ(one.height, 1);
  EXPECT_EQ(one.rgba[0], 40);
}

}  // namespace
}  // namespace render
