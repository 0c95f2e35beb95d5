// The objective bomb and its read-out: counting down on the level's Timer, standing down
// once the objective is captured, exploding one frame after zero with "Die" by layer and
// radius, setting off another object first, completing a planted objective, and retiring
// 3 s later with its follow-on object.
#include <gtest/gtest.h>

#include <vector>

#include "../LevelFixture.h"
#include "engine/core/ComponentType.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Text.h"
#include "game/objectives/BombManager.h"
#include "game/objectives/Timer.h"

namespace game::leveltest {
namespace {

// Records the messages by name that reach it, across objects, in order.
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

class MessageProbe : public engine::Component {
 public:
  void Explode() { Heard().push_back(name() + " Explode"); }
  void Die() { Heard().push_back(name() + " Die"); }
};
SP_REGISTER_COMPONENT(MessageProbe) {
  type.Method("Explode", &MessageProbe::Explode);
  type.Method("Die", &MessageProbe::Die);
  type.NoFrameSteps();
}

class BombManagerTest : public LevelFixture {
 protected:
  BombManagerTest() { Heard().clear(); }

  BombManager& bomb() const { return *Object("bomb").GetComponent<BombManager>(); }
  Timer& readout() const { return *Timer::instance; }
  bool ReadoutShown() const { return Object("bombTimer").GetComponent<engine::Text>()->enabled(); }
  bool Exploded() const { return Object("bomb").transform().Find("Explosion") != nullptr; }

  /// Arms the level's dispose bomb with this much time, then starts the level.
  void LaunchWithLiveBomb(float seconds) {
    Level(1)["Bomb"] = {{"ref", "bomb"}};
    Level(1)["ActivateBombInStart"] = true;
    Fields("bomb", "BombManager")["TimeToExplode"] = seconds;
    Launch();
  }
  /// Something on a layer, with a collider the blast can find, standing at a point.
  engine::GameObject& Standing(const char* name, glm::vec3 position, int layer) {
    engine::GameObject& object = harness().CreateObject(name);
    object.SetLayer(layer);
    object.transform().SetPosition(position);
    object.AddComponent<engine::SphereCollider>()->radius = 0.3f;
    object.AddComponent<MessageProbe>();
    return object;
  }
};

TEST_F(BombManagerTest, ALiveBombCountsDownOnTheReadOutInMinutesAndSeconds) {
  LaunchWithLiveBomb(125);
  EXPECT_TRUE(readout().StartTimer);
  EXPECT_TRUE(ReadoutShown());
  EXPECT_NEAR(readout().TimeLeft, 125 - 1.0f / 60, 1e-4);
  EXPECT_EQ(TextOf("bombTimer"), "02 : 04");  // the read-out's form, written after the bomb's
  RunFor(65);
  EXPECT_EQ(TextOf("bombTimer"), "00 : 59");
}

TEST_F(BombManagerTest, ADisposedBombNeverExplodesAndStandsDownInTheFrameItSeesTheCapture) {
  Level(1)["DisposeBomb"] = true;
  Launch();
  KillAll(1);
  Step();
  ASSERT_TRUE(Object("bomb").activeSelf());
  EnterZone("bomb");
  ASSERT_GT(StepUntil([&] { return bomb().hasDisposed; }), 0);
  EXPECT_TRUE(mission().FlagCaptured);
  EXPECT_FALSE(Object("bomb").activeSelf());
  EXPECT_FALSE(Object("bomb").GetComponent<engine::Collider>()->enabled());
  EXPECT_FALSE(ReadoutShown());
  EXPECT_FALSE(Exploded());
  EXPECT_EQ(popUpsShown(), std::vector<std::string>{"Bomb Disposed!"});
  // The zone went with the bomb, and let the player go.
  EXPECT_FALSE(walker().hideWeapon);
  EXPECT_FALSE(walker().crouch);
}

TEST_F(BombManagerTest, ABombWhoseTimeRunsOutExplodesOneFrameLaterAndRetiresThreeSecondsAfter) {
  LaunchWithLiveBomb(0.05f);
  EXPECT_FALSE(bomb().hasExploded);
  Step(2);  // time runs out: the explosion is requested
  EXPECT_LE(bomb().TimeToExplode, 0);
  EXPECT_TRUE(bomb().hasExploded);
  EXPECT_FALSE(Exploded());
  EXPECT_EQ(TextOf("bombTimer"), "00 : 00");  // never a time below zero
  Step();
  EXPECT_TRUE(Exploded());
  EXPECT_FALSE(bomb().hasExploded);
  EXPECT_FALSE(Object("bomb").GetComponent<engine::MeshRenderer>()->enabled());
  EXPECT_FALSE(mission().FlagCaptured);
  RunFor(2.9);
  EXPECT_TRUE(ReadoutShown());
  EXPECT_EQ(TextOf("bombTimer"), "00 : 00");
  EXPECT_TRUE(Object("bomb").activeSelf());
  RunFor(0.15);
  EXPECT_FALSE(Object("bomb").activeSelf());
  EXPECT_FALSE(ReadoutShown());
  EXPECT_EQ(Object("bomb").transform().Find("Explosion")->gameObject().activeInHierarchy(), false);
}

TEST_F(BombManagerTest, ThePlantedBombCompletesTheObjectiveAndVanishesInTheSameFrame) {
  Launch();
  Object("plantedBomb").SetActive(true);
  BombManager& planted = *Object("plantedBomb").GetComponent<BombManager>();
  ASSERT_GT(StepUntil([&] { return planted.hasExploded; }), 0);
  Step();
  EXPECT_TRUE(mission().FlagCaptured);
  EXPECT_FALSE(Object("plantedBomb").activeSelf());
  EXPECT_TRUE(planted.hasDisposed);
}

TEST_F(BombManagerTest, DieReachesOnlyLayerElevenWithinTheRadiusAfterTheSpecificTarget) {
  engine::GameObject* target = nullptr;
  Fields("bomb", "BombManager")["ExplodeSpecificObject"] = true;
  Fields("bomb", "BombManager")["ObjectToExplode"] = {{"ref", "defendFlag"}};
  LaunchWithLiveBomb(1);
  target = &Object("defendFlag");
  target->AddComponent<MessageProbe>();
  glm::vec3 centre = Object("bomb").transform().position();
  Standing("Near", centre + glm::vec3(3, 0, 0), 11);
  Standing("Far", centre + glm::vec3(7, 0, 0), 11);
  Standing("OtherLayer", centre + glm::vec3(0, 0, 2), 15);
  kit::Enemy& enemy = *Enemies(1)[0];
  enemy.transform().SetPosition(centre + glm::vec3(-2, 0, 0));
  Teleport(centre + glm::vec3(0, 0, -4));
  engine::Physics::SyncTransforms();

  RunFor(1.1);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"DefendFlag Explode", "Near Die"}));
  EXPECT_TRUE(enemy.dead());
  EXPECT_EQ(mission().NPCKilled, 0);  // a death by "Die" is no kill
  EXPECT_TRUE(player().dead());
  EXPECT_TRUE(mission().missionClosed());
  EXPECT_FALSE(mission().FlagCaptured);
}

TEST_F(BombManagerTest, TheFollowOnObjectComesWithItsPopUpWhenTheBombRetires) {
  Fields("bomb", "BombManager")["ActivateAnotherObjectOnExplode"] = true;
  Fields("bomb", "BombManager")["ObjectToActivate"] = {{"ref", "nextFlag"}};
  LaunchWithLiveBomb(0.5f);
  RunFor(3.4);
  EXPECT_FALSE(Object("nextFlag").activeSelf());
  RunFor(0.3);
  EXPECT_TRUE(Object("nextFlag").activeSelf());
  EXPECT_EQ(popUpsShown(), std::vector<std::string>{"GO to the next Destination"});
  EXPECT_FALSE(Object("bomb").activeSelf());
}

TEST_F(BombManagerTest, TheReadOutHidesWhenToldAndKeepsItsLastTextAtZero) {
  Launch();
  EXPECT_FALSE(ReadoutShown());  // hidden from the wake on
  readout().StartTimer = true;
  readout().TimeLeft = 75.5f;
  Step();
  EXPECT_TRUE(ReadoutShown());
  EXPECT_EQ(TextOf("bombTimer"), "01 : 15");
  readout().TimeLeft = -3;
  Step();
  EXPECT_TRUE(ReadoutShown());
  EXPECT_EQ(readout().TimeLeft, 0);
  EXPECT_EQ(TextOf("bombTimer"), "01 : 15");
  readout().StartTimer = false;
  Step();
  EXPECT_FALSE(ReadoutShown());
}

}  // namespace
}  // namespace game::leveltest
