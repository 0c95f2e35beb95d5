// Game time, fixed steps and time scale.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Counts fixed and ordinary updates and records the delta seen inside FixedUpdate, so that the
// tests can set them against the clock. Each test picks a frame length, steps the harness and
// compares scaled time, unscaled time and step counts.
struct StepCounter : Component {
  int fixedSteps = 0;
  int updates = 0;
  float fixedDelta = 0;
  void FixedUpdate() override {
    ++fixedSteps;
    fixedDelta = Time::deltaTime();
  }
  void Update() override { ++updates; }
};

TEST(TimeTest, FixedStepsFollowGameTimeWithAnAccumulator) {
  testing::Harness harness({.frameSeconds = 0.05});
  auto& counter = *harness.CreateObject("A").AddComponent<StepCounter>();
  // One 0.05 s frame holds 2.5 steps of 0.02 s, so the remainder must carry over for four frames
  // to give 10 steps and not 8.
  harness.Step(4);  // 0.2 s of game time
  EXPECT_EQ(counter.updates, 4);
  EXPECT_EQ(counter.fixedSteps, 10);
  EXPECT_FLOAT_EQ(counter.fixedDelta, 0.02f) << "deltaTime reads the fixed step inside FixedUpdate";
  EXPECT_NEAR(Time::time(), 0.2, 1e-6);
  EXPECT_EQ(Time::frameCount(), 4);
}

TEST(TimeTest, TimeScaleScalesGameTimeAndZeroStopsIt) {
  testing::Harness harness({.frameSeconds = 0.1});
  auto& counter = *harness.CreateObject("A").AddComponent<StepCounter>();
  Time::SetTimeScale(0.5f);
  // Two 0.1 s frames at half scale make 0.1 s of game time, which is 5 fixed steps.
  harness.Step(2);
  EXPECT_NEAR(Time::time(), 0.1, 1e-6);
  EXPECT_NEAR(Time::deltaTime(), 0.05, 1e-6);
  EXPECT_EQ(counter.fixedSteps, 5);

  Time::SetTimeScale(0);
  int fixedBefore = counter.fixedSteps;
  // Ten more frames bring the updates to 2 + 10 = 12 and real time to 0.2 + 1.0 = 1.2 s.
  harness.Step(10);
  EXPECT_NEAR(Time::time(), 0.1, 1e-6) << "game time stands still";
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_EQ(counter.fixedSteps, fixedBefore) << "no fixed steps";
  EXPECT_EQ(counter.updates, 12) << "Update goes on";
  EXPECT_NEAR(Time::unscaledTime(), 1.2, 1e-6) << "real time goes on";
  EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1, 1e-6);
}

TEST(TimeTest, LongFramesAreCappedSoFixedStepsCannotRunAway) {
  testing::Harness harness({.frameSeconds = 5.0});
  auto& counter = *harness.CreateObject("A").AddComponent<StepCounter>();
  harness.Step();
  // Only game time is capped, at a third of a second for this frame; unscaled time below still
  // takes the full 5 s.
  EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
  EXPECT_EQ(counter.fixedSteps, 16);  // floor((1/3) / 0.02)
  EXPECT_NEAR(Time::unscaledTime(), 5.0, 1e-6);
}

TEST(TimeTest, TimeSinceLevelLoadCountsFromTheSceneLoad) {
  testing::Harness harness({.frameSeconds = 0.25});
  harness.Step(4);
  // 1.0 s has passed by now. Time::time() runs on to 1.5 across the load, while the level's own
  // time covers just the two frames after it.
  harness.runtime().ReplaceActiveScene("Next", 1);
  harness.runtime().MarkSceneLoaded();
  harness.Step(2);
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 0.5, 1e-6);
  EXPECT_NEAR(Time::time(), 1.5, 1e-6);
}

}  // namespace
}  // namespace engine
