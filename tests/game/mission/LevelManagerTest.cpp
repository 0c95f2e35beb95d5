// The level configuration's own steps: its bomb's starting state, arming the planted
// bomb, and switching on the extra objects.
#include <gtest/gtest.h>

#include "../LevelFixture.h"
#include "engine/physics/Collider.h"

namespace game::leveltest {
namespace {

class LevelManagerTest : public LevelFixture {};

TEST_F(LevelManagerTest, TheBombStartsAsTheLevelSays) {
  struct Case {
    bool inFile;
    bool activateInStart;
    bool bombSet;
    bool active;
  };
  // With a bomb set, ActivateBombInStart overrides the state in the file both ways: off becomes on
  // in the first case, on becomes off in the second. With no bomb set, the object keeps its state
  // from the file.
  for (Case c : {Case{false, true, true, true}, Case{true, false, true, false}, Case{true, true, false, true},
                 Case{false, false, false, false}}) {
    SCOPED_TRACE(testing::Message() << "active in the file " << c.inFile << ", ActivateBombInStart "
                                    << c.activateInStart << ", Bomb set " << c.bombSet);
    LevelWorld world;
    world.SetActiveInFile("bomb", c.inFile);
    world.Level(1)["ActivateBombInStart"] = c.activateInStart;
    if (!c.bombSet) world.Level(1)["Bomb"] = nullptr;
    world.Launch();
    EXPECT_EQ(world.Object("bomb").activeSelf(), c.active);
  }
}

TEST_F(LevelManagerTest, ArmingThePlantedBombSwitchesItOnAndRetiresTheZone) {
  // The zone has to be on from the start, or the last check could not tell that arming leaves it
  // on and disables just its collider.
  SetActiveInFile("plantZone", true);
  Launch();
  level(1).ActivateBombOnFill();
  EXPECT_TRUE(Object("plantedBomb").activeSelf());
  EXPECT_FALSE(Object("plantMarker").activeSelf());
  EXPECT_FALSE(Object("plantZone").GetComponent<engine::Collider>()->enabled());
  EXPECT_TRUE(Object("plantZone").activeSelf());
}

TEST_F(LevelManagerTest, TheExtraObjectsComeOnInOrderAndAnEmptyListDoesNothing) {
  // The null in the middle must be skipped without a fault and without ending the list, so
  // defendFlag after it still comes on.
  Level(1)["AdditionalObjectToActivate"] = {{{"ref", "nextFlag"}}, nullptr, {{"ref", "defendFlag"}}};
  Level(2)["AdditionalObjectToActivate"] = nlohmann::json::array();
  Launch();
  // Level 2 has the empty list, so nothing from level 1's list may come on yet; level 1's objects
  // wait for the controller's call below.
  level(2).ActivateAdditionalObjects();
  EXPECT_FALSE(Object("nextFlag").activeSelf());
  mission().ActivateAdditionalObject();
  EXPECT_TRUE(Object("nextFlag").activeSelf());
  EXPECT_TRUE(Object("defendFlag").activeSelf());
  EXPECT_TRUE(Faults().empty());
}

}  // namespace
}  // namespace game::leveltest
