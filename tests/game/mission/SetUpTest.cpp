// The mission controller's wake and set-up: which level plays, where the player starts
// with how many hit points, which enemies count, and what the HUD shows from the first
// frame; and what a faulty level scene reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>


#include "../LevelFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/menu/MainMenuManager.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelManager.h"
#include "game/mission/LevelTimer.h"
#include "kit/Enemy.h"
#include "kit/Player.h"

namespace game::leveltest {
namespace {

using nlohmann::json;

// Checks what the mission controller has prepared by the time the level is launched. Each test
// starts from the fixture's scene file, changes its JSON through helpers such as Controller(),
// Level() and Fields(), launches, and compares the running objects with what was written. The
// changes must come before Launch(), since set-up reads them then. Loops over cases use a fresh
// LevelWorld each time, because one launch would leave its results to the next.
class SetUpTest : public LevelFixture {};

TEST_F(SetUpTest, PlaysTestLevelPlacesThePlayerAndShowsTheTargetFromTheFirstFrame) {
  Launch();
  EXPECT_TRUE(Faults().empty());
  EXPECT_EQ(mission().currentLevel(), 1);
  EXPECT_FALSE(Object("level0").activeSelf());
  EXPECT_TRUE(Object("level1").activeSelf());
  EXPECT_FALSE(Object("level2").activeSelf());
  glm::vec3 feet = player().transform().position();
  // Only x and z are compared with the start point, and the height is left open. The tolerance
  // allows for a small shift in the first frame.
  EXPECT_NEAR(feet.x, 2, 0.05);
  EXPECT_NEAR(feet.z, -10, 0.05);
  EXPECT_NEAR(player().transform().eulerAngles().y, 90, 0.01);
  EXPECT_EQ(mission().NPCToKill, 3);
  EXPECT_EQ(TextOf("kills"), "0 / 3");
  EXPECT_EQ(TextOf("headShots"), "00");
  EXPECT_EQ(TextOf("clock"), "00 : 00");
  auto* bar = Object("health").GetComponent<engine::Slider>();
  EXPECT_EQ(bar->value(), bar->maxValue) << "full";
  EXPECT_FALSE(Object("hints").activeSelf());
  EXPECT_TRUE(mission().callOnce());
}

// The counter refreshes after the controller's set-up, whichever of them starts first.
TEST_F(SetUpTest, TheKillTargetShowsFromTheFirstFrameWhicheverStartsFirst) {
  nlohmann::json& objects = sceneFile()["objects"];
  auto canvas = std::find_if(objects.begin(), objects.end(), [](const json& o) { return o["id"] == "canvas"; });
  // Stops the test before the end iterator would be dereferenced below.
  ASSERT_NE(canvas, objects.end());
  // Copied before the erase, which invalidates the iterator. Inserted at the front, the canvas
  // then precedes the controller in the scene's object list.
  json moved = *canvas;
  objects.erase(canvas);
  objects.insert(objects.begin(), moved);
  Launch();
  EXPECT_EQ(TextOf("kills"), "0 / 3");
}

TEST_F(SetUpTest, TheLevelComesFromTestLevelOrTheMenusMission) {
  struct Case {
    bool test;
    int testLevel;
    int currentMission;
    int level;
  };
  // With Test on, TestLevel is used as it stands, counted from 0, and mission 3 is ignored. With
  // Test off the index is CurrentMission minus one: mission 3 plays index 2 and mission 1 plays
  // index 0, whatever TestLevel says.
  for (Case c : {Case{true, 1, 3, 1}, Case{true, 0, 3, 0}, Case{false, 1, 3, 2}, Case{false, 1, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "Test " << c.test << ", TestLevel " << c.testLevel << ", mission "
                                    << c.currentMission);
    LevelWorld fresh;
    fresh.Controller()["Test"] = c.test;
    fresh.Controller()["TestLevel"] = c.testLevel;
    MainMenuManager::CurrentMission = c.currentMission;
    fresh.Launch();
    EXPECT_EQ(fresh.mission().currentLevel(), c.level);
    EXPECT_EQ(&*fresh.mission().LevelManagerObj, &fresh.level(c.level));
    // Exactly one of the three groups may stay active; the other levels' objects must not take
    // part.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(fresh.Object("level" + std::to_string(i)).activeSelf(), i == c.level);
    // 100 hit points and 10 more per level index: the player's full health for the bar.
    EXPECT_FLOAT_EQ(fresh.player().hitPoints, 100.0f + 10.0f * static_cast<float>(c.level));
    EXPECT_FLOAT_EQ(fresh.player().maximumHitPoints, fresh.player().hitPoints);
    EXPECT_EQ(fresh.mission().NPCToKill, static_cast<int>(fresh.Enemies(c.level).size()));
  }
}

// Each enemy counts once: one that the scene also lists is not appended a second time,
// or its single death could never meet the target.
TEST_F(SetUpTest, APreListedEnemyCountsOnceAndTheMissionCanBeWon) {
  // The list holds a duplicate and a null entry. Set-up keeps the first enemy11, drops the other
  // two entries, and appends enemy10 and enemy12 in the group's order, which gives three in all.
  Controller()["NPCs"] = json::array({{{"ref", "enemy11"}}, nullptr, {{"ref", "enemy11"}}});
  Launch();
  // The size is asserted first because the lines below index into the list.
  ASSERT_EQ(mission().NPCs.size(), 3u);
  EXPECT_EQ(mission().NPCs[0].get(), &Object("enemy11"));
  EXPECT_EQ(mission().NPCs[1].get(), &Object("enemy10"));
  EXPECT_EQ(mission().NPCs[2].get(), &Object("enemy12"));
  EXPECT_EQ(mission().NPCToKill, 3);
  // Three deaths meet the target of 3, so the next frame opens the capture stage.
  KillAll(1);
  Step();
  EXPECT_TRUE(mission().flagActivated());
}

TEST_F(SetUpTest, InactiveChildrenOfTheGroupCountToo) {
  // A search that passed over inactive children would find two enemies and set the target to 2.
  SetActiveInFile("enemy12", false);
  Launch();
  EXPECT_EQ(mission().NPCToKill, 3);
}

TEST_F(SetUpTest, TheAutoFireToggleFollowsAutoFireWithoutFlippingItBack) {
  for (bool autoFire : {true, false}) {
    SCOPED_TRACE(autoFire ? "auto fire on" : "auto fire off");
    LevelWorld fresh;
    fresh.Controller()["AutoFire"] = autoFire;
    // The file holds the opposite of AutoFire, so set-up really has to change the toggle. A change
    // can reach the toggle's own handler, which flips AutoFire, and that is why both values are
    // checked after the launch.
    fresh.Fields("autoFire", "Toggle")["isOn"] = !autoFire;
    fresh.Launch();
    EXPECT_EQ(fresh.Object("autoFire").GetComponent<engine::Toggle>()->isOn(), autoFire);
    EXPECT_EQ(fresh.mission().AutoFire, autoFire);
  }
}

TEST_F(SetUpTest, AFaultyLevelSceneNamesWhatIsMissing) {
  struct Case {
    const char* what;
    // Breaks one thing in the scene file and runs before Launch(); message is the part of the
    // fault text that has to appear.
    std::function<void(LevelWorld&)> spoil;
    const char* message;
  };
  // The second case puts an object without a LevelManager at index 1, and the message must give
  // its name, "FlagZone", not the id "flag" used in the file.
  const Case cases[] = {
      {"a level index past the groups", [](LevelWorld& f) { f.Controller()["TestLevel"] = 5; },
       "level index 5 has no enemy group: LevelsEnemy holds 3"},
      {"a group without configuration",
       [](LevelWorld& f) { f.Controller()["LevelsEnemy"] = json::array({{{"ref", "level0"}}, {{"ref", "flag"}}}); },
       "the enemy group \"FlagZone\" of level index 1 has no LevelManager"},
      {"no start point", [](LevelWorld& f) { f.Level(1)["PlayerInitialPosition"] = nullptr; },
       "GameManager.PlayerInitialPosition of the level is not set"},
      {"no player", [](LevelWorld& f) { f.Controller()["PlayerObject"] = nullptr; },
       "GameManager.PlayerObject is not set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelWorld fresh;
    c.spoil(fresh);
    fresh.Launch();
    // The faulty scene goes on for a few frames, which may add further faults. Only the first one
    // is compared, as it has to name the cause.
    fresh.Step(3);

    // front() on an empty list is undefined, so this has to stop the test first.
    ASSERT_FALSE(fresh.Faults().empty());
    EXPECT_NE(fresh.Faults().front().find(c.message), std::string::npos) << fresh.Faults().front();
  }
}

}  // namespace
}  // namespace game::leveltest
