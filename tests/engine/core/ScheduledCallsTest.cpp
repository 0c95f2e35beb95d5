// Timed calls and messages by name, through the component registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Exercises delayed and repeating calls by method name, and messages sent to a game object, in a
// harness whose frames last 0.1 s. The registration blocks tie each string name to a member
// function, and Caller's recording methods append to `calls`, so a test can read both which calls
// ran and in what order. Ping adds the frame number as well. Each test gets its own harness and
// Caller, schedules something, steps some frames and checks the record, the pending calls or the
// log.
class Caller : public Component {
 public:
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping@" + std::to_string(Time::frameCount())); }
  void Pong() { calls.push_back("Pong"); }
  void Explode() { calls.push_back("Explode"); }
  void Say(std::string text) { calls.push_back("Say " + text); }
  void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
  void StopAll() { CancelInvoke(); }
  void Crash() { throw std::runtime_error("boom"); }
};
SP_REGISTER_COMPONENT(Caller) {
  type.Method("Ping", &Caller::Ping);
  type.Method("Pong", &Caller::Pong);
  type.Method("Explode", &Caller::Explode);
  type.Method("Say", &Caller::Say);
  type.Method("Count", &Caller::Count);
  type.Method("StopAll", &Caller::StopAll);
  type.Method("Crash", &Caller::Crash);
}

class Bystander : public Component {
 public:
  int explosions = 0;
  void Explode() { ++explosions; }
};
SP_REGISTER_COMPONENT(Bystander) { type.Method("Explode", &Bystander::Explode); }

class ScheduledCallsTest : public ::testing::Test {
 protected:
  testing::Harness harness{{.frameSeconds = 0.1}};
  // Initialised from `harness`, so it has to stay declared after it: members are built in
  // declaration order.
  Caller& caller = *harness.CreateObject("Caller").AddComponent<Caller>();
};

TEST_F(ScheduledCallsTest, InvokeRunsAfterUpdateInTheFirstFrameItIsDue) {
  // Frames end at 0.1, 0.2 and 0.3 s, so 0.25 s is first reached in frame 3, hence "Ping@3".
  caller.Invoke("Ping", 0.25f);
  EXPECT_TRUE(caller.IsInvoking("Ping"));
  harness.Step(2);
  EXPECT_TRUE(caller.calls.empty());
  harness.Step();
  EXPECT_EQ(caller.calls, std::vector<std::string>{"Ping@3"});
  EXPECT_FALSE(caller.IsInvoking("Ping"));
}

TEST_F(ScheduledCallsTest, CallsDueTogetherRunByDueTimeThenOrderMade) {
  caller.Invoke("Pong", 0.2f);
  // Made second but due first, so it runs alone in frame 1; the two calls due at 0.2 s share frame
  // 2 and keep the order they were made in.
  caller.Invoke("Ping", 0.1f);
  caller.Invoke("Explode", 0.2f);
  harness.Step(2);
  ASSERT_EQ(caller.calls.size(), 3u);
  EXPECT_EQ(caller.calls[0], "Ping@1");
  EXPECT_EQ(caller.calls[1], "Pong");
  EXPECT_EQ(caller.calls[2], "Explode");
}

TEST_F(ScheduledCallsTest, TimeScaleZeroHoldsTimedCalls) {
  caller.Invoke("Pong", 0.1f);
  Time::SetTimeScale(0);
  // Twenty frames add no game time at scale 0, so the whole 0.1 s delay is still left for the one
  // frame after the scale returns to 1.
  harness.Step(20);
  EXPECT_TRUE(caller.calls.empty());
  Time::SetTimeScale(1);
  harness.Step();
  EXPECT_EQ(caller.calls, std::vector<std::string>{"Pong"});
}

TEST_F(ScheduledCallsTest, RepeatingCancelAndCancelFromInsideACall) {
  caller.InvokeRepeating("Pong", 0.1f, 0.2f);
  harness.Step(5);  // due at 0.1, 0.3, 0.5
  EXPECT_EQ(caller.calls.size(), 3u);
  caller.CancelInvoke("Pong");
  // Without the cancel, calls due at 0.7 and 0.9 s would run in these five frames and raise the
  // count.
  harness.Step(5);
  EXPECT_EQ(caller.calls.size(), 3u);

  caller.calls.clear();
  caller.Invoke("StopAll", 0.1f);
  caller.Invoke("Pong", 0.1f);  // due in the same frame, cancelled by the call before it
  harness.Step();
  EXPECT_TRUE(caller.calls.empty());
  EXPECT_FALSE(caller.IsInvoking());
}

TEST_F(ScheduledCallsTest, UnknownNameLogsAnErrorAndFaultsAreIsolated) {
  // The name is looked up when the call is made: the error is in the log before any frame runs,
  // and nothing is left pending.
  caller.Invoke("NoSuchMethod", 0.1f);
  EXPECT_TRUE(harness.LogContains("Invoke: Caller has no method \"NoSuchMethod\""));
  EXPECT_FALSE(caller.IsInvoking());

  caller.Invoke("Crash", 0.1f);
  // Made after Crash so that it comes later in the same frame; its entry in `calls` shows that the
  // exception did not end the run of due calls.
  caller.Invoke("Pong", 0.1f);
  harness.Step();
  EXPECT_TRUE(harness.LogContains("exception in Caller.Invoke Crash on \"Caller\": boom"));
  EXPECT_EQ(caller.calls, std::vector<std::string>{"Pong"});
}

TEST_F(ScheduledCallsTest, TimedCallsDieWithTheirComponentAndTheScene) {
  caller.Invoke("Pong", 0.5f);
  GameObject& kept = harness.CreateObject("Kept");
  auto& keptCaller = *kept.AddComponent<Caller>();
  keptCaller.Invoke("Pong", 0.5f);
  // Has to come before the scene is replaced. Of the two pending calls only the one on the kept
  // object survives, and `caller` is not touched again.
  harness.runtime().DontDestroyOnLoad(kept);
  harness.runtime().ReplaceActiveScene("Other", 1);
  EXPECT_EQ(harness.runtime().scheduler().pendingInvokeCount(), 1u);
  harness.Step(6);
  EXPECT_EQ(keptCaller.calls, std::vector<std::string>{"Pong"});
}

TEST_F(ScheduledCallsTest, SendMessageReachesEveryComponentWithTheMethod) {
  auto& bystander = *caller.gameObject().AddComponent<Bystander>();
  caller.gameObject().SendMessage("Explode");
  caller.gameObject().SendMessage("Say", std::string("hi"));
  caller.gameObject().SendMessage("Count", 3);
  caller.gameObject().SendMessage("Count", std::string("wrong kind"));  // no such overload: nothing
  caller.gameObject().SendMessage("Nobody");
  EXPECT_EQ(caller.calls, (std::vector<std::string>{"Explode", "Say hi", "Count 3"}));
  EXPECT_EQ(bystander.explosions, 1);
  // Messages that nobody takes, or that carry the wrong argument type, pass silently, unlike
  // Invoke with an unknown name.
  EXPECT_FALSE(harness.LogContains("error"));
}

}  // namespace
}  // namespace engine
