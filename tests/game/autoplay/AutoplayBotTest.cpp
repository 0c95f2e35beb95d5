// The bot at the controls of the small level fixture, through the input system alone:
// it wins each kind of objective (capture, head shots, dispose, plant and get clear,
// defend then capture the next flag), it follows the tutorial's steps, and the same seed
// plays the same game.
#include <gtest/gtest.h>

#include <memory>

#include "../LevelFixture.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/tutorial/TutorialManager.h"

namespace game::leveltest {
namespace {

// Plays whole missions with AutoplayBot as the input source and judges them by the level's panels
// and final state. A test first alters the world's scene data, then PlayWithBot installs the bot,
// launches the level and steps it until a mission ends or the time is used up. Changes to the
// scene data therefore belong before that call.
constexpr double kGiveUpSeconds = 200;

// Both flags stay false when the bot ran out of time, which is neither a win nor a loss.
struct Played {
  bool completed = false;
  bool failed = false;
  int frames = 0;
  glm::vec3 feet{0};
};

Played PlayWithBot(LevelWorld& world, unsigned seed) {
  // Installed before the launch, so the bot has the controls from the level's first frame.
  world.harness().runtime().GetSystem<engine::InputSystem>().SetSource(std::make_unique<AutoplayBot>(seed));
  world.Launch();
  Played played;
  // Compares the whole list of active panels, so the mission counts as ended only when the
  // complete or failed panel is up alone.
  auto ended = [&] {
    std::vector<int> panels = world.ActivePanels();
    played.completed = panels == std::vector<int>{GameManager::kCompletePanel};
    played.failed = panels == std::vector<int>{GameManager::kFailedPanel};
    return played.completed || played.failed;
  };
  // Turns the time limit into frames: at 0.02 seconds a frame, 200 seconds allow 10000 steps.
  played.frames = world.StepUntil(ended, static_cast<int>(kGiveUpSeconds / world.harness().frameSeconds()));
  played.feet = world.player().transform().position();
  return played;
}

TEST(AutoplayBotTest, WinsEveryKindOfObjective) {
  struct Case {
    const char* name;
    void (*arrange)(LevelWorld&);
  };
  const Case cases[] = {
      {"kill, then capture the flag", [](LevelWorld&) {}},
      {"head shots, then capture",
       [](LevelWorld& w) {
         w.Level(1)["HeadShotLevel"] = true;
         w.Level(1)["NumberOfHeadshots"] = 3;
       }},
      {"kill, then dispose of the bomb", [](LevelWorld& w) { w.Level(1)["DisposeBomb"] = true; }},
      {"kill, then plant the bomb and get clear of its blast",
       [](LevelWorld& w) {
         w.Level(1)["PlantBomb"] = true;
         w.Fields("plantedBomb", "BombManager")["Radius"] = 8;
       }},
      {"defend until the first kills, then capture the next flag",
       [](LevelWorld& w) {
         w.Level(1)["DefendFlag"] = true;
         w.Level(1)["ActivateAnotherObjectAfterFirstFlag"] = true;
         w.Level(1)["FirstKills"] = 3;
         w.Level(1)["TimeToDefend"] = 120;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, since the arrangement edits its level data.
    LevelWorld world;
    c.arrange(world);
    Played played = PlayWithBot(world, 1);
    EXPECT_TRUE(played.completed) << "after " << played.frames << " frames, failed: " << played.failed;
    EXPECT_GT(world.player().hitPoints, 1.0f);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(world.Faults().empty()) << world.Faults().front();
    if (world.level(1).HeadShotLevel) {
      EXPECT_GE(world.mission().HeadShots, 3);
    }
  }
}

TEST(AutoplayBotTest, TheSameSeedPlaysTheSameGame) {
  auto play = [](unsigned seed) {
    LevelWorld world;
    world.Level(1)["PlantBomb"] = true;
    return PlayWithBot(world, seed);
  };
  Played first = play(3), second = play(3);
  ASSERT_TRUE(first.completed);
  EXPECT_EQ(first.frames, second.frames);
  // Exact equality on purpose: a single differing input would be likely to shift the final
  // position.
  EXPECT_EQ(first.feet, second.feet);
}

// The fixture's level made the tutorial, its enemy the level's group, and a gun lying about.
void MakeTutorial(LevelWorld& world) {
  world.AddTutorial(true);
  world.sceneFile()["objects"].push_back(
      nlohmann::json::parse(R"({"id": "gun", "prefab": "kit/WeaponPickup", "transform": {"position": [-8, 0, -4]}})"));
}

TEST(AutoplayBotTest, FollowsTheTutorialThroughItsTenSteps) {
  LevelWorld world;
  MakeTutorial(world);
  Played played = PlayWithBot(world, 1);
  // The step reached is printed because it tells where a bot that gave up got stuck.
  EXPECT_TRUE(played.completed) << "after " << played.frames << " frames, at step "
                                << world.Object("tutor").GetComponent<TutorialManager>()->Current;
  auto& tutor = *world.Object("tutor").GetComponent<TutorialManager>();
  EXPECT_EQ(tutor.Current, TutorialManager::kLastStep);
  EXPECT_TRUE(tutor.AutofireInteracted && tutor.EnemyInteracted);
  EXPECT_FALSE(world.Object("gun").activeSelf()) << "the gun was taken";
  EXPECT_TRUE(world.Faults().empty()) << world.Faults().front();
}

}  // namespace
}  // namespace game::leveltest
