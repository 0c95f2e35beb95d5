// Capture zones and the shared fill bar: the rate and the 0.95 threshold, leaving and
// coming back, pausing, the zone kinds, planting, and the flagFilled event.
#include <gtest/gtest.h>

#include "../LevelFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "game/objectives/FlagFiller.h"
#include "game/objectives/FlagManager.h"

namespace game::leveltest {
namespace {

// Walks the player into capture zones and follows the one fill bar they share. Entering a zone
// shows the bar with that zone's caption and icons and lowers the weapon; the bar fills by 0.1 a
// second, and at 0.95 the zone's effect takes place, which is a capture, a disposal or an armed
// bomb. Leaving empties it. The flagFilled event is reached through static functions of
// FlagFiller, so its subscriptions are shared by everything in the process.
class CaptureZoneTest : public LevelFixture {
 protected:
  CaptureZoneTest() { SetActiveInFile("flag", true); }
  // The subscribed lambda holds this, while the event is static and outlives the fixture, so the
  // subscription has to go before the object does.
  ~CaptureZoneTest() override { FlagFiller::RemoveFlagFilled(subscription_); }

  // Call it once per test: a second call would overwrite the stored id, and the first subscription
  // could no longer be removed.
  void CountFlagFilled() {
    subscription_ = FlagFiller::AddFlagFilled([this] { ++flagFilledRaised; });
  }
  bool Shown(const char* id) const { return Object(id).activeSelf(); }

  int flagFilledRaised = 0;
  int subscription_ = 0;
};

TEST_F(CaptureZoneTest, StandingInAFlagZoneForNineAndAHalfSecondsCapturesIt) {
  Launch();
  CountFlagFilled();
  EnterZone("flag");
  Step(3);
  EXPECT_TRUE(Shown("bar"));
  EXPECT_TRUE(walker().crouch);
  EXPECT_TRUE(walker().hideWeapon);
  EXPECT_EQ(TextOf("barCaption"), "Capturing Flag");
  EXPECT_TRUE(Shown("barFlag"));
  EXPECT_FALSE(Shown("barComputer"));

  // Taken three frames after entering, about 0.05 s into the filling. The measured time is that
  // much short of 9.5 s, which the tolerance of 0.1 covers.
  double entered = engine::Time::time();
  ASSERT_GT(StepUntil([&] { return mission().FlagCaptured; }), 0);
  EXPECT_NEAR(engine::Time::time() - entered, 9.5, 0.1);
  EXPECT_EQ(flagFilledRaised, 1);
  EXPECT_FALSE(Shown("bar"));
  EXPECT_EQ(bar().fillAmount(), 0);

  // Staying inside: the bar does not come back and the weapon stays lowered.
  Step(120);
  EXPECT_FALSE(Shown("bar"));
  EXPECT_TRUE(walker().hideWeapon);
  EXPECT_TRUE(walker().crouch);
  // Out of the zone: only leaving gives back the weapon and the stance after a capture.
  Teleport({0, 0, -10});
  Step(3);
  EXPECT_FALSE(walker().hideWeapon);
  EXPECT_FALSE(walker().crouch);
}

TEST_F(CaptureZoneTest, LeavingEmptiesTheBarAndComingBackStartsAgain) {
  Launch();
  EnterZone("flag");
  RunFor(5);
  // Five seconds at 0.1 a second; the tolerance is worth 0.2 s of filling.
  EXPECT_NEAR(bar().fillAmount(), 0.5f, 0.02f);
  Teleport({0, 0, -10});
  Step(3);
  EXPECT_FALSE(Shown("bar"));
  EXPECT_EQ(bar().fillAmount(), 0);
  EXPECT_FALSE(bar().isBeingFilled);
  EXPECT_FALSE(walker().crouch);
  EXPECT_FALSE(walker().hideWeapon);

  EnterZone("flag");
  RunFor(5);
  EXPECT_NEAR(bar().fillAmount(), 0.5f, 0.02f);
  // Ten seconds inside in total. Had the first five been kept, the bar would have passed 0.95 by
  // now.
  EXPECT_FALSE(mission().FlagCaptured);
  // 9.7 s since coming back, just past the 9.5 s a full run needs.
  RunFor(4.7);
  EXPECT_TRUE(mission().FlagCaptured);
}

TEST_F(CaptureZoneTest, ThePausedBarStandsStill) {
  Launch();
  EnterZone("flag");
  RunFor(3);
  mission().Pause();
  Step();
  float held = bar().fillAmount();
  // 300 frames are 5 s at 60 a second and would add 0.5 to a bar that ignored the pause.
  Step(300);
  EXPECT_EQ(bar().fillAmount(), held);
}

TEST_F(CaptureZoneTest, TheZonesKindSetsTheIconsAndWhatAFullBarDoes) {
  struct Case {
    const char* kind;
    bool isFlag, isDisposingBomb, isPlantingBomb;
    bool flagIcon, computerIcon;
    std::vector<std::string> popUps;
  };
  // isFlag outranks the other two switches, so the last case behaves as a plain flag and shows no
  // disposal pop-up. With all three off the zone is a computer. A disposal shows neither icon.
  const Case cases[] = {
      {"flag", true, false, false, true, false, {}},
      {"computer", false, false, false, false, true, {}},
      {"dispose", false, true, false, false, false, {"Bomb Disposed!"}},
      {"all three switches: a flag", true, true, true, true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    LevelWorld world;
    world.SetActiveInFile("flag", true);
    nlohmann::json& zone = world.Fields("flag", "FlagManager");
    zone["isFlag"] = c.isFlag;
    zone["isDisposingBomb"] = c.isDisposingBomb;
    zone["isPlantingBomb"] = c.isPlantingBomb;
    // The kind doubles as the caption, so the check below also proves that the text comes from the
    // zone.
    zone["Message"] = c.kind;
    world.Launch();
    world.EnterZone("flag");
    world.Step(3);
    EXPECT_EQ(world.Object("barFlag").activeSelf(), c.flagIcon);
    EXPECT_EQ(world.Object("barComputer").activeSelf(), c.computerIcon);
    EXPECT_EQ(world.TextOf("barCaption"), c.kind);
    EXPECT_TRUE(world.bar().CompleteLevelOnFill);
    world.RunFor(10);
    EXPECT_TRUE(world.mission().FlagCaptured);
    EXPECT_EQ(world.popUpsShown(), c.popUps);
    EXPECT_TRUE(world.Faults().empty());
  }
}

TEST_F(CaptureZoneTest, AZoneThatDoesNotSeatThePlayerStillClearsTheCrouchOnLeaving) {
  Fields("flag", "FlagManager")["willSit"] = false;
  Launch();
  EnterZone("flag");
  Step(3);
  EXPECT_FALSE(walker().crouch);
  EXPECT_TRUE(walker().hideWeapon);
  // Set by hand, because this zone never seats the player; leaving has to clear it all the same.
  walker().crouch = true;
  Teleport({0, 0, -10});
  Step(3);
  EXPECT_FALSE(walker().crouch);
}

TEST_F(CaptureZoneTest, OnlyThePlayerFillsTheBar) {
  Launch();
  engine::GameObject& enemy = Enemies(1)[0]->gameObject();
  enemy.transform().SetPosition(Object("flag").transform().position());
  // Brings the moved enemy into the physics world, so that it really stands in the zone when the
  // frames run.
  engine::Physics::SyncTransforms();
  Step(60);
  EXPECT_FALSE(Shown("bar"));
}

TEST_F(CaptureZoneTest, PlantingArmsTheBombOnceWithoutTheEventOrACapture) {
  SetActiveInFile("plantZone", true);
  Launch();
  CountFlagFilled();
  EnterZone("plantZone");
  Step(3);
  EXPECT_FALSE(bar().CompleteLevelOnFill);
  EXPECT_FALSE(Shown("barFlag"));
  EXPECT_FALSE(Shown("barComputer"));
  // Planting ends with the bomb being switched on, not with FlagCaptured, so this is what to wait
  // for.
  ASSERT_GT(StepUntil([&] { return Shown("plantedBomb"); }), 0);
  EXPECT_FALSE(Shown("bar"));
  EXPECT_FALSE(Shown("plantMarker"));
  EXPECT_FALSE(Object("plantZone").GetComponent<engine::Collider>()->enabled());
  // The zone cannot be left any more, so it lets the player go at once.
  EXPECT_FALSE(walker().hideWeapon);
  EXPECT_FALSE(walker().crouch);
  // Two more seconds, to catch an event, a capture or a returning bar that comes late.
  Step(120);
  EXPECT_EQ(flagFilledRaised, 0);
  EXPECT_FALSE(mission().FlagCaptured);
  EXPECT_FALSE(Shown("bar"));
}

TEST_F(CaptureZoneTest, ACompletionAfterTheCaptureRaisesTheEventButSetsAndShowsNothing) {
  Fields("flag", "FlagManager")["isFlag"] = false;
  Fields("flag", "FlagManager")["isDisposingBomb"] = true;
  Launch();
  CountFlagFilled();
  // The objective is already met before the bar starts, so a second completion has nothing left to
  // set. The event still goes out, but the disposal's pop-up must not.
  mission().FlagCaptured = true;
  EnterZone("flag");
  RunFor(10);
  EXPECT_EQ(flagFilledRaised, 1);
  EXPECT_FALSE(Shown("bar"));
  EXPECT_TRUE(popUpsShown().empty());
}

TEST_F(CaptureZoneTest, ZonesHearTheEventWhileEnabled) {
  Launch();
  // Counted from whatever is subscribed after the launch, not from a fixed number: n falls to n -
  // 1 without the flag, and reaches n + 1 once both flags are active.
  size_t withFlag = FlagFiller::flagFilledSubscriberCount();
  Object("flag").SetActive(false);
  EXPECT_EQ(FlagFiller::flagFilledSubscriberCount(), withFlag - 1);
  Object("nextFlag").SetActive(true);
  Object("flag").SetActive(true);
  EXPECT_EQ(FlagFiller::flagFilledSubscriberCount(), withFlag + 1);
}

}  // namespace
}  // namespace game::leveltest
