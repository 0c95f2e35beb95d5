// The flier's burst on a speed jump: the first frame and the first five seconds never
// burst, a rise must exceed 5, bursts are five seconds apart at least and are told to
// stop on the first frame more than 1.5 s after they start; and the speed slider.
#include "game/effects/MotionControl.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/media/ParticleSystem.h"
#include "engine/testing/Harness.h"
#include "game/effects/Demo3SpeedControl.h"

namespace game {
namespace {

using engine::Time;

class MotionControlTest : public ::testing::Test {
 protected:
  MotionControlTest() {
    engine::GameObject& sparks = harness.CreateObject("Sparks");
    sparks.SetActive(false);
    burst = sparks.AddComponent<engine::ParticleSystem>();
    burst->playOnAwake = false;
    sparks.SetActive(true);
    motion = harness.CreateObject("Flier").AddComponent<MotionControl>();
    motion->burst = burst;
  }

  // Steps one frame in which MotionControl sees this spline speed (the mover writes its
  // own after the component's frame step, so the value set here is the one compared).
  void StepAt(float splineSpeed) {
    motion->splineSpeed = splineSpeed;
    harness.Step();
  }
  // Steps at a steady speed so that the caller's next frame comes at most one frame
  // before seconds of game time, and not after it.
  void HoldUntil(double seconds, float splineSpeed = 1.0f) {
    while (Time::time() + 2 * harness.frameSeconds() <= seconds) StepAt(splineSpeed);
  }

  engine::testing::Harness harness;
  engine::ParticleSystem* burst = nullptr;
  MotionControl* motion = nullptr;
};

TEST_F(MotionControlTest, NoBurstOnTheFirstFrameNorInTheFirstFiveSeconds) {
  StepAt(100.0f);  // a huge speed, but nothing to compare it with yet
  EXPECT_FALSE(burst->isPlaying());
  HoldUntil(3.0f);
  StepAt(50.0f);
  EXPECT_FALSE(burst->isPlaying()) << "T0 starts at 0: no burst before 5 s";
  HoldUntil(4.999);
  StepAt(60.0f);
  EXPECT_FALSE(burst->isPlaying());
}

TEST_F(MotionControlTest, AJumpOfMoreThanFivePlaysTheBurstWhichStopsAfterOneAndAHalfSeconds) {
  HoldUntil(6.0f, 10.0f);
  StepAt(15.0f);  // a rise of exactly 5 is not a jump
  EXPECT_FALSE(burst->isPlaying());
  StepAt(20.01f);
  ASSERT_TRUE(burst->isEmitting());
  const float started = Time::time();

  // Emitting until the first frame more than 1.5 s after the start, then told to stop.
  while (Time::time() - started <= 1.5f) {
    EXPECT_TRUE(burst->isEmitting()) << "at " << Time::time() - started << " s";
    StepAt(20.0f);
  }
  EXPECT_FALSE(burst->isEmitting());

  // Within five seconds of the start a new jump does nothing.
  HoldUntil(started + 3.0, 1.0f);
  StepAt(30.0f);
  EXPECT_FALSE(burst->isEmitting());
  HoldUntil(started + 4.999, 1.0f);
  StepAt(40.0f);
  EXPECT_FALSE(burst->isEmitting());

  // Past five seconds a jump plays it again.
  HoldUntil(started + 5.05, 1.0f);
  StepAt(40.0f);
  EXPECT_TRUE(burst->isEmitting());
}

TEST_F(MotionControlTest, ADropOrARiseFromZeroIsNoJump) {
  HoldUntil(6.0f, 30.0f);
  StepAt(1.0f);
  StepAt(0.0f);
  StepAt(50.0f);  // lastSpeed 0: not compared
  EXPECT_FALSE(burst->isPlaying());
  StepAt(56.0f);
  EXPECT_TRUE(burst->isPlaying());
}

TEST_F(MotionControlTest, AMissingBurstIsReportedAndTheFlierKeepsFlying) {
  motion->burst = nullptr;
  HoldUntil(6.0f);
  const glm::vec3 before = motion->transform().position();
  StepAt(20.0f);
  EXPECT_TRUE(harness.LogContains("MotionControl.Update"));
  harness.Step();
  EXPECT_NE(motion->transform().position(), before);
}

TEST(Demo3SpeedControlTest, TheSliderSetsTheFliersSpeed) {
  engine::testing::Harness harness;
  ASSERT_TRUE(harness.LoadSceneFromString(R"({"objects": [
    {"id": "flier", "name": "Flier", "components": [{"type": "MotionControl", "fields": {"speed": 1}}]},
    {"id": "control", "name": "SpeedControl", "components": [
       {"type": "Demo3SpeedControl", "fields": {"motionControl": {"ref": "flier", "component": "MotionControl"}}}]},
    {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"id": "slider", "name": "Speed", "components": [
         {"type": "RectTransform", "fields": {"sizeDelta": [200, 20]}},
         {"type": "Image"},
         {"type": "Slider", "fields": {"minValue": 0, "maxValue": 4, "value": 1,
            "onValueChanged": [{"target": {"ref": "control"}, "component": "Demo3SpeedControl",
                                "method": "ChangeSpeed", "passEventValue": true}]}}]}]}
  ]})")) << harness.sceneError();
  harness.Step();
  auto& flier = *harness.FindObject("Flier")->GetComponent<MotionControl>();
  EXPECT_TRUE(harness.MoveSlider("Canvas/Speed", 3.0f));
  EXPECT_NEAR(flier.speed, 3.0f, 0.05f);
}

}  // namespace
}  // namespace game
