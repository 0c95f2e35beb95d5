// The time bomb (its own countdown, beeps, a blast that throws the loose props on layer
// 15) and the vehicles that a blast turns into wrecks kicked into the air.
#include <gtest/gtest.h>

#include <algorithm>

#include "../LevelFixture.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/objectives/ExplodedVehicle.h"
#include "game/objectives/ExplodingVehicles.h"
#include "game/objectives/TimeBomb.h"

namespace game::leveltest {
namespace {

// MakeBomb puts each bomb here and Prop adds its offset to it, so the sign of an offset is also
// the direction in which the blast should push that prop.
constexpr glm::vec3 kBombAt{30, 0, -30};

// Each test starts from a launched level with two prefabs ready, builds its own bombs, props or
// vehicle, and steps time by hand. A blast is recognised by its traces: an "Explosion" child under
// the bomb, a "Blast" source playing, or a Rigidbody on a prop that had none.
class ExplodingObjectsTest : public LevelFixture {
 protected:
  void SetUp() override {
    Launch();
    // The wreck needs its own Rigidbody, because the vehicle test reads the upward kick from that
    // body's velocity.
    wreck = harness().LoadPrefabFromString("Wreck", R"({"root": {"id": 1, "name": "Wreck", "components": [
      {"type": "Rigidbody", "fields": {"mass": 800}},
      {"type": "BoxCollider", "fields": {"size": [2, 1.5, 4], "center": [0, 0.75, 0]}},
      {"type": "ExplodedVehicle"}]}})");
    explosion = harness().LoadPrefabFromString("Explosion", R"({"root": {"id": 1, "name": "Explosion"}})");
  }

  engine::PrefabRef wreck;
  engine::PrefabRef explosion;

  // The bomb starts counting only when the test steps. The readout is created inactive, so a test
  // can tell whether the bomb itself switched it on; with withReadout false, CountDownTimer is
  // left unset.
  TimeBomb& MakeBomb(float seconds, bool playerBomb, bool withReadout = true) {
    engine::GameObject& object = harness().CreateObject("TimeBomb");
    object.transform().SetPosition(kBombAt);
    auto& bomb = *object.AddComponent<TimeBomb>();
    bomb.TimeToExplode = seconds;
    bomb.isPlayerBomb = playerBomb;
    bomb.ExplosionEffect = explosion;
    bomb.Beep1 = {"Beep", 0.2f};
    bomb.BlastSound = {"Blast", 2};
    if (withReadout) {
      engine::GameObject& readout = harness().CreateObject("Countdown", &Object("hud").transform());
      bomb.CountDownTimer = readout.AddComponent<engine::Text>();
      readout.SetActive(false);
    }
    return bomb;
  }
  /// A prop standing at an offset from the bomb, on a layer, with a box.
  engine::GameObject& Prop(const char* name, glm::vec3 offset, int layer = TimeBomb::kPropsLayer) {
    engine::GameObject& prop = harness().CreateObject(name);
    prop.SetLayer(layer);
    prop.transform().SetPosition(kBombAt + offset);
    auto& box = *prop.AddComponent<engine::BoxCollider>();
    box.size = {0.5f, 0.5f, 0.5f};
    // Half the box's height of 0.5, so the box spans 0 to 0.5 above the prop's position and rests
    // on the floor when the offset's y is 0.
    box.center = {0, 0.25f, 0};
    // The box was moved and sized after physics last looked at it, so the new pose is passed on
    // before any query is made.
    engine::Physics::SyncTransforms();
    return prop;
  }
  /// Sounds of this clip playing now.
  int Playing(const char* clip) {
    int count = 0;
    for (auto* source : harness().runtime().FindObjectsOfType<engine::AudioSource>())
      if (source->clip.name == clip && source->isPlaying()) ++count;
    return count;
  }
  /// Beeps started over the coming seconds.
  int CountBeeps(double seconds) {
    int beeps = 0;
    // A beep lasts several frames, so each source is remembered and counted once. The list starts
    // empty on every call, so a "Beep" source left over from before the call would count again.
    std::vector<engine::Ref<engine::AudioSource>> heard;
    // Sixty steps make one second, so 2.0 seconds is 120 steps.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Step();
      for (auto* source : harness().runtime().FindObjectsOfType<engine::AudioSource>()) {
        if (source->clip.name != "Beep") continue;
        if (std::none_of(heard.begin(), heard.end(), [&](const auto& ref) { return ref.get() == source; })) {
          heard.emplace_back(source);
          ++beeps;
        }
      }
    }
    return beeps;
  }
};

TEST_F(ExplodingObjectsTest, APlayerBombCountsDownOnItsOwnTextBeepsItsLastSecondsAndThrowsTheProps) {
  TimeBomb& bomb = MakeBomb(12.5f, true);
  // Held a little above the floor, so that friction does not eat the push at once.
  engine::GameObject& crate = Prop("Crate", {2, 0.5f, 0});
  // Each further prop differs from the crate in one respect: the barrel's box is a trigger, the
  // far crate stands 8 units away, the wall is on layer 0 and the heavy one already has a body.
  engine::GameObject& barrel = Prop("Barrel", {0, 0.5f, 3});
  barrel.GetComponent<engine::BoxCollider>()->isTrigger = true;
  engine::GameObject& far = Prop("FarCrate", {8, 0, 0});
  engine::GameObject& wall = Prop("Wall", {-2, 0, 0}, 0);
  engine::GameObject& heavy = Prop("Heavy", {0, 0.5f, -2});
  heavy.AddComponent<engine::Rigidbody>()->mass = 200;
  Step();
  engine::Text& readout = *bomb.CountDownTimer;
  EXPECT_TRUE(readout.gameObject().activeSelf());
  EXPECT_EQ(readout.text, "00 : 12");  // 12.48 rounded

  // One step has left 12.48 s, so two more seconds end at 10.48 s, still above the 10 s where
  // beeping starts. The next 10.6 s carry the countdown about 0.12 s past zero, so the blast falls
  // inside that call.
  EXPECT_EQ(CountBeeps(2.0), 0);
  EXPECT_EQ(CountBeeps(10.6), 10);  // from 10 s left, once a second while not below zero
  EXPECT_EQ(readout.text, "00 : 00");
  EXPECT_EQ(Playing("Blast"), 1);
  ASSERT_NE(bomb.transform().Find("Explosion"), nullptr);

  // Prop adds no Rigidbody, so one found here must have come from the blast, with its mass of 50.
  auto* thrown = crate.GetComponent<engine::Rigidbody>();
  ASSERT_NE(thrown, nullptr);
  EXPECT_FLOAT_EQ(thrown->mass, 50);
  ASSERT_NE(barrel.GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_FALSE(barrel.GetComponent<engine::BoxCollider>()->isTrigger);
  EXPECT_EQ(far.GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(wall.GetComponent<engine::Rigidbody>(), nullptr);
  Step(2);
  EXPECT_GT(thrown->velocity().x, 0.05f);  // away from the bomb
  EXPECT_GT(barrel.GetComponent<engine::Rigidbody>()->velocity().z, 0.05f);
  EXPECT_NEAR(heavy.GetComponent<engine::Rigidbody>()->velocity().z, 0, 1e-3);  // a body of its own gets nothing
  EXPECT_FLOAT_EQ(heavy.GetComponent<engine::Rigidbody>()->mass, 200);

  // The Ref is taken while the bomb still exists and tests false once the object is destroyed; the
  // plain reference must not be used after that.
  engine::Ref<engine::GameObject> gone(bomb.gameObject());
  RunFor(1.1);
  EXPECT_FALSE(gone);
  EXPECT_FALSE(mission().missionClosed());  // a time bomb never ends the mission
}

TEST_F(ExplodingObjectsTest, ABombThatIsNotThePlayersOnlyGoesOffWhenToldOrAlreadyAtZero) {
  TimeBomb& waiting = MakeBomb(3, false);
  // Five seconds is longer than the 3 s countdown, so a bomb that was counting would have gone off
  // by now.
  RunFor(5);
  EXPECT_FLOAT_EQ(waiting.TimeToExplode, 3);
  EXPECT_FALSE(waiting.CountDownTimer->gameObject().activeSelf());
  EXPECT_EQ(waiting.transform().Find("Explosion"), nullptr);
  waiting.gameObject().SendMessage("Explode");
  EXPECT_NE(waiting.transform().Find("Explosion"), nullptr);

  // With nothing left to count, this bomb goes off within two steps, although it is not the
  // player's and nobody sends it a message.
  TimeBomb& atZero = MakeBomb(0, false, false);
  Step(2);
  EXPECT_NE(atZero.transform().Find("Explosion"), nullptr);
}

TEST_F(ExplodingObjectsTest, ABombThatIsNotLiveStillExplodesWhenAskedAndOneWithoutATextCountsSilently) {
  TimeBomb& dead = MakeBomb(1, true);
  // With isTrigger off the countdown stands still: after 2 s the full second is left. Setting
  // hasExploded from outside still sets off the blast on the next step.
  dead.isTrigger = false;
  RunFor(2);
  EXPECT_FLOAT_EQ(dead.TimeToExplode, 1);
  dead.hasExploded = true;
  Step();
  EXPECT_NE(dead.transform().Find("Explosion"), nullptr);

  TimeBomb& silent = MakeBomb(0.5f, true, false);
  RunFor(0.6);
  EXPECT_NE(silent.transform().Find("Explosion"), nullptr);
  EXPECT_TRUE(Faults().empty());
}

TEST_F(ExplodingObjectsTest, AVehicleBecomesAWreckThatIsKickedUpAndGoneThreeSecondsLater) {
  engine::GameObject& truck = harness().CreateObject("Truck");
  truck.transform().SetPosition({-30, 0, -30});
  truck.transform().SetEulerAngles({0, 45, 0});
  truck.AddComponent<ExplodingVehicles>()->ExplodedObject = wreck;
  truck.SendMessage("Explode");
  EXPECT_FALSE(truck.activeSelf());
  // This local hides the prefab member of the same name, which was already handed to the truck
  // above. It points to the spawned instance, found by its name.
  engine::GameObject* wreck = harness().runtime().Find("Wreck");
  ASSERT_NE(wreck, nullptr);
  EXPECT_NEAR(wreck->transform().eulerAngles().y, 45, 0.01);
  Step(5);
  EXPECT_GT(wreck->GetComponent<engine::Rigidbody>()->velocity().y, 0);
  engine::Ref<engine::GameObject> held(*wreck);
  RunFor(3.1);
  EXPECT_FALSE(held);
}

}  // namespace
}  // namespace game::leveltest
