// Legacy animations and animator states keep and change state headlessly, in game time.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/media/Animation.h"
#include "engine/media/Animator.h"
#include "engine/media/StatePose.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Checks legacy animations, animator states with their transitions, and a pose that follows an
// animator state, all in frames of 0.1 s. Make builds a component on a detached object, lets the
// test fill in its fields and only then places the object, so the component starts with its clips
// or states already set. The tests then play something by name, step frames and read the current
// clip or state, its progress or the moved transform.
class AnimationTest : public ::testing::Test {
 protected:
  // The order matters: the fields must be filled before PlaceDetached, because the default clip or
  // state is already active when that returns. The tests check it without stepping a frame.
  template <class T>
  T& Make(const std::function<void(T&)>& setUp) {
    GameObject& object = harness.runtime().CreateDetachedObject("Door");
    T& component = *object.AddComponent<T>();
    setUp(component);
    harness.runtime().PlaceDetached(object);
    return component;
  }

  testing::Harness harness{{.frameSeconds = 0.1}};
};

TEST_F(AnimationTest, TheDefaultClipPlaysOnEnableAndEndsAfterItsLength) {
  Animation& animation = Make<Animation>([](Animation& a) {
    a.clips = {{"Open", 0.3f, false}, {"Idle", 1, true}};
    a.clip = "Open";
  });
  EXPECT_TRUE(animation.IsPlaying("Open"));
  // At 0.2 s the 0.3 s clip is still playing; the next frame reaches its end and stops it, as it
  // does not loop.
  harness.Step(2);
  EXPECT_TRUE(animation.isPlaying());
  harness.Step();
  EXPECT_FALSE(animation.isPlaying());

  animation.Play("Idle");
  Time::SetTimeScale(0);
  // Five seconds of real time, well past the 1 s clip, yet its time must stay at 0.
  harness.Step(50);
  EXPECT_TRUE(animation.IsPlaying("Idle"));
  EXPECT_EQ(animation.time(), 0.0f);  // game time stood still

  animation.Play("Slam");
  // A failed Play leaves the current clip as it was.
  EXPECT_EQ(animation.currentClip(), "Idle");
  EXPECT_TRUE(harness.LogContains("Animation on \"Door\" has no clip \"Slam\""));
}

TEST_F(AnimationTest, AnimatorEntersItsDefaultStateAndPlaysStatesByName) {
  Animator& animator = Make<Animator>([](Animator& a) {
    a.states = {{"anim_idle", 1, true}, {"anim_open", 0.5f, false}, {"anim_fall", 0.5f, false}};
  });
  // No default state is named, so the first one in the list is entered.
  EXPECT_EQ(animator.currentStateName(), "anim_idle");
  animator.Play("anim_fall");
  EXPECT_TRUE(animator.IsInState("anim_fall"));
  harness.Step(2);
  // Two frames cover 0.2 s of a 0.5 s state, which is 0.4 of it.
  EXPECT_NEAR(animator.normalizedTime(), 0.4f, 1e-5f);

  animator.Play("anim_dance");
  // The repeat is there for the log: the same missing state is reported once, and the current
  // state stays.
  animator.Play("anim_dance");
  EXPECT_TRUE(animator.IsInState("anim_fall"));
  EXPECT_EQ(harness.CountLogLines("has no state \"anim_dance\""), 1u);
}

TEST_F(AnimationTest, AnimatorTransitionsOnTriggersBoolsAndTheEndOfAState) {
  Animator& animator = Make<Animator>([](Animator& a) {
    a.states = {{"Idle", 1, true}, {"Open", 0.3f, false}, {"Closed", 1, true}, {"Run", 1, true}};
    a.defaultState = "Idle";
    auto transition = [](std::string from, std::string to, std::string trigger, std::string boolParameter) {
      AnimatorTransition made;
      made.from = std::move(from);
      made.to = std::move(to);
      made.trigger = std::move(trigger);
      made.boolParameter = std::move(boolParameter);
      return made;
    };
    a.transitions = {transition("Idle", "Open", "Open", ""),
                     transition("Open", "Closed", "", ""),  // when Open has played out
                     transition("", "Run", "", "Moving")};
  });
  harness.Step();
  EXPECT_TRUE(animator.IsInState("Idle"));
  animator.SetTrigger("Open");
  // The trigger is consumed by the transition it fires, so it cannot fire again later.
  harness.Step();
  EXPECT_TRUE(animator.IsInState("Open"));
  EXPECT_FALSE(animator.IsTriggerSet("Open"));  // used up
  // Open lasts 0.3 s, counted from the frame that entered it: 0.2 s after these two frames, and at
  // its end one frame later.
  harness.Step(2);
  EXPECT_TRUE(animator.IsInState("Open"));
  harness.Step();
  EXPECT_TRUE(animator.IsInState("Closed"));

  animator.SetBool("Moving", true);
  harness.Step();
  EXPECT_TRUE(animator.IsInState("Run"));
  // Moving stays true, so the transition to Run keeps matching. Re-entering on each frame would
  // hold Run at its start for as long as the flag is set.
  harness.Step(5);
  EXPECT_TRUE(animator.IsInState("Run"));
  EXPECT_LT(animator.normalizedTime(), 1.0f);  // an any-state transition does not re-enter its own state
}

TEST_F(AnimationTest, AStatePoseEasesIntoItsPoseOverTheStateAndRestsInAnyOther) {
  // Closed comes first, so it is the state the animator begins in.
  Animator& animator = Make<Animator>([](Animator& a) { a.states = {{"Closed", 1, true}, {"Door_open", 0.4f, false}}; });
  GameObject& leaf = harness.runtime().CreateObject("Leaf");
  leaf.transform().SetParent(&animator.transform(), false);
  leaf.transform().SetLocalPosition({1, 0, 0});
  StatePose& pose = *leaf.AddComponent<StatePose>();
  pose.animator = &animator;
  pose.state = "Door_open";
  // The move is relative to the resting position: from (1, 0, 0) the leaf ends at x = 3.
  pose.moveBy = {2, 0, 0};
  pose.turnBy = {0, 90, 0};
  harness.Step(3);
  EXPECT_EQ(leaf.transform().localPosition(), glm::vec3(1, 0, 0));

  animator.Play("Door_open");
  // Halfway through the 0.4 s state. The bounds ask only for a point strictly between rest and
  // pose, so the shape of the easing can change without breaking the test.
  harness.Step(2);  // on the way
  EXPECT_GT(leaf.transform().localPosition().x, 1.01f);
  EXPECT_LT(leaf.transform().localPosition().x, 2.99f);
  harness.Step(3);  // past the end it holds the pose
  EXPECT_NEAR(leaf.transform().localPosition().x, 3, 1e-4f);
  EXPECT_NEAR(leaf.transform().localEulerAngles().y, 90, 1e-3f);

  animator.Play("Closed");
  // Leaving the state puts the leaf back at rest within a single frame, with no easing on the way
  // out.
  harness.Step();
  EXPECT_NEAR(leaf.transform().localPosition().x, 1, 1e-4f);
  EXPECT_NEAR(leaf.transform().localEulerAngles().y, 0, 1e-3f);
}

}  // namespace
}  // namespace engine
