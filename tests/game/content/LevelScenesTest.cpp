// The shipped level scenes (assets/scenes/Level1, Level2 and Tutorial with the prefabs
// they copy), loaded through the real build list: every level index of both maps sets up
// the objective its mission promises, with its zones and its enemies standing on open
// ground inside the walls, and missions of each kind can be played to their end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "game/GameHooks.h"
#include "game/effects/BezierRandomSpline.h"
#include "game/hud/PlayerManager.h"
#include "game/menu/GunSelection.h"
#include "game/menu/MainMenuManager.h"
#include "game/mission/Difficulty.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelManager.h"
#include "game/objectives/FlagManager.h"
#include "game/state/CrossSceneState.h"
#include "game/tutorial/TutorialManager.h"
#include "kit/BodyPart.h"
#include "kit/Enemy.h"
#include "kit/EnemyAI.h"
#include "kit/Hooks.h"
#include "kit/NavMesh.h"
#include "kit/Player.h"
#include "kit/PlayerInput.h"
#include "minimap/MapDisplay.h"

namespace game::contenttest {
namespace {

namespace fs = std::filesystem;

enum class Objective { Kill, HeadShot, Timed, Dispose, Plant, Defend, DefendThenCapture, TwoStage };

// What the menu promises for each mission (index = mission - 1); mission 1 is the
// tutorial, which on a map is a short kill-and-capture.
constexpr Objective kObjectives[29] = {
    Objective::Kill,     Objective::Kill,     Objective::Kill,     Objective::HeadShot,  Objective::Timed,
    Objective::Dispose,  Objective::Defend,   Objective::Plant,    Objective::DefendThenCapture,
    Objective::Kill,     Objective::TwoStage, Objective::HeadShot, Objective::Timed,     Objective::Dispose,
    Objective::Defend,   Objective::Plant,    Objective::DefendThenCapture,              Objective::Kill,
    Objective::HeadShot, Objective::Timed,    Objective::Dispose,  Objective::TwoStage,  Objective::Defend,
    Objective::Plant,    Objective::DefendThenCapture,             Objective::HeadShot,  Objective::Timed,
    Objective::Dispose,  Objective::Plant};

constexpr std::uint32_t kGround = 1u << 10;
// What a body cannot stand inside: everything solid but the characters themselves.
constexpr std::uint32_t kSolid = ~((1u << 2) | (1u << 11) | (1u << 13));

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

class LevelScenesTest : public ::testing::Test {
 protected:
  LevelScenesTest() {
    CrossSceneState::Reset();
    kit::Hooks::Get() = kit::Hooks{};
    GameHooks::Install();
    const fs::path assets = SP_SOURCE_DIR "/assets";
    harness_.AddAsset("build.json", ReadFile(assets / "build.json"));
    for (const char* scene : {"MainMenu", "Level1", "Level2", "Tutorial"})
      harness_.AddAsset(std::string("scenes/") + scene + ".json", ReadFile(assets / "scenes" / (std::string(scene) + ".json")));
    for (const char* folder : {"kit", "level", "menu"})
      for (const auto& entry : fs::directory_iterator(assets / "prefabs" / folder))
        harness_.AddAsset(std::string("prefabs/") + folder + "/" + entry.path().filename().string(), ReadFile(entry.path()));
  }
  ~LevelScenesTest() override {
    kit::Hooks::Get() = kit::Hooks{};
    CrossSceneState::Reset();
  }

  /// Loads a level scene as the menu would for this mission and steps its first frame.
  void Play(const std::string& scene, int mission) {
    MainMenuManager::CurrentMission = mission;
    engine::Time::SetTimeScale(1);  // as the menu's buttons leave it
    engine::SceneManager::LoadScene(scene);
    harness_.Step();  // applied at the end of this frame
    ASSERT_EQ(harness_.runtime().activeScene().name(), scene) << harness_.sceneError();
    harness_.Step();
  }

  engine::GameObject& Object(std::string_view id) {
    engine::GameObject* object = harness_.FindObjectById(id);
    if (object == nullptr) throw std::runtime_error("no object " + std::string(id));
    return *object;
  }
  GameManager& mission() { return *Object("game").GetComponent<GameManager>(); }
  kit::Player& player() { return *Object("player").GetComponent<kit::Player>(); }
  std::vector<kit::Enemy*> Enemies(engine::GameObject& group) {
    std::vector<kit::Enemy*> enemies;
    for (size_t i = 0; i < group.transform().childCount(); ++i)
      if (auto* enemy = group.transform().GetChild(i).gameObject().GetComponent<kit::Enemy>()) enemies.push_back(enemy);
    return enemies;
  }
  std::vector<std::string> Faults() const {
    std::vector<std::string> faults;
    for (const std::string& line : harness_.logLines())
      if (line.find("exception in ") != std::string::npos || line.find("error") != std::string::npos)
        faults.push_back(line);
    return faults;
  }
  bool Logged(std::string_view text) const { return harness_.LogContains(text); }

  /// The floor's top under a point, or a failure naming what.
  ::testing::AssertionResult OnOpenGround(const glm::vec3& feet, float radius, const std::string& what) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(feet + glm::vec3(0, 1.5f, 0), {0, -1, 0}, 3, kGround, &hit))
      return ::testing::AssertionFailure() << what << " at (" << feet.x << ", " << feet.z << ") has no ground under it";
    if (std::abs(hit.point.y - feet.y) > 0.35f)
      return ::testing::AssertionFailure() << what << " stands " << feet.y - hit.point.y << " m off the ground";
    glm::vec3 body = hit.point + glm::vec3(0, radius + 0.15f, 0);
    for (engine::Collider* collider :
         engine::Physics::OverlapSphere(body, radius, kSolid, engine::QueryTriggerInteraction::Ignore))
      if (collider->gameObject().layer() != 10)
        return ::testing::AssertionFailure() << what << " at (" << feet.x << ", " << feet.z << ") is inside "
                                             << collider->gameObject().name();
    return ::testing::AssertionSuccess();
  }

  /// A way on the level's navigation mesh from the player's start to a point, ending there.
  ::testing::AssertionResult Reachable(const glm::vec3& from, const glm::vec3& to, const std::string& what) {
    kit::NavMesh* mesh = kit::NavMesh::Current();
    if (mesh == nullptr || !mesh->baked()) return ::testing::AssertionFailure() << "the level has no navigation mesh";
    std::vector<glm::vec3> corners;
    if (!mesh->FindPath(from, to, corners))
      return ::testing::AssertionFailure() << what << " at (" << to.x << ", " << to.z << ") cannot be walked to";
    glm::vec3 end = corners.back();
    if (glm::distance(glm::vec3(end.x, 0, end.z), glm::vec3(to.x, 0, to.z)) > 1.5f || std::abs(end.y - to.y) > 0.5f)
      return ::testing::AssertionFailure() << "the way to " << what << " ends " << glm::distance(end, to) << " m short";
    return ::testing::AssertionSuccess();
  }

  void KillAll(engine::GameObject& group, int headShots = 0) {
    for (kit::Enemy* enemy : Enemies(group)) {
      if (enemy->dead()) continue;
      if (headShots-- > 0) {
        kit::BodyPart& head = *enemy->transform().Find("Head")->gameObject().GetComponent<kit::BodyPart>();
        head.Hit(1000, {0, 0, 1}, head.transform().position() + glm::vec3(0, 0, -5), &player().gameObject(), true, false);
      } else {
        enemy->Damage(1000, {0, 0, 1}, enemy->transform().position() + glm::vec3(0, 1, -5), nullptr, false, false);
      }
    }
  }
  void Teleport(const glm::vec3& feet) {
    player().transform().SetPosition(feet);
    engine::Physics::SyncTransforms();
  }
  /// Steps until a result panel opens, at most this long: "complete", "failed" or "none".
  std::string RunToResult(double seconds) {
    int frames = static_cast<int>(seconds / harness_.frameSeconds());
    for (int i = 0; i < frames; ++i) {
      harness_.Step();
      if (mission().MenuPanels[2]->activeSelf()) return "complete";
      if (mission().MenuPanels[3]->activeSelf()) return "failed";
    }
    return "none";
  }

  engine::testing::Harness harness_;
};

// Every level index of both maps: the objective of its mission, its zones placed on open
// ground and switched off until due, its player start, and its enemies and zones all
// within walking reach of the start on the navigation mesh (so inside the walls).
TEST_F(LevelScenesTest, EveryLevelIndexOfBothMapsConfiguresItsMission) {
  for (const char* scene : {"Level1", "Level2"}) {
    SCOPED_TRACE(scene);
    Play(scene, 2);
    ASSERT_EQ(mission().LevelsEnemy.size(), 29u);
    std::vector<size_t> counts;
    for (int i = 0; i < 29; ++i) {
      SCOPED_TRACE("level index " + std::to_string(i));
      engine::GameObject& group = *mission().LevelsEnemy[i];
      const LevelManager& level = *group.GetComponent<LevelManager>();
      Objective kind = kObjectives[i];
      bool defend = kind == Objective::Defend || kind == Objective::DefendThenCapture;
      EXPECT_EQ(level.DefendFlag, defend);
      EXPECT_EQ(level.ActivateAnotherObjectAfterFirstFlag,
                kind == Objective::DefendThenCapture || kind == Objective::TwoStage);
      EXPECT_EQ(level.CompleteOnTimeOver, kind == Objective::Defend);
      EXPECT_EQ(level.HeadShotLevel, kind == Objective::HeadShot);
      EXPECT_EQ(level.TimeLevel, kind == Objective::Timed);
      EXPECT_EQ(level.DisposeBomb, kind == Objective::Dispose);
      EXPECT_EQ(level.PlantBomb, kind == Objective::Plant);
      EXPECT_FALSE(level.TutorialLevel);
      EXPECT_FALSE(level.LevelDetails.empty());
      EXPECT_FALSE(level.LevelHints.empty());

      size_t enemies = Enemies(group).size();
      EXPECT_EQ(enemies, group.transform().childCount()) << "every direct child of a group counts as an enemy";
      counts.push_back(enemies);
      ASSERT_TRUE(level.PlayerInitialPosition);
      glm::vec3 start = level.PlayerInitialPosition->position();
      EXPECT_TRUE(OnOpenGround(start, 0.4f, "the player's start"));
      for (kit::Enemy* enemy : Enemies(group)) {
        EXPECT_TRUE(OnOpenGround(enemy->transform().position(), 0.35f, enemy->gameObject().name()));
        EXPECT_TRUE(Reachable(start, enemy->transform().position(), enemy->gameObject().name()));
      }

      std::vector<engine::GameObject*> zones;
      if (kind == Objective::HeadShot) {
        EXPECT_GE(level.NumberOfHeadshots, 2);
        EXPECT_LE(static_cast<size_t>(level.NumberOfHeadshots), enemies);
      }
      if (kind == Objective::Timed) {
        EXPECT_GE(level.TotalTime, 150) << "time to walk the map, fight and capture";
      }
      if (defend) {
        ASSERT_TRUE(level.FlagToDefend);
        zones.push_back(level.FlagToDefend.get());
        EXPECT_GE(level.TimeToDefend, 90);
      }
      if (kind == Objective::DefendThenCapture || kind == Objective::TwoStage) {
        EXPECT_GE(level.FirstKills, 1);
        EXPECT_LE(static_cast<size_t>(level.FirstKills), enemies);
      }
      if (kind == Objective::DefendThenCapture) {
        ASSERT_EQ(level.AdditionalObjectToActivate.size(), 1u);
        zones.push_back(level.AdditionalObjectToActivate[0].get());
      } else if (kind == Objective::Dispose) {
        ASSERT_TRUE(level.Bomb);
        zones.push_back(level.Bomb.get());
      } else if (kind == Objective::Plant) {
        ASSERT_TRUE(level.BombToPlant);
        zones.push_back(level.BombToPlant.get());
        auto* zone = level.BombToPlant->GetComponent<FlagManager>();
        ASSERT_NE(zone, nullptr);
        EXPECT_TRUE(zone->isPlantingBomb);
        EXPECT_TRUE(zone->BombToActivate);
      } else if (kind != Objective::Defend) {
        ASSERT_TRUE(level.Flag);
        zones.push_back(level.Flag.get());
      }
      for (engine::GameObject* zone : zones) {
        ASSERT_NE(zone, nullptr);
        EXPECT_FALSE(zone->activeSelf()) << zone->name() << " shows before its objective is due";
        glm::vec3 at = zone->transform().position();
        at.y = 0;
        EXPECT_TRUE(OnOpenGround(at, 1.5f, zone->name()));
        EXPECT_TRUE(Reachable(start, at, zone->name()));
      }
    }
    EXPECT_LE(counts[1], 4u);
    EXPECT_GE(counts[28], 10u);
    for (size_t i = 2; i < counts.size(); ++i) EXPECT_GE(counts[i], counts[i - 1]) << "level index " << i;
  }
}

// The enemies of the active level, as its mission starts them.
std::vector<kit::EnemyAI*> ActiveEnemies(GameManager& mission) {
  for (const auto& group : mission.LevelsEnemy)
    if (group && group->activeSelf()) return group->GetComponentsInChildren<kit::EnemyAI>();
  return {};
}

// The enemies' fight grows over the missions, and the chosen difficulty scales it again.
TEST_F(LevelScenesTest, EnemiesFightHarderMissionByMissionAndByDifficulty) {
  struct Fight {
    float accuracy = 0, damage = 0, reaction = 0, reach = 0;
    int hunters = 0;
  };
  auto riflemen = [&](int missionNumber, const char* difficulty) {
    game::Difficulty::Source() = [difficulty] { return std::string(difficulty); };
    Play(missionNumber < 10 ? "Level1" : "Level2", missionNumber);
    game::Difficulty::Source() = nullptr;
    Fight fight;
    for (kit::EnemyAI* enemy : ActiveEnemies(mission())) {
      fight.hunters += enemy->huntsFromStart ? 1 : 0;
      if (enemy->role != kit::EnemyRole::Rifleman) continue;
      fight.accuracy = enemy->accuracy;
      fight.damage = enemy->shotDamage;
      fight.reaction = enemy->reactionSeconds;
      fight.reach = enemy->attackRange;
    }
    return fight;
  };
  Fight first = riflemen(2, "normal"), tenth = riflemen(10, "normal"), last = riflemen(29, "normal");
  EXPECT_LT(first.accuracy, last.accuracy);
  EXPECT_LT(first.damage, last.damage);
  EXPECT_GT(first.reaction, last.reaction);
  EXPECT_LT(first.reach, last.reach) << "late on they open fire from farther off";
  EXPECT_EQ(first.hunters, 0);
  EXPECT_GT(tenth.hunters, 0) << "from mission 10 on some come looking for the player";
  Fight easy = riflemen(15, "easy"), normal = riflemen(15, "normal"), hard = riflemen(15, "hard");
  EXPECT_LT(easy.accuracy, normal.accuracy);
  EXPECT_LT(normal.accuracy, hard.accuracy);
  EXPECT_LT(easy.damage, normal.damage);
  EXPECT_LT(normal.damage, hard.damage);
  EXPECT_GT(easy.reaction, normal.reaction);
  EXPECT_GT(normal.reaction, hard.reaction);
}

// Mission 15 on normal, against a player who stands at its start and never fires back:
// the enemies split into pairs where one goes round to the side, fire on the player (from
// cover where the ground near the flag has it), pin it down and hurt it.
TEST_F(LevelScenesTest, MissionFifteensEnemiesFlankPinDownAndHurtAStandingPlayer) {
  harness_.SetFrameSeconds(1.0 / 30);
  Play("Level2", 15);
  player().hitPoints = player().maximumHitPoints = 100000;
  std::vector<kit::EnemyAI*> enemies = ActiveEnemies(mission());
  std::set<const kit::EnemyAI*> flankers, inCover;
  float pinned = 0;
  for (int frame = 0; frame < 30 * 60; ++frame) {
    harness_.Step();
    for (const kit::EnemyAI* enemy : enemies) {
      if (enemy->flanking()) flankers.insert(enemy);
      if (enemy->coverHeld()) inCover.insert(enemy);
    }
    pinned = std::max(pinned, player().suppression());
  }
  EXPECT_GE(flankers.size(), 2u) << "pairs take the player from the side";
  EXPECT_GE(inCover.size(), 1u);
  EXPECT_GT(pinned, 0.5f) << "fire passing close pins the player down";
  EXPECT_LT(player().hitPoints, player().maximumHitPoints - 100) << "and hurts it";
  EXPECT_TRUE(Faults().empty()) << Faults().front();
}

// The roofs, the watchtower and the container stack are walked to up their ramps.
TEST_F(LevelScenesTest, RaisedPlacesAreReachedUpTheirRamps) {
  struct Place {
    const char* scene;
    const char* what;
    glm::vec3 at;
  } places[] = {
      {"Level1", "the watchtower's platform", {52, 5.15f, -48}},
      {"Level1", "the headquarters' roof", {0, 5.1f, 8}},
      {"Level2", "the office roof", {60, 5, 5}},
      {"Level2", "the container stack", {14, 5.2f, 12}},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.what);
    Play(place.scene, 2);
    EXPECT_TRUE(Reachable(player().transform().position(), place.at, place.what));
  }
}

// The first frames of missions on each map and in the tutorial: no fault, the mission's
// group alone active, the player at its start and the kill target shown.
TEST_F(LevelScenesTest, AMissionStartsCleanWithItsGroupActive) {
  struct Case {
    const char* scene;
    int mission;
  };
  for (Case c : {Case{"Tutorial", 1}, Case{"Level1", 2}, Case{"Level1", 9}, Case{"Level2", 10}, Case{"Level2", 29},
                 Case{"Level1", 27}, Case{"Level2", 3}}) {
    SCOPED_TRACE(std::string(c.scene) + " mission " + std::to_string(c.mission));
    harness_.ClearLog();
    Play(c.scene, c.mission);
    harness_.Step(30);
    EXPECT_TRUE(Faults().empty()) << Faults().front();
    int index = std::string(c.scene) == "Tutorial" ? 0 : c.mission - 1;
    const auto& groups = mission().LevelsEnemy;
    for (size_t i = 0; i < groups.size(); ++i) EXPECT_EQ(groups[i]->activeSelf(), static_cast<int>(i) == index);
    glm::vec3 start = groups[index]->GetComponent<LevelManager>()->PlayerInitialPosition->position();
    EXPECT_LT(glm::distance(player().transform().position(), start), 0.5f);
    EXPECT_FLOAT_EQ(player().hitPoints, 100 + 10 * index);
    EXPECT_TRUE(mission().callOnce());
  }
}

// One mission of each objective, played to its end by moving the player and killing the
// enemies outright: the zones' triggers take the player, bombs and clocks run out as promised.
TEST_F(LevelScenesTest, AMissionOfEachKindCanBeWon) {
  harness_.SetFrameSeconds(1.0 / 20);
  for (int m : {2, 4, 5, 6, 7, 8, 9, 11}) {
    SCOPED_TRACE("mission " + std::to_string(m));
    harness_.ClearLog();
    Play("Level1", m);
    player().invulnerable = true;
    LevelManager& level = *mission().LevelManagerObj;
    engine::GameObject& group = *mission().LevelsEnemy[m - 1];
    Objective kind = kObjectives[m - 1];
    if (kind == Objective::Defend) {
      EXPECT_EQ(RunToResult(level.TimeToDefend + 5), "complete");
      continue;
    }
    KillAll(group, kind == Objective::HeadShot ? level.NumberOfHeadshots : 0);
    harness_.Step(2);
    engine::GameObject* zone = kind == Objective::Dispose            ? level.Bomb.get()
                               : kind == Objective::Plant            ? level.BombToPlant.get()
                               : kind == Objective::DefendThenCapture ? level.AdditionalObjectToActivate[0].get()
                                                                      : level.Flag.get();
    ASSERT_TRUE(zone->activeInHierarchy()) << zone->name() << " did not open when the enemies were down";
    glm::vec3 at = zone->transform().position();
    Teleport({at.x, 0, at.z});
    if (kind == Objective::Plant) {
      harness_.Run(10.5);
      EXPECT_TRUE(zone->transform().Find("PlantedBomb")->gameObject().activeSelf()) << "the bomb was not planted";
      Teleport({at.x + 12, 0, at.z});  // clear of the blast
      player().invulnerable = false;
    }
    EXPECT_EQ(RunToResult(15), "complete");
    EXPECT_TRUE(Faults().empty()) << Faults().front();
  }
}

// The tutorial's guide has a control and a hint for each of its ten steps, its enemy
// waits inactive in the level's group, and its flag is the level's objective.
TEST_F(LevelScenesTest, TheTutorialHasEveryStepAndItsEnemy) {
  Play("Tutorial", 1);
  auto& guide = *Object("tutorial").GetComponent<TutorialManager>();
  ASSERT_EQ(guide.GamePlayElement.size(), 10u);
  ASSERT_EQ(guide.InstructionsHand.size(), 10u);
  for (const auto& element : guide.GamePlayElement) EXPECT_FALSE(element->activeSelf());
  EXPECT_TRUE(Object("tutorialPanel").activeSelf());
  EXPECT_EQ(Object("tutorialText").GetComponent<engine::Text>()->text, "Welcome to Tutorial Level");
  const LevelManager& level = *mission().LevelManagerObj;
  EXPECT_TRUE(level.TutorialLevel);
  EXPECT_EQ(mission().NPCToKill, 1);
  engine::GameObject& enemy = *guide.EnemyToActivate;
  EXPECT_EQ(enemy.transform().parent(), &mission().LevelsEnemy[0]->transform());
  EXPECT_FALSE(enemy.activeSelf());
  EXPECT_TRUE(OnOpenGround(enemy.transform().position(), 0.35f, "the tutorial enemy"));
  EXPECT_TRUE(OnOpenGround(Object("tutorialWeapon").transform().position(), 0.3f, "the weapon pickup"));
  ASSERT_TRUE(level.Flag);
  glm::vec3 flag = level.Flag->transform().position();
  EXPECT_TRUE(OnOpenGround({flag.x, 0, flag.z}, 1.5f, "the flag"));
}

TEST_F(LevelScenesTest, ThePausePanelOpensTheSettingsScreenOverTheLevelAndItsTouchEditorFindsTheControls) {
  Play("Level1", 2);
  mission().Pause();
  harness_.Step();
  ASSERT_TRUE(harness_.PressButton("Canvas/Paused/Window/Settings"));
  ASSERT_TRUE(Object("settings").activeInHierarchy());
  ASSERT_TRUE(harness_.PressButton("Canvas/Settings/Tabs/Touch"));
  ASSERT_TRUE(harness_.PressButton("Canvas/Settings/TouchPage/EditLayout"));
  EXPECT_TRUE(Object("touchFire").activeInHierarchy()) << "the level's own controls, over the frozen level";
  EXPECT_FALSE(Object("pausePanel").activeInHierarchy());
  ASSERT_TRUE(harness_.PressButton("Canvas/Settings/TouchEditor/Tools/Done"));
  ASSERT_TRUE(harness_.PressButton("Canvas/Settings/Back"));
  EXPECT_FALSE(Object("settings").activeInHierarchy());
  EXPECT_TRUE(Object("pausePanel").activeInHierarchy()) << "back on the pause panel";
  EXPECT_EQ(engine::Time::timeScale(), 0) << "still paused";
  EXPECT_TRUE(Faults().empty());
}

// --- The level triggers the maps carry ----------------------------------------------------------

// A hut's door opens as the player walks up to it, and the player walks in; the way in
// is on the navigation, so an enemy can follow once it is open.
TEST_F(LevelScenesTest, AHutDoorInLevel1OpensForThePlayerWhoWalksIn) {
  Play("Level1", 2);
  engine::Transform& door = Object("hutWestDoor").transform();
  auto& animator = *door.gameObject().GetComponent<engine::Animator>();
  engine::Transform& leaf = Object("hutWestLeaf").transform();
  const glm::vec3 shut = leaf.position();
  const glm::vec3 hut = Object("hutWest").transform().position();
  ASSERT_TRUE(Reachable(Object("start1").transform().position(), hut, "the hut's inside"));

  Teleport(door.position() - door.forward() * 9.0f);
  player().transform().SetRotation(door.rotation());  // facing the doorway
  harness_.Step(10);
  EXPECT_EQ(animator.currentStateName(), "Closed");

  auto& input = *Object("player").GetComponent<kit::PlayerInput>();
  input.SetTouchMove({0, 1});
  harness_.Run(4);
  input.SetTouchMove({0, 0});
  EXPECT_EQ(animator.currentStateName(), "Door_open");
  EXPECT_GT(glm::distance(leaf.position(), shut), 1.5f) << "the leaf slid aside";
  glm::vec3 at = player().transform().position();
  EXPECT_LT(glm::distance(glm::vec3(at.x, 0, at.z), hut), 2.5f) << "the player stands inside the hut";
  EXPECT_TRUE(Faults().empty()) << Faults().front();
}

// The watchtower's climb switches itself off once used; coming back to its foot through
// the re-arming volume makes it climbable again.
TEST_F(LevelScenesTest, TheWatchtowerLedgeIsClimbedTwice) {
  Play("Level1", 2);
  KillAll(*mission().LevelsEnemy[1]);
  engine::Transform& foot = Object("towerClimbClimb").transform();
  auto& volume = *foot.gameObject().GetComponent<engine::BoxCollider>();
  const glm::vec3 top = Object("towerClimbTop").transform().position();
  auto& input = *Object("player").GetComponent<kit::PlayerInput>();
  for (int climb = 1; climb <= 2; ++climb) {
    SCOPED_TRACE(climb);
    Teleport(foot.position());
    player().transform().SetRotation(foot.rotation());
    harness_.Step(3);
    ASSERT_TRUE(volume.enabled());
    input.SetTouchButton(kit::TouchControlKind::Jump, true);
    harness_.Run(1.5);
    input.SetTouchButton(kit::TouchControlKind::Jump, false);
    harness_.Run(0.5);
    glm::vec3 at = player().transform().position();
    EXPECT_NEAR(at.y, top.y, 0.3f) << "up on the platform";
    EXPECT_LT(glm::distance(glm::vec3(at.x, 0, at.z), glm::vec3(top.x, 0, top.z)), 1.0f);
    EXPECT_FALSE(volume.enabled()) << "the used climb waits to be re-armed";
    Teleport(foot.position() + foot.forward() * -10.0f);  // down, away from the foot
    harness_.Step(5);
    EXPECT_FALSE(volume.enabled());
  }
}

// An enemy named Target1 patrols through the checkpoint south of the headquarters,
// whose trigger logs it as it passes.
TEST_F(LevelScenesTest, TheCheckpointLogsThePatrollingTarget) {
  Play("Level1", 8);
  auto& gate = *Object("checkpoint").GetComponent<PlayerManager>();
  EXPECT_EQ(gate.LeftGate->name(), "LeftGate");
  EXPECT_EQ(gate.RightGate->name(), "RightGate");
  int frames = static_cast<int>(20 / harness_.frameSeconds());
  for (int i = 0; i < frames && !Logged("here i am"); ++i) harness_.Step();
  EXPECT_TRUE(Logged("here i am"));
}

// The HUD's map centres on the map camera, which follows the player over the ground and
// turns with them; its sweep turns every frame and its range label stays upright.
TEST_F(LevelScenesTest, TheMiniMapFollowsThePlayerAndItsSweepTurns) {
  Play("Level2", 10);
  engine::Transform& camera = Object("mapCamera").transform();
  engine::Transform& sweep = Object("mapSweep").transform();
  EXPECT_EQ(Object("miniMap").GetComponent<minimap::MapDisplay>()->viewer.get(), &camera);
  const float height = camera.position().y;
  Teleport({-24, 0, -54});
  player().transform().SetEulerAngles({0, 70, 0});
  float sweepBefore = sweep.localEulerAngles().z;
  harness_.Step(10);
  glm::vec3 at = camera.position(), feet = player().transform().position();
  EXPECT_NEAR(at.x, feet.x, 1e-3f);
  EXPECT_NEAR(at.z, feet.z, 1e-3f);
  EXPECT_EQ(at.y, height);
  EXPECT_NEAR(camera.localEulerAngles().y, 70, 1e-2f);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(sweepBefore, sweep.localEulerAngles().z), -20, 1e-2f) << "2 degrees a frame";
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0, Object("mapRange").transform().eulerAngles().z), 0, 1e-2f);
}

// The pause panel's drone slider sets how fast every drone of the map flies.
TEST_F(LevelScenesTest, ThePauseSliderSetsTheDronesSpeed) {
  Play("Level1", 2);
  ASSERT_TRUE(harness_.PressButton("Canvas/Play/Pause"));
  ASSERT_TRUE(harness_.MoveSlider("Canvas/Paused/Window/DroneSpeed", 1.2f));
  for (const char* drone : {"drone0", "drone1", "drone2"})
    EXPECT_NEAR(Object(drone).GetComponent<BezierRandomSpline>()->speed, 1.2f, 0.05f) << drone;
}

// The booby trap by a defended flag counts down on the HUD from the start of the defence
// and throws the crates round it, and the mission goes on.
TEST_F(LevelScenesTest, ABoobyTrapCountsDownAndThrowsItsCratesInADefence) {
  Play("Level1", 7);
  KillAll(*mission().LevelsEnemy[6]);
  engine::GameObject& countdown = Object("trap6Countdown");
  harness_.Run(1);
  ASSERT_TRUE(countdown.activeInHierarchy());
  EXPECT_EQ(countdown.GetComponent<engine::Text>()->text, "00 : 44");
  std::vector<engine::GameObject*> crates;
  for (int k = 0; harness_.FindObjectById("trap6Prop" + std::to_string(k)) != nullptr; ++k)
    crates.push_back(&Object("trap6Prop" + std::to_string(k)));
  ASSERT_FALSE(crates.empty());
  EXPECT_EQ(crates[0]->GetComponent<engine::Rigidbody>(), nullptr);

  harness_.Run(46);  // the blast at 45 s, the bomb gone a second later
  for (engine::GameObject* crate : crates) EXPECT_NE(crate->GetComponent<engine::Rigidbody>(), nullptr) << "thrown";
  EXPECT_EQ(harness_.FindObjectById("trap6"), nullptr) << "the bomb and its read-out are gone";
  EXPECT_FALSE(mission().MenuPanels[2]->activeSelf());
  EXPECT_FALSE(mission().MenuPanels[3]->activeSelf());
  EXPECT_TRUE(Faults().empty()) << Faults().front();
}

}  // namespace
}  // namespace game::contenttest
