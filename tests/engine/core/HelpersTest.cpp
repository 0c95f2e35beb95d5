// Number texts, math helpers, random ranges and application services.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Mathf.h"
#include "engine/core/ParseNumber.h"
#include "engine/core/Random.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// The width counts digits, not the sign, so -5 gives "-05". The smallest int is in the list
// because its magnitude does not fit an int, which a plain negation would overflow.
TEST(FormatTest, TwoDigitPattern) {
  const std::pair<int, const char*> ints[] = {{0, "00"},    {7, "07"},   {10, "10"},
                                              {123, "123"}, {-5, "-05"}, {std::numeric_limits<int>::min(), "-2147483648"}};
  for (auto [value, text] : ints) EXPECT_EQ(Format00(value), text) << value;
  // Halves round away from zero, so 2.5 gives "03" and -2.5 gives "-03". A value that rounds to
  // zero loses its sign, so -0.4 gives "00" and not "-00".
  const std::pair<float, const char*> floats[] = {{0.0f, "00"},   {2.5f, "03"},  {2.49f, "02"}, {9.6f, "10"},
                                                  {59.5f, "60"},  {-0.4f, "00"}, {-2.5f, "-03"}, {100.2f, "100"}};
  for (auto [value, text] : floats) EXPECT_EQ(Format00(value), text) << value;
  EXPECT_EQ(FormatDecimal(1500), "1500");
}

TEST(ParseNumberTest, TakesAWholePlainNumberOnly) {
  const std::pair<const char*, double> numbers[] = {{"1.5", 1.5}, {"-2", -2}, {"3e-2", 0.03}, {".5", 0.5}, {"0", 0}, {"1e300", 1e300}};
  for (auto [text, value] : numbers) {
    // 99 matches none of the numbers, so the check on the value can't pass by accident when
    // nothing was written.
    double parsed = 99;
    EXPECT_TRUE(ParseNumber(text, parsed)) << text;
    EXPECT_DOUBLE_EQ(parsed, value) << text;
  }
  // The last two are well formed but out of range for a double: 1e999 overflows and 1e-400
  // underflows, and both count as failures, not as infinity or zero.
  for (const char* text : {"", " 1", "1 ", "+1", "0x10", "1.5x", "1,5", "e3", "-", "1e999", "1e-400"}) {
    double parsed = 99;
    EXPECT_FALSE(ParseNumber(text, parsed)) << text;
    EXPECT_EQ(parsed, 99) << text << " left the value as it was";
  }
  float single = 0;
  EXPECT_TRUE(ParseNumber("inf", single));
  EXPECT_TRUE(std::isinf(single));
  EXPECT_TRUE(ParseNumber("0.1", single));
  EXPECT_EQ(single, 0.1f) << "rounded once, to the nearest float";
  // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the range check depends on
  // the type of the output.
  EXPECT_FALSE(ParseNumber("1e39", single)) << "beyond a float's range";
  // The text need not end where the number does in memory.
  std::string_view inside = std::string_view("2.25junk").substr(0, 4);
  // The view covers the four characters "2.25" while "junk" follows directly in memory, so reading
  // up to a terminator would fail here.
  EXPECT_TRUE(ParseNumber(inside, single));
  EXPECT_EQ(single, 2.25f);
}

TEST(MathfTest, ClampedLerpAndShortestAngles) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
  // The short way from 350 to 10 is +20, and half of it gives 360. The result is not wrapped back
  // to 0. The next line goes the other way: 10 - 10 = 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(10, 350, 0.5f), 0);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(1080, 90), 90);
  // A turn of +190 is longer than half a circle, so it comes back as 190 - 360 = -170.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 190), -170);
  EXPECT_FLOAT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-2, 0, 3), 0);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
  // The result stays in the range from 0 up to the length, unlike std::fmod, which would keep the
  // sign and give -1.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
  // A range of zero width has no meaningful fraction, and the answer is 0 instead of a division by
  // zero.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0);
}

TEST(RandomTest, RangesAndSeeding) {
  RandomSource a(42), b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(0.0f, 1.0f), b.Range(0.0f, 1.0f)) << "same seed, same numbers";

  RandomSource random(7);
  std::set<int> ints;
  // Each starts at the opposite end of the range, so the draws pull them apart.
  float lowest = 1, highest = 0;
  for (int i = 0; i < 20000; ++i) {
    ints.insert(random.Range(3, 6));
    float f = random.Range(0.0f, 1.0f);
    lowest = std::min(lowest, f);
    highest = std::max(highest, f);
  }
  EXPECT_EQ(ints, (std::set<int>{3, 4, 5})) << "the upper end is excluded";
  EXPECT_GE(lowest, 0.0f);
  EXPECT_LE(highest, 1.0f);
  // An empty or reversed integer range returns its first argument, so callers get 5 in both cases.
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);

  for (int i = 0; i < 200; ++i) {
    Color c = random.ColorHSV(0, 1, 1, 1, 1, 1);  // full saturation and value
    // With saturation and value at 1, any hue has one channel at 1 and one at 0, so the extremes
    // can be checked without knowing the hue.
    float largest = std::max({c.r, c.g, c.b});
    float smallest = std::min({c.r, c.g, c.b});
    EXPECT_NEAR(largest, 1.0f, 1e-5f);
    EXPECT_NEAR(smallest, 0.0f, 1e-5f);
  }
}

TEST(RandomTest, HarnessSeedMakesRunsRepeatable) {
  float first, second;
  {
    // Each harness has its own block, so the first is destroyed before the second one seeds the
    // generator again.
    testing::Harness harness({.seed = 99});
    first = Random::Range(0.0f, 100.0f);
  }
  {
    testing::Harness harness({.seed = 99});
    second = Random::Range(0.0f, 100.0f);
  }
  EXPECT_EQ(first, second);
}

TEST(ApplicationTest, OpenUrlAcceptsOnlyWebAddressesAndNeverAShell) {
  testing::Harness harness;
  std::vector<std::string> opened;
  // The opener stands in for the platform and records what reaches it, which lets the test show
  // that refused addresses are stopped before this call.
  harness.runtime().application().urlOpener = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  EXPECT_TRUE(Application::OpenURL("https://play.example.com/store/apps/details?id=com.example.game"));
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  // The scheme is accepted here, so it is the rest of the text, with its spaces and semicolon,
  // that has to cause the refusal.
  EXPECT_FALSE(Application::OpenURL("https://example.com/a b; rm -rf ~"));
  EXPECT_FALSE(Application::OpenURL("javascript:alert(1)"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://play.example.com/store/apps/details?id=com.example.game"});
  EXPECT_EQ(harness.CountLogLines("OpenURL refused"), 3u);

  Application::SetSleepTimeout(Application::NeverSleep);
  EXPECT_EQ(Application::sleepTimeout(), Application::NeverSleep);
  Application::Quit();
  EXPECT_TRUE(Application::isQuitRequested());
}

TEST(ClockTest, HarnessClockIsFixedAndSettable) {
  testing::Harness harness({.clockUnixSeconds = 1000});
  EXPECT_DOUBLE_EQ(Clock::UnixSeconds(), 1000.0);
  // Stepping frames leaves the wall clock alone. It moves only through Advance, here from 1000 by
  // 3725 to 4725.
  harness.Step(10);
  EXPECT_DOUBLE_EQ(Clock::UnixSeconds(), 1000.0);
  harness.clock().Advance(std::chrono::seconds(3725));
  EXPECT_DOUBLE_EQ(Clock::UnixSeconds(), 4725.0);
}

}  // namespace
}  // namespace engine
