// Trigger enter, stay and exit: their order, their count per fixed step, the exits that
// removal causes, and handlers that change the world while events are going out.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

using physics_test::AddBody;
using physics_test::AddBox;
using physics_test::AddCharacter;
using physics_test::BoxOptions;
using Events = std::vector<std::string>;

// Records "<object>.<Event>(<other object>)" and can run a hook inside any event.
class TriggerLog : public Component {
 public:
  // Not owned: the vector must outlive this component. While it is null nothing is recorded, but
  // the hook still runs.
  Events* events = nullptr;
  std::function<void(TriggerLog&, const std::string& event, Collider& other)> hook;

  void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
  void OnTriggerStay(Collider& other) override { Note("Stay", other); }
  void OnTriggerExit(Collider& other) override { Note("Exit", other); }

 private:
  // Records before it runs the hook, so an event is in the list even when its hook throws, and
  // anything the hook sets off is listed after it.
  void Note(const std::string& event, Collider& other) {
    if (events != nullptr) events->push_back(name() + "." + event + "(" + other.name() + ")");
    if (hook) hook(*this, event, other);
  }
};

// Each call adds another TriggerLog, so two calls on one object record its events twice. The
// returned reference lets a test set a hook or disable the listener.
TriggerLog& Listen(Component& on, Events& events) {
  auto& log = *on.gameObject().AddComponent<TriggerLog>();
  log.events = &events;
  return log;
}

// Counts whole entries that match exactly, for tests where the order among several pairs does not
// matter.
size_t Count(const Events& events, const std::string& entry) {
  return static_cast<size_t>(std::count(events.begin(), events.end(), entry));
}

// Members are destroyed in reverse order of declaration, so the list that the TriggerLogs point to
// must stay declared before the harness that holds them.
class TriggerTest : public ::testing::Test {
 protected:
  // One fixed step per frame, so frames and physics steps line up.
  TriggerTest() : harness(testing::HarnessOptions{.frameSeconds = 0.02}) {}

  Events events;  // outlives the harness
  testing::Harness harness;
};

TEST_F(TriggerTest, EnterOnceStayEveryStepExitOnce) {
  // The zone reaches from -1 to 1 on each axis, so the player at x = 10 is far outside and at x =
  // 0.5 has its centre inside.
  auto& zone = AddBox(harness, "Zone", {0, 0, 0}, {.size = {2, 2, 2}, .trigger = true});
  auto& player = AddBox(harness, "Player", {10, 0, 0});
  Listen(zone, events);
  Listen(player, events);

  harness.Step(3);
  EXPECT_TRUE(events.empty()) << "nothing overlaps yet";

  player.transform().SetPosition({0.5f, 0, 0});
  harness.Step(1);
  // Comparing the whole list checks the order and also that the step that sends Enter sends no
  // Stay with it.
  EXPECT_EQ(events, (Events{"Zone.Enter(Player)", "Player.Enter(Zone)"})) << "the trigger's side hears first";

  events.clear();
  harness.Step(4);
  EXPECT_EQ(Count(events, "Zone.Stay(Player)"), 4u);
  EXPECT_EQ(Count(events, "Player.Stay(Zone)"), 4u);
  // Four steps with two listeners give eight entries, so nothing but the Stays counted above went
  // out.
  EXPECT_EQ(events.size(), 8u);

  events.clear();
  player.transform().SetPosition({10, 0, 0});
  // The second step is there to show that the exit is not repeated once the pair has ended.
  harness.Step(2);
  EXPECT_EQ(events, (Events{"Zone.Exit(Player)", "Player.Exit(Zone)"}));
}

TEST_F(TriggerTest, StayRunsOnEveryFixedStepNotEveryFrame) {
  auto& zone = AddBox(harness, "Zone", {0, 0, 0}, {.size = {2, 2, 2}, .trigger = true});
  AddBox(harness, "Player", {0, 0, 0});
  Listen(zone, events);
  harness.SetFrameSeconds(0.05);  // two or three fixed steps per frame
  harness.Step(4);                // 0.2 s: ten fixed steps
  EXPECT_EQ(Count(events, "Zone.Enter(Player)"), 1u);
  // The first of the ten fixed steps sends the Enter, which leaves nine for Stay.
  EXPECT_EQ(Count(events, "Zone.Stay(Player)"), 9u);
}

TEST_F(TriggerTest, ContactPointsAFewMillimetresApartAreNoOverlap) {
  // Bullet keeps contact points for shapes that are merely close; only touching counts.
  struct Case {
    const char* name;
    std::function<Collider&(GameObject&)> add;
    glm::vec3 near;     // 5 mm from the zone
    glm::vec3 inside;   // 5 mm into it
    glm::vec3 euler{0};
  };
  // Each position is the touching distance plus or minus 5 mm. The zone's face is at 1, so the
  // sphere touches at 1.5 and the upright capsule at 2. The box turned by 45 degrees points an
  // edge at the zone, half its diagonal (0.7071) from its centre, and touches at 1.7071.
  const Case cases[] = {
      {"sphere", [](GameObject& o) -> Collider& { return *o.AddComponent<SphereCollider>(); }, {1.505f, 0, 0},
       {1.495f, 0, 0}},
      {"capsule", [](GameObject& o) -> Collider& { return *o.AddComponent<CapsuleCollider>(); }, {0, 2.005f, 0},
       {0, 1.995f, 0}},
      {"turned box", [](GameObject& o) -> Collider& { return *o.AddComponent<BoxCollider>(); },
       {1 + 0.7071f + 0.005f, 0, 0}, {1 + 0.7071f - 0.005f, 0, 0}, {0, 45, 0}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Each case has its own list and harness, so no overlap carries over. The list is declared
    // first because the listener writes to it for as long as the harness lives.
    Events log;
    testing::Harness run(testing::HarnessOptions{.frameSeconds = 0.02});
    auto& zone = AddBox(run, "Zone", {0, 0, 0}, {.size = {2, 2, 2}, .trigger = true});
    Listen(zone, log);
    GameObject& other = run.CreateObject("Other");
    other.transform().SetPosition(test.near);
    other.transform().SetEulerAngles(test.euler);
    test.add(other);
    // Several steps at the near position, so that neither a first contact nor one kept from an
    // earlier step counts as an overlap.
    run.Step(3);
    EXPECT_TRUE(log.empty());
    other.transform().SetPosition(test.inside);
    run.Step(1);
    EXPECT_EQ(log, (Events{"Zone.Enter(Other)"}));
  }
}

TEST_F(TriggerTest, QueryOnlyCollidersSetOffNoTriggerAndATriggerCannotBeOne) {
  auto& zone = AddBox(harness, "Zone", {0, 0, 0}, {.size = {2, 2, 2}, .trigger = true});
  auto& part = AddBox(harness, "Part", {0.5f, 0, 0});
  part.queryOnly = true;
  Listen(zone, events);
  harness.Step(3);
  EXPECT_TRUE(events.empty());
  part.transform().SetPosition({0.2f, 0, 0});
  harness.Step(1);
  EXPECT_TRUE(events.empty()) << "moving inside the zone changes nothing";

  // The part has not moved, so the Enter comes from the changed setting alone, which takes effect
  // by the next step.
  part.queryOnly = false;
  harness.Step(1);
  EXPECT_EQ(events, (Events{"Zone.Enter(Part)"}));
  events.clear();
  part.queryOnly = true;
  harness.Step(1);
  EXPECT_EQ(events, (Events{"Zone.Exit(Part)"}));

  events.clear();
  // Were the setting obeyed here, the part turning solid would send nothing. The two steps give an
  // Enter and then a Stay, as for a plain trigger.
  zone.queryOnly = true;  // a trigger ignores the setting
  part.queryOnly = false;
  harness.Step(2);
  EXPECT_EQ(events, (Events{"Zone.Enter(Part)", "Zone.Stay(Part)"}));
}

TEST_F(TriggerTest, TwoTriggersReportEachOtherButOneObjectsCollidersNever) {
  auto& a = AddBox(harness, "A", {0, 0, 0}, {.trigger = true});
  auto& b = AddBox(harness, "B", {0.5f, 0, 0}, {.trigger = true});
  // A second, solid collider on A's object overlaps A's trigger: no pair.
  a.gameObject().AddComponent<SphereCollider>();
  Listen(a, events);
  Listen(b, events);
  // Events go out for each pair of colliders, not of objects. B's box pairs with A's box and with
  // A's sphere, and both sides hear of each pair, which makes two Enters for A and two for B.
  harness.Step(1);
  EXPECT_EQ(Count(events, "A.Enter(B)"), 2u) << "B touches both of A's colliders";
  EXPECT_EQ(Count(events, "B.Enter(A)"), 2u);
  EXPECT_EQ(Count(events, "A.Enter(A)"), 0u);
}

TEST_F(TriggerTest, FallingBodyAndWalkingCharacterEnter) {
  auto& zone = AddBox(harness, "Zone", {0, 0, 0}, {.size = {4, 1, 4}, .trigger = true});
  Listen(zone, events);
  AddBody(harness, "Crate", {0, 2, 0});
  auto& walker = AddCharacter(harness, "Walker", {5, 0, 0});
  // The zone's top is at y = 0.5 and the crate starts at y = 2, so the run must be long enough for
  // it to fall that far. The walker at x = 5 stays clear of the zone's edge at x = 2.
  harness.Run(0.5);
  EXPECT_EQ(Count(events, "Zone.Enter(Crate)"), 1u) << "gravity carried the crate into the zone";
  EXPECT_EQ(Count(events, "Zone.Enter(Walker)"), 0u);

  // Takes the walker from x = 5 to x = 2, right at the zone's edge, so that its own width reaches
  // in.
  walker.Move({-3, 0, 0});
  harness.Step(1);
  EXPECT_EQ(Count(events, "Zone.Enter(Walker)"), 1u);
}

// Every way a collider can leave while inside: the survivor hears the exit at once, the
// leaving side hears nothing, and coming back is a new enter.
TEST_F(TriggerTest, LeavingTheWorldWhileInsideSendsTheSurvivorAnExit) {
  struct Case {
    const char* name;
    bool zoneLeaves;  // otherwise the player leaves
    std::function<void(Collider&)> leave;
    std::function<void(Collider&)> comeBack;  // null: gone for good
  };
  const Case cases[] = {
      {"collider disabled", false, [](Collider& c) { c.SetEnabled(false); }, [](Collider& c) { c.SetEnabled(true); }},
      {"object deactivated", false, [](Collider& c) { c.gameObject().SetActive(false); },
       [](Collider& c) { c.gameObject().SetActive(true); }},
      {"trigger deactivated", true, [](Collider& c) { c.gameObject().SetActive(false); },
       [](Collider& c) { c.gameObject().SetActive(true); }},
      {"object destroyed", false, [](Collider& c) { Destroy(&c.gameObject()); }, nullptr},
      {"trigger destroyed", true, [](Collider& c) { Destroy(&c.gameObject()); }, nullptr},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Events log;
    testing::Harness run(testing::HarnessOptions{.frameSeconds = 0.02});
    auto& zone = AddBox(run, "Zone", {0, 0, 0}, {.size = {2, 2, 2}, .trigger = true});
    auto& player = AddBox(run, "Player", {0, 0, 0});
    Listen(zone, log);
    Listen(player, log);
    run.Step(2);
    // Drops the Enter and Stay of the two steps above, so the list holds just what the leaving
    // causes.
    log.clear();

    Collider& leaving = test.zoneLeaves ? static_cast<Collider&>(zone) : player;
    Ref<Collider> survivor = test.zoneLeaves ? static_cast<Collider*>(&player) : &zone;
    // The names are copied before anything leaves, because a destroyed collider can't be asked for
    // its name afterwards.
    std::string survivorName = survivor->name();
    std::string leavingName = leaving.name();
    test.leave(leaving);
    run.Step(1);  // destruction happens at the frame's end
    EXPECT_EQ(Count(log, survivorName + ".Exit(" + leavingName + ")"), 1u);
    for (const std::string& entry : log) {
      // A search backwards that may start only at position 0 is a test for a prefix, here for
      // entries the leaving side recorded. A last Stay heard by the survivor is allowed, since a
      // destroyed object's collider remains until the frame ends.
      EXPECT_NE(entry.rfind(leavingName + ".", 0), 0u) << "the leaving side heard " << entry;
      EXPECT_EQ(entry.find("Enter"), std::string::npos) << entry;
    }
    // The pair must be forgotten as well as reported, or it would go on as a Stay or hide a later
    // Enter.
    EXPECT_EQ(run.runtime().GetSystem<PhysicsWorld>().triggers().pairCount(), 0u);

    log.clear();
    run.Step(2);
    EXPECT_TRUE(log.empty()) << "nothing more while it is away";
    if (!test.comeBack) continue;
    // The reference is still valid here: the cases that destroy the object have no way back and
    // were skipped above.
    test.comeBack(leaving);
    run.Step(1);
    EXPECT_EQ(Count(log, survivorName + ".Enter(" + leavingName + ")"), 1u);
  }
}

TEST_F(TriggerTest, SwitchingATriggerSolidEndsItsOverlaps) {
  auto& zone = AddBox(harness, "Zone", {0, 0, 0}, {.size = {2, 2, 2}, .trigger = true});
  AddBox(harness, "Player", {0, 0, 0});
  Listen(zone, events);
  harness.Step(1);
  // The boxes still overlap, so the Exit comes from the change of setting and not from movement.
  zone.isTrigger = false;
  events.clear();
  harness.Step(1);
  EXPECT_EQ(events, (Events{"Zone.Exit(Player)"}));
}

TEST_F(TriggerTest, HandlersMayDestroyAndDeactivateWhileEventsGoOut) {
  auto& zone = AddBox(harness, "Zone", {0, 0, 0}, {.size = {4, 2, 4}, .trigger = true});
  auto& otherZone = AddBox(harness, "OtherZone", {0.5f, 0, 0}, {.size = {4, 2, 4}, .trigger = true});
  auto& player = AddBox(harness, "Player", {0, 0, 0});
  auto& bystander = AddBox(harness, "Bystander", {-0.5f, 0, 0});
  Listen(otherZone, events);
  Listen(player, events);
  Listen(bystander, events);
  // On its first enter the zone destroys the player and switches the bystander off.
  Listen(zone, events).hook = [&](TriggerLog&, const std::string& event, Collider& other) {
    // Switching the bystander off sends this zone an Exit from inside the handler, so the hook is
    // entered again before it returns. This check keeps it from acting on that event.
    if (event != "Enter") return;
    if (other.name() == "Player") Destroy(&other.gameObject());
    if (other.name() == "Bystander") other.gameObject().SetActive(false);
  };

  harness.Step(1);
  // The bystander went inactive inside the zone's handler: it hears none of its own
  // enters, and every trigger it was in hears it leave at once.
  EXPECT_EQ(Count(events, "Bystander.Enter(Zone)"), 0u);
  EXPECT_EQ(Count(events, "Zone.Exit(Bystander)"), 1u);
  EXPECT_EQ(Count(events, "OtherZone.Exit(Bystander)"), 0u) << "its enter never went out, so no exit either";
  EXPECT_EQ(Count(events, "OtherZone.Enter(Bystander)"), 0u);
  // Destroyed, the player hears nothing more; its collider stays to the end of the frame,
  // then the survivors hear it go.
  EXPECT_EQ(Count(events, "Player.Enter(Zone)"), 0u);
  EXPECT_EQ(Count(events, "OtherZone.Enter(Player)"), 1u);
  EXPECT_EQ(Count(events, "Zone.Exit(Player)"), 1u);
  // Both exits show up after a single step because the frame's end, where the player is really
  // destroyed, is part of that step.
  EXPECT_EQ(Count(events, "OtherZone.Exit(Player)"), 1u);
  EXPECT_EQ(Count(events, "Player.Exit(Zone)"), 0u);

  events.clear();
  harness.Step(2);
  EXPECT_EQ(Count(events, "Zone.Stay(OtherZone)"), 2u) << "the two zones still overlap";
  // Two steps with two zones hearing each other make four Stays, so neither the player nor the
  // bystander left a pair behind.
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(TriggerTest, AThrowingHandlerIsLoggedAndTheOthersStillHear) {
  auto& zone = AddBox(harness, "Zone", {0, 0, 0}, {.trigger = true});
  AddBox(harness, "Player", {0, 0, 0});
  // This hook throws on every event it gets. The entry is already in the list by then, so this
  // listener counts as one of the two Enters expected below.
  Listen(zone, events).hook = [](TriggerLog&, const std::string&, Collider&) {
    throw MissingReference("the bar is not set");
  };
  Listen(zone, events);  // a second listener on the same object
  harness.Step(1);
  EXPECT_EQ(Count(events, "Zone.Enter(Player)"), 2u);
  // The logged line names the component's type, the method and the object, followed by the
  // exception's own text.
  EXPECT_TRUE(harness.LogContains("TriggerLog.OnTriggerEnter on \"Zone\": the bar is not set"));
}

TEST_F(TriggerTest, DisabledComponentsHearNothingAndFrozenTimeSendsNothing) {
  auto& zone = AddBox(harness, "Zone", {0, 0, 0}, {.trigger = true});
  AddBox(harness, "Player", {0, 0, 0});
  // The overlap begins and is tracked during these steps even though its only listener is
  // disabled.
  Listen(zone, events).SetEnabled(false);
  harness.Step(2);
  EXPECT_TRUE(events.empty());

  Time::SetTimeScale(0);
  // The first listener stays disabled, so whatever is recorded from here on comes from this one
  // alone.
  Listen(zone, events);
  harness.Step(5);
  EXPECT_TRUE(events.empty()) << "no fixed steps while time stands still";
  // Puts the scale back to 1, which the step below needs in order to run physics at all.
  Time::SetTimeScale(1);
  harness.Step(1);
  // A Stay and not an Enter: the pair has existed since the first steps, and a listener that
  // arrives late is not sent the Enter it missed.
  EXPECT_EQ(events, (Events{"Zone.Stay(Player)"}));
}

TEST_F(TriggerTest, UnloadingASceneOrEndingTheRuntimeSendsNoExits) {
  // Held by pointer so that the test can end the runtime itself and still look at the list
  // afterwards.
  auto run = std::make_unique<testing::Harness>(testing::HarnessOptions{.frameSeconds = 0.02});
  auto& keptZone = AddBox(*run, "KeptZone", {0, 0, 0}, {.trigger = true});
  run->runtime().DontDestroyOnLoad(keptZone.gameObject());
  Listen(keptZone, events);
  AddBox(*run, "Player", {0, 0, 0});
  run->Step(1);
  events.clear();

  run->runtime().ReplaceActiveScene("Next", 1);
  run->Step(1);
  EXPECT_TRUE(events.empty()) << "the player went with its scene; the kept zone is not told";

  // A new player in the new scene overlaps the kept zone again, so there is a live pair when the
  // runtime ends.
  AddBox(*run, "Player", {0, 0, 0});
  run->Step(2);
  events.clear();
  // Ends the runtime in the middle of an overlap. The list belongs to the fixture and is still
  // there to show that no Exit was sent.
  run.reset();
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace engine
