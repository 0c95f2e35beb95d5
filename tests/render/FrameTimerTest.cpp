// The windowed frame's length: nominal first frames, stalls cut to a tenth of a second,
// nothing while minimised, and the wait a frame-rate cap asks for.
#include <gtest/gtest.h>

#include "render/FrameTimer.h"

namespace render {
namespace {

TEST(FrameTimerTest, StepsMeasureTheGapButNeverMoreThanATenth) {
  FrameTimer timer;
  EXPECT_DOUBLE_EQ(*timer.Tick(10.0, false), 1.0 / 60.0);  // nothing measured yet
  EXPECT_NEAR(*timer.Tick(10.016, false), 0.016, 1e-9);
  EXPECT_NEAR(*timer.Tick(15.0, false), 0.1, 1e-12);  // a five-second stall
  EXPECT_NEAR(*timer.Tick(14.0, false), 0.0, 1e-12);  // a clock that went back steps nothing
}

TEST(FrameTimerTest, MinimisedTheGameHoldsAndTheFirstFrameBackIsShort) {
  FrameTimer timer;
  timer.Tick(0.0, false);
  timer.Tick(0.016, false);
  EXPECT_FALSE(timer.Tick(0.5, true).has_value());
  EXPECT_FALSE(timer.Tick(120.0, true).has_value());
  std::optional<double> back = timer.Tick(300.0, false);  // minutes later
  ASSERT_TRUE(back.has_value());
  EXPECT_LE(*back, FrameTimer::kMaxFrameSeconds);
  EXPECT_NEAR(*timer.Tick(300.02, false), 0.02, 1e-9);
}

TEST(FrameTimerTest, ACapWaitsOutTheRestOfTheFrame) {
  struct Case {
    double start, now, cap, wait;
  };
  for (Case c : {Case{0, 0.004, 100, 0.006}, {0, 0.02, 100, 0}, {0, 0.001, 0, 0}, {1, 1.010, 60, 1.0 / 60 - 0.010}})
    EXPECT_NEAR(FrameTimer::WaitForCap(c.start, c.now, c.cap), c.wait, 1e-12) << "cap " << c.cap << " after " << c.now - c.start;
}

}  // namespace
}  // namespace render
