// A dispose mission whose bomb goes off before it is disposed of is lost, even when the
// blast reaches no one; without that the level would wait for ever. Only the level's own
// dispose bomb counts, and only while the mission is still open.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../LevelFixture.h"
#include "engine/prefs/Prefs.h"
#include "game/menu/MainMenuManager.h"
#include "game/objectives/BombManager.h"
#include "game/state/SavedKeys.h"

namespace game::leveltest {
namespace {

/// A copy of the fixture's dispose bomb under another id, away from the player.
void AddBomb(LevelWorld& world, const std::string& id, glm::vec3 at) {
  auto& objects = world.sceneFile()["objects"];
  auto original = std::find_if(objects.begin(), objects.end(), [](const auto& o) { return o["id"] == "bomb"; });
  // A copy by value: push_back may move the array's elements, so nothing may still point into it
  // by then.
  nlohmann::json copy = *original;
  // The id has to be unique, since Object(), Fields() and the "ref" entries find the bomb by it.
  copy["id"] = id;
  copy["name"] = id;
  copy["transform"]["position"] = {at.x, at.y, at.z};
  objects.push_back(copy);
}

int Count(const std::vector<std::string>& shown, const std::string& text) {
  return static_cast<int>(std::count(shown.begin(), shown.end(), text));
}

// Adds nothing to the level fixture. The tests let bombs go off in level index 1 and look at three
// signs of the outcome: the panel that is open, how many "Mission Failed" pop-ups were shown, and
// whether the mission is closed. The pop-ups are counted because a loss can be reached in two ways
// at once, by the bomb and by the player's death.
class DisposeMissionTest : public LevelFixture {};

TEST_F(DisposeMissionTest, TheBombGoingOffBeforeItIsDisposedOfFailsTheMission) {
  // Seeded so that a mistaken win would show: it would pay up to 340 coins and raise the unlocked
  // mission to 3.
  engine::Prefs::SetInt(SavedKeys::TotalCash, 40);
  engine::Prefs::SetInt(SavedKeys::MissionCompleted, 2);
  MainMenuManager::AwardMissionSpec = 300;
  Level(1)["DisposeBomb"] = true;
  Fields("bomb", "BombManager")["TimeToExplode"] = 3;
  Launch();
  // The bomb starts its work only after the enemies are dead; the frame that follows lets the
  // controller switch it on.
  KillAll(1);
  Step();
  ASSERT_TRUE(Object("bomb").activeSelf());
  // The blast (radius 5 at x = -20) cannot reach the player at the level's start.
  ASSERT_GT(glm::distance(player().transform().position(), Object("bomb").transform().position()), 10);

  BombManager& bomb = *Object("bomb").GetComponent<BombManager>();
  ASSERT_GT(StepUntil([&] { return mission().missionClosed(); }, 400), 0);
  // The mission closed because the time ran out, and with the player alive the loss cannot come
  // from a death.
  EXPECT_LE(bomb.TimeToExplode, 0);
  EXPECT_FALSE(player().dead());
  EXPECT_TRUE(clock().StopTimer);
  Step();
  EXPECT_EQ(PopUps(), std::vector<std::string>{"Mission Failed"});
  // The failed panel follows the pop-up after a delay, which this outlasts.
  RunFor(2.1);
  EXPECT_EQ(ActivePanels(), std::vector<int>{GameManager::kFailedPanel});
  EXPECT_EQ(TextOf("failCash"), "40");
  EXPECT_EQ(engine::Prefs::GetInt(SavedKeys::TotalCash), 40);
  EXPECT_EQ(engine::Prefs::GetInt(SavedKeys::MissionCompleted), 2);
  EXPECT_EQ(Count(popUpsShown(), "Mission Failed"), 1);
  EXPECT_EQ(Count(popUpsShown(), "Mission Completed"), 0);
}

TEST_F(DisposeMissionTest, ABlastThatAlsoKillsThePlayerFailsTheMissionOnce) {
  Level(1)["DisposeBomb"] = true;
  // Arms the bomb from the start, so no enemy has to be killed first.
  Level(1)["ActivateBombInStart"] = true;
  Fields("bomb", "BombManager")["TimeToExplode"] = 0.5f;
  Launch();
  // Two units from the bomb, well within its radius of 5. The blast then kills the player and also
  // loses the dispose mission, and only one of the two may report it.
  Teleport(Object("bomb").transform().position() + glm::vec3(0, 0, -2));
  // Covers the fuse of 0.5 s and the delay before the panel, with time left for a second report to
  // appear.
  RunFor(4);
  EXPECT_TRUE(player().dead());
  EXPECT_EQ(ActivePanels(), std::vector<int>{GameManager::kFailedPanel});
  EXPECT_EQ(Count(popUpsShown(), "Mission Failed"), 1);
}

// Explosions that must leave the mission as it was: open, or won.
TEST_F(DisposeMissionTest, OtherExplosionsAndClosedMissionsAreNotFailures) {
  struct Case {
    const char* what;
    std::function<void(LevelWorld&)> arrange;  // before the launch
    std::function<void(LevelWorld&)> act;      // after the launch
    const char* blown;                         // the object that goes off
    int panel;
  };
  // Builds an arrange step. The returned lambda takes seconds by value because it runs after this
  // call has ended, when a reference would dangle.
  auto armed = [](float seconds) {
    return [seconds](LevelWorld& world) {
      world.Level(1)["DisposeBomb"] = true;
      world.Level(1)["ActivateBombInStart"] = true;
      world.Fields("bomb", "BombManager")["TimeToExplode"] = seconds;
    };
  };
  // The first four explosions must leave the mission open on the play panel. The last two meet a
  // mission that is won or being won, and must end on the complete panel.
  const Case cases[] = {
      {"the dispose bomb going off in a mission that is no dispose mission",
       [](LevelWorld& world) {
         // DisposeBomb is left as the file has it, so the bomb runs out in a mission that does not
         // ask for its disposal.
         world.Level(1)["ActivateBombInStart"] = true;
         world.Fields("bomb", "BombManager")["TimeToExplode"] = 0.5f;
       },
       [](LevelWorld&) {}, "bomb", GameManager::kPlayPanel},
      {"another level's bomb going off",
       [](LevelWorld& world) {
         world.Level(1)["DisposeBomb"] = true;
         AddBomb(world, "otherBomb", {-40, 0, 20});
         // The bomb belongs to level index 0 while index 1 is played, so its explosion concerns no
         // objective of this mission.
         world.Level(0)["Bomb"] = {{"ref", "otherBomb"}};
         world.Fields("otherBomb", "BombManager")["TimeToExplode"] = 0.5f;
       },
       [](LevelWorld& world) { world.Object("otherBomb").SetActive(true); }, "otherBomb", GameManager::kPlayPanel},
      {"a planted bomb going off",
       [](LevelWorld& world) {
         world.Level(1)["DisposeBomb"] = true;
         // With completeLevel off the blast does not meet the objective either, so the mission
         // should simply stay open.
         world.Fields("plantedBomb", "BombManager")["completeLevel"] = false;
         world.Fields("plantedBomb", "BombManager")["TimeToExplode"] = 0.5f;
       },
       [](LevelWorld& world) { world.Object("plantedBomb").SetActive(true); }, "plantedBomb",
       GameManager::kPlayPanel},
      {"a vehicle blowing up",
       [](LevelWorld& world) {
         world.Level(1)["DisposeBomb"] = true;
         // The truck stands far from the player at the level's start, so its explosion cannot lose
         // the mission by killing him.
         world.sceneFile()["objects"].push_back(
             {{"id", "truck"},
              {"name", "Truck"},
              {"transform", {{"position", {30, 0, 30}}}},
              {"components", {{{"type", "ExplodingVehicles"}, {"fields", {{"ExplodedObject", {{"prefab", "Level/Explosion"}}}}}}}}});
       },
       [](LevelWorld& world) { world.Object("truck").SendMessage("Explode"); }, "truck", GameManager::kPlayPanel},
      {"the dispose bomb going off after the mission was won", armed(1),
       [](LevelWorld& world) { world.mission().GameCompleteDelayed(); }, "bomb", GameManager::kCompletePanel},
      {"the dispose bomb going off in the frame its disposal completes", armed(60),
       [](LevelWorld& world) {
         world.KillAll(1);
         world.Step();
         // Set together with FlagCaptured between two frames, so the next frame finds both the
         // explosion and the capture, and the capture has to win. The 60 s fuse keeps the bomb
         // from running out by itself during the 4 s that follow.
         world.Object("bomb").GetComponent<BombManager>()->hasExploded = true;
         world.mission().FlagCaptured = true;
       },
       "bomb", GameManager::kCompletePanel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LevelWorld world;
    c.arrange(world);
    world.Launch();
    c.act(world);
    // Long enough for the longest fuse that is meant to run out, 1 s, and for the delay before a
    // result panel.
    world.RunFor(4);
    // A bomb keeps its blast as a child; a vehicle is swapped for its wreck.
    engine::GameObject& blown = world.Object(c.blown);
    // Proves that the explosion took place; without this a case in which nothing went off would
    // pass the checks below.
    EXPECT_TRUE(blown.transform().Find("Explosion") != nullptr || !blown.activeSelf());
    EXPECT_EQ(world.ActivePanels(), std::vector<int>{c.panel});
    EXPECT_EQ(Count(world.popUpsShown(), "Mission Failed"), 0);
    // Closed exactly when a result panel is expected, so an open mission must still be playable
    // after the blast.
    EXPECT_EQ(world.mission().missionClosed(), c.panel != GameManager::kPlayPanel);
    EXPECT_FALSE(world.player().dead());
  }
}

}  // namespace
}  // namespace game::leveltest
