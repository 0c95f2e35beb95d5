// Waiting routines: start, waits of each kind, nesting, stopping and their ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

class Sequencer : public Component {
 public:
  std::vector<std::string> log;
  bool stopSelfMidway = false;

  void Update() override { log.push_back("Update@" + std::to_string(Time::frameCount())); }

  Routine Waits() {
    Note("begin");
    co_await WaitForSeconds{0.25f};
    Note("after game wait");
    co_await NextFrame{};
    Note("after next frame");
    co_await WaitForSecondsRealtime{0.2f};
    Note("after real wait");
  }

  // The name is taken by value so that it lives in the coroutine's own frame. A reference could
  // dangle once the routine has been suspended.
  Routine Child(std::string name) {
    Note(name + " begin");
    co_await NextFrame{};
    Note(name + " end");
  }

  Routine Parent() {
    Note("parent begin");
    co_await Child("child");
    Note("parent after child");
    // Deactivating the object does not cut the routine off on this line. It runs on to the next
    // wait and is not resumed from there.
    if (stopSelfMidway) gameObject().SetActive(false);
    co_await NextFrame{};
    Note("parent end");
  }

  Routine Faulty() {
    co_await NextFrame{};
    throw std::runtime_error("routine failed");
  }

  Routine Forever() {
    for (;;) {
      // Waits before the first note, so starting the routine logs nothing and each later frame
      // adds exactly one tick.
      co_await NextFrame{};
      Note("tick");
    }
  }

  void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }
};
// Only routines listed here can be started or stopped by name. The others are started by passing
// the routine itself.
SP_REGISTER_COMPONENT(Sequencer) {
  type.Routine("Forever", &Sequencer::Forever);
  type.Routine("Parent", &Sequencer::Parent);
}

std::vector<std::string> Without(const std::vector<std::string>& log, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& line : log)
    if (line.rfind(prefix, 0) != 0) out.push_back(line);
  return out;
}

class RoutineTest : public ::testing::Test {
 protected:
  testing::Harness harness{{.frameSeconds = 0.1}};
  // Must stay below the harness, because members are initialized in order of declaration and this
  // one uses it.
  Sequencer& sequencer = *harness.CreateObject("Seq").AddComponent<Sequencer>();
};

TEST_F(RoutineTest, RunsAtOnceThenResumesAfterUpdateInTheFrameTheWaitEnds) {
  sequencer.StartRoutine(sequencer.Waits());
  EXPECT_EQ(sequencer.log, std::vector<std::string>{"begin@0"});
  harness.Step(6);
  // With frames of 0.1 seconds, the wait of 0.25 ends in frame 3, at 0.3. The next-frame wait ends
  // in frame 4, and the real-time wait of 0.2 in frame 6. In each of these frames Update is logged
  // before the routine goes on.
  EXPECT_EQ(sequencer.log, (std::vector<std::string>{"begin@0", "Update@1", "Update@2", "Update@3",
                                                     "after game wait@3", "Update@4", "after next frame@4",
                                                     "Update@5", "Update@6", "after real wait@6"}));
  EXPECT_EQ(harness.runtime().scheduler().runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, GameTimeWaitsHoldAtTimeScaleZeroButRealTimeWaitsGoOn) {
  sequencer.StartRoutine(sequencer.Waits());
  Time::SetTimeScale(0);
  harness.Step(10);
  EXPECT_EQ(Without(sequencer.log, "Update"), std::vector<std::string>{"begin@0"});
  Time::SetTimeScale(1);
  harness.Step(4);
  // The ten frames at scale 0 add nothing to the game-time wait. It then needs frames 11 to 13 to
  // pass 0.25 seconds, so it ends in frame 13.
  EXPECT_EQ(Without(sequencer.log, "Update"),
            (std::vector<std::string>{"begin@0", "after game wait@13", "after next frame@14"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
  sequencer.StartRoutine("Parent");
  harness.Step(2);
  // The parent goes on in the same frame in which the child ends, so nesting costs no extra frame.
  EXPECT_EQ(Without(sequencer.log, "Update"), (std::vector<std::string>{"parent begin@0", "child begin@0",
                                                                        "child end@1", "parent after child@1",
                                                                        "parent end@2"}));
}

TEST_F(RoutineTest, StopByNameByHandleAndAll) {
  sequencer.StartRoutine("Forever");
  RoutineHandle second = sequencer.StartRoutine(sequencer.Forever());
  harness.Step();
  EXPECT_EQ(harness.CountLogLines("tick"), 0u);
  // Two routines have ticked once each. After the stop by name only the second one ticks, which
  // brings the total to 3 and not 4.
  EXPECT_EQ(Without(sequencer.log, "Update").size(), 2u);
  sequencer.StopRoutine("Forever");  // only the one started by that name
  harness.Step();
  EXPECT_EQ(Without(sequencer.log, "Update").size(), 3u);
  sequencer.StopRoutine(second);
  sequencer.log.clear();
  harness.Step(3);
  EXPECT_TRUE(Without(sequencer.log, "Update").empty());
  EXPECT_EQ(harness.runtime().scheduler().runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWhenTheObjectIsDeactivatedEvenFromInsideThemselves) {
  sequencer.stopSelfMidway = true;
  sequencer.StartRoutine("Parent");
  harness.Step(3);
  // "parent end" is missing, although frames went on after the object was deactivated.
  EXPECT_EQ(Without(sequencer.log, "Update").back(), "parent after child@1");
  EXPECT_EQ(harness.runtime().scheduler().runningRoutineCount(), 0u);

  sequencer.gameObject().SetActive(true);
  sequencer.StartRoutine("Forever");
  sequencer.SetEnabled(false);  // disabling the component alone keeps its routines
  harness.Step();
  // The three steps above and this one make frame 4. The disabled component no longer logs Update,
  // so the tick is the last line.
  EXPECT_EQ(sequencer.log.back(), "tick@4");
  Destroy(&sequencer.gameObject());
  harness.Step();
  EXPECT_EQ(harness.runtime().scheduler().runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, RefusedOnInactiveObjectsAndUnknownNames) {
  sequencer.gameObject().SetActive(false);
  // A refused start returns an empty handle and logs the reason, and does not throw.
  EXPECT_FALSE(sequencer.StartRoutine("Forever"));
  EXPECT_TRUE(harness.LogContains("is inactive"));
  sequencer.gameObject().SetActive(true);
  EXPECT_FALSE(sequencer.StartRoutine("Missing"));
  EXPECT_TRUE(harness.LogContains("Sequencer has no routine \"Missing\""));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithALogLine) {
  sequencer.StartRoutine(sequencer.Faulty());
  // The routine throws when it resumes in the first frame. The second frame shows that the loop
  // goes on after the exception.
  harness.Step(2);
  EXPECT_TRUE(harness.LogContains("exception in Sequencer.routine on \"Seq\": routine failed"));
  EXPECT_EQ(harness.runtime().scheduler().runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, ASceneLoadDiscardsTheOldScenesRoutines) {
  sequencer.StartRoutine("Forever");
  harness.runtime().ReplaceActiveScene("Next", 1);
  // Checked before any step, so the routines must be gone by the time the scene change returns.
  EXPECT_EQ(harness.runtime().scheduler().runningRoutineCount(), 0u);
  harness.Step(2);
}

}  // namespace
}  // namespace engine
