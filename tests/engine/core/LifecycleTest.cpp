// The order of lifecycle steps, including objects and components that change state in
// the middle of a frame.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

using Events = std::vector<std::string>;

// Records every step as "<label>.<Step>" and can run a hook inside any step.
class Recorder : public Component {
 public:
  // May stay null, in which case steps are not recorded but the hook still runs.
  Events* events = nullptr;
  std::string label;
  std::function<void(Recorder&, const std::string&)> hook;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // Records before it runs the hook, so whatever the hook causes appears after the step that
  // caused it, and a step whose hook throws is still in the list.
  void Note(const std::string& step) {
    if (events) events->push_back(label + "." + step);
    if (hook) hook(*this, step);
  }
};

// Adds a recorder to an object; it wakes at once, so events must be wired first.
Recorder& AddRecorder(GameObject& object, Events& events, std::string label) {
  // Build inactive, wire, then restore: AddComponent on an active object wakes at once.
  bool wasActive = object.activeSelf();
  // This also switches off any recorder already on the object, and the restore below switches it
  // on again. Those extra OnDisable and OnEnable entries are why tests with several recorders
  // clear the events after wiring. An object that was inactive stays inactive.
  object.SetActive(false);
  Recorder& recorder = *object.AddComponent<Recorder>();
  recorder.events = &events;
  recorder.label = std::move(label);
  object.SetActive(wasActive);
  return recorder;
}

class LifecycleTest : public ::testing::Test {
 protected:
  // Frames without fixed steps, for tests about the variable-step order.
  void NoFixedSteps() { harness.runtime().time().fixedDeltaTime = 1e6; }

  Events events;  // outlives the harness, whose teardown still records OnDisable and OnDestroy
  testing::Harness harness;
};

TEST_F(LifecycleTest, FirstFrameRunsEveryStepInOrder) {
  GameObject& object = harness.CreateObject("A");
  AddRecorder(object, events, "a");
  EXPECT_EQ(events, (Events{"a.Awake", "a.OnEnable"}));  // at once, inside the call
  events.clear();

  harness.SetFrameSeconds(0.02);  // exactly one fixed step
  harness.Step();
  // Start comes before the first fixed step, not just before the first Update.
  EXPECT_EQ(events, (Events{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  events.clear();

  Destroy(&object);
  EXPECT_TRUE(events.empty()) << "destruction waits for the end of the frame";
  harness.Step();
  // An object marked for destruction still runs its whole last frame, and only then gets OnDisable
  // and OnDestroy.
  EXPECT_EQ(events, (Events{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ParentActivationWakesChildrenParentFirstAndDisablesThem) {
  GameObject& parent = harness.CreateObject("Parent");
  parent.SetActive(false);
  GameObject& child = harness.CreateObject("Child", &parent.transform());
  AddRecorder(parent, events, "p");
  AddRecorder(child, events, "c");
  EXPECT_TRUE(events.empty()) << "nothing wakes under an inactive parent";
  // The child's own flag stays true under an inactive parent. Only the combined state is false,
  // which is why activating the parent is enough to wake the child.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());

  parent.SetActive(true);
  // The parent finishes both Awake and OnEnable before the child begins, so the two steps are not
  // done in separate passes over the tree.
  EXPECT_EQ(events, (Events{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
  events.clear();

  parent.SetActive(false);
  EXPECT_EQ(events, (Events{"p.OnDisable", "c.OnDisable"}));
  events.clear();

  parent.SetActive(true);
  EXPECT_EQ(events, (Events{"p.OnEnable", "c.OnEnable"})) << "Awake runs once";
}

TEST_F(LifecycleTest, DisabledComponentWakesButIsNotEnabledOrStarted) {
  GameObject& object = harness.CreateObject("A");
  object.SetActive(false);
  Recorder& recorder = AddRecorder(object, events, "a");
  // Must happen while the object is inactive. On an active object the recorder would already have
  // had its OnEnable.
  recorder.SetEnabled(false);
  object.SetActive(true);
  EXPECT_EQ(events, (Events{"a.Awake"}));
  harness.Step();
  EXPECT_EQ(events, (Events{"a.Awake"}));

  // OnEnable runs inside this call, while Start waits for the next frame.
  recorder.SetEnabled(true);
  EXPECT_EQ(events.back(), "a.OnEnable");
  events.clear();
  harness.Step();
  EXPECT_EQ(events.front(), "a.Start");
}

TEST_F(LifecycleTest, ComponentEnabledDuringUpdateStartsNextFrame) {
  GameObject& object = harness.CreateObject("A");
  Recorder& late = AddRecorder(object, events, "late");
  late.SetEnabled(false);
  Recorder& trigger = AddRecorder(object, events, "t");
  trigger.hook = [&](Recorder&, const std::string& step) {
    // The check on enabled() makes this fire once, so the second frame is not disturbed.
    if (step == "Update" && !late.enabled()) late.SetEnabled(true);
  };
  harness.SetFrameSeconds(0.01);  // no fixed step in the first frame
  events.clear();
  harness.Step();
  // The late component is enabled after this frame's starts are done, so it gets neither Update
  // nor LateUpdate until it has had Start in the next frame.
  EXPECT_EQ(events, (Events{"t.Start", "t.Update", "late.OnEnable", "t.LateUpdate"}));
  events.clear();
  harness.Step();
  EXPECT_EQ(events.front(), "late.Start");
}

TEST_F(LifecycleTest, ComponentEnabledDuringFixedStepStartsAndUpdatesThatFrame) {
  GameObject& object = harness.CreateObject("A");
  Recorder& late = AddRecorder(object, events, "late");
  late.SetEnabled(false);
  Recorder& trigger = AddRecorder(object, events, "t");
  trigger.hook = [&](Recorder&, const std::string& step) {
    if (step == "FixedUpdate" && !late.enabled()) late.SetEnabled(true);
  };
  // With one fixed step in the frame, the hook enables the component before Update, and a Start
  // still runs between the fixed steps and Update. That lets it take part in the same frame.
  harness.SetFrameSeconds(0.02);
  events.clear();
  harness.Step();
  // "late" was added to the object first, yet it updates after "t" here, because it was enabled
  // later.
  EXPECT_EQ(events, (Events{"t.Start", "t.FixedUpdate", "late.OnEnable", "late.Start", "t.Update", "late.Update",
                            "t.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateWakesAtOnceAndStartsNextFrame) {
  GameObject& spawner = harness.CreateObject("Spawner");
  Recorder& recorder = AddRecorder(spawner, events, "s");
  bool spawned = false;
  recorder.hook = [&](Recorder&, const std::string& step) {
    // Without the flag each Update would create another object, and the second frame's list would
    // not hold.
    if (step != "Update" || spawned) return;
    spawned = true;
    AddRecorder(harness.CreateObject("New"), events, "n");
  };
  // With a fixed step of a million seconds no frame here reaches one, so the expected lists need
  // no FixedUpdate entries.
  NoFixedSteps();
  events.clear();
  harness.Step();
  EXPECT_EQ(events, (Events{"s.Start", "s.Update", "n.Awake", "n.OnEnable", "s.LateUpdate"}));
  events.clear();
  harness.Step();
  // The new object's Start comes before every Update of the frame, including that of the older
  // object that created it.
  EXPECT_EQ(events, (Events{"n.Start", "s.Update", "n.Update", "s.LateUpdate", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAnObjectMidUpdateSkipsItsRemainingSteps) {
  GameObject& first = harness.CreateObject("First");
  GameObject& second = harness.CreateObject("Second");
  Recorder& a = AddRecorder(first, events, "a");
  AddRecorder(second, events, "b");
  NoFixedSteps();
  // A frame without the hook gets both Starts out of the way, so the list below holds one ordinary
  // frame.
  harness.Step();
  a.hook = [&](Recorder&, const std::string& step) {
    if (step == "Update") second.SetActive(false);
  };
  events.clear();
  harness.Step();
  // OnDisable is recorded inside the Update of "a", and "b" then misses both its Update and its
  // LateUpdate. The test relies on "a" updating first.
  EXPECT_EQ(events, (Events{"a.Update", "b.OnDisable", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingChildrenWithParentAndRefsEmptyAfterward) {
  GameObject& parent = harness.CreateObject("Parent");
  GameObject& child = harness.CreateObject("Child", &parent.transform());
  AddRecorder(parent, events, "p");
  Recorder& childRecorder = AddRecorder(child, events, "c");
  Ref<GameObject> childRef = &child;
  Ref<Recorder> recorderRef = &childRecorder;
  harness.Step();
  events.clear();

  Destroy(&parent);
  EXPECT_TRUE(childRef) << "still there until the end of the frame";
  harness.Step();
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  // Using an emptied reference throws instead of touching the destroyed component.
  EXPECT_THROW(recorderRef->label, MissingReference);
  // Checks only that each step happened, since the order between parent and child is not part of
  // this test.
  for (const char* expected : {"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"})
    EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end()) << expected;
  // Only the parent was passed to Destroy, so a count of zero shows that the child went with it.
  EXPECT_EQ(harness.runtime().objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  GameObject& object = harness.CreateObject("A");
  Recorder& gone = AddRecorder(object, events, "gone");
  AddRecorder(object, events, "kept");
  NoFixedSteps();
  harness.Step();
  events.clear();
  Destroy(&gone);
  harness.Step();
  EXPECT_EQ(object.GetComponents<Recorder>().size(), 1u);
  // The component's removal is complete after one step, and the frame after it must no longer
  // mention "gone" at all.
  EXPECT_NE(std::find(events.begin(), events.end(), "gone.OnDestroy"), events.end());
  events.clear();
  harness.Step();
  EXPECT_EQ(events, (Events{"kept.Update", "kept.LateUpdate"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  GameObject& object = harness.CreateObject("A");
  Ref<GameObject> ref = &object;
  Destroy(&object, 1.0f);
  // 0.9 and then 1.1 seconds lie clearly on either side of the 1.0 delay, so rounding to whole
  // frames can't change the outcome.
  harness.Run(0.9);
  EXPECT_TRUE(ref);
  harness.Run(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, NeverActiveObjectIsDestroyedWithoutOnDestroy) {
  GameObject& object = harness.CreateObject("A");
  object.SetActive(false);
  AddRecorder(object, events, "a");
  // The recorder has never had Awake, so the steps that undo it, OnDisable and OnDestroy, are left
  // out as well.
  Destroy(&object);
  harness.Step();
  EXPECT_TRUE(events.empty());
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
  GameObject& inactive = harness.CreateObject("Inactive");
  inactive.SetActive(false);
  GameObject& object = harness.CreateObject("A");
  AddRecorder(object, events, "a");
  events.clear();
  // Changing the parent changes the active state at once, inside the call, and moving back to the
  // top level enables the component again.
  object.transform().SetParent(&inactive.transform());
  EXPECT_EQ(events, (Events{"a.OnDisable"}));
  EXPECT_FALSE(object.activeInHierarchy());
  object.transform().SetParent(nullptr);
  EXPECT_EQ(events.back(), "a.OnEnable");
}

struct SingleThing : Component {};
SP_REGISTER_COMPONENT(SingleThing) { type.SinglePerObject(); }

TEST_F(LifecycleTest, SinglePerObjectTypesRefuseASecondCopy) {
  GameObject& object = harness.CreateObject("A");
  EXPECT_NE(object.AddComponent<SingleThing>(), nullptr);
  // The second add returns null, not the existing copy, so callers of such types must check the
  // result. Transform is refused the same way because each object already has one.
  EXPECT_EQ(object.AddComponent<SingleThing>(), nullptr);
  EXPECT_EQ(object.AddComponent<Transform>(), nullptr);
}

TEST_F(LifecycleTest, FaultInOneStepIsLoggedAndTheFrameGoesOn) {
  GameObject& object = harness.CreateObject("Faulty");
  Recorder& faulty = AddRecorder(object, events, "f");
  AddRecorder(harness.CreateObject("Other"), events, "o");
  Ref<Transform> missing;
  faulty.hook = [&](Recorder&, const std::string& step) {
    // The reference was never set, so reading through it throws from inside Update, after the step
    // has been recorded.
    if (step == "Update") (void)missing->position();
  };
  harness.SetFrameSeconds(0.01);
  events.clear();
  harness.Step();
  // The exception ends only that one call: the other object still updates, and the faulty one
  // still gets its LateUpdate.
  EXPECT_EQ(events, (Events{"f.Start", "o.Start", "f.Update", "o.Update", "f.LateUpdate", "o.LateUpdate"}));
  ASSERT_EQ(harness.CountLogLines("exception in Recorder.Update on \"Faulty\""), 1u);
  EXPECT_TRUE(harness.LogContains("the reference to a Transform is not set"));
  harness.Step();
  EXPECT_EQ(harness.CountLogLines("exception in Recorder.Update"), 2u) << "the next frame runs it again";
}

}  // namespace
}  // namespace engine
