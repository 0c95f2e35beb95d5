// The shared fixture of the level tests: a small level scene, loaded through a build
// list as the game loads it, with a kit player on a floor, three level groups (2, 3 and
// 2 enemies), a heads-up display, the four panels, a flag zone, a dispose bomb with its
// zone, a plant zone with its bomb, a defend flag and a next flag. Each test changes
// only what differs (a level's configuration, a field of some object) before Launch.
// The game's kit hooks are installed, and the cross-scene statics reset, around each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/testing/Harness.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelManager.h"
#include "game/mission/LevelTimer.h"
#include "game/objectives/FlagFiller.h"
#include "kit/Enemy.h"
#include "kit/Player.h"
#include "kit/Walker.h"

namespace adnet {
class ScriptedAds;
}

namespace game::leveltest {

/// The level world; a test may make more than one (one per case of a table), the newest
/// being the current runtime.
class LevelWorld {
 public:
  LevelWorld();
  virtual ~LevelWorld();
  LevelWorld(const LevelWorld&) = delete;
  LevelWorld& operator=(const LevelWorld&) = delete;

  // --- Set-up before Launch --------------------------------------------------------------------
  /// The fields of a component in the scene file, by object id ("bomb") and type
  /// ("BombManager"): what is set here overrides the fixture's values.
  nlohmann::json& Fields(std::string_view id, std::string_view type);
  /// The LevelManager fields of level index 0, 1 or 2.
  nlohmann::json& Level(int index) { return Fields("level" + std::to_string(index), "LevelManager"); }
  /// The GameManager fields (the fixture plays level index 1 through Test and TestLevel).
  nlohmann::json& Controller() { return Fields("game", "GameManager"); }
  /// The whole scene file, for a test that rearranges it.
  nlohmann::json& sceneFile() { return scene_; }
  /// Adds a component ({"type": ..., "fields": ...}) to an object of the scene file.
  void AddComponentInFile(std::string_view id, nlohmann::json component);
  /// Sets an object's active flag in the scene file.
  void SetActiveInFile(std::string_view id, bool active);
  /// Makes level index 1 the tutorial: its coach ("tutor") with ten controls and hints on
  /// the canvas ("element0".."element9", "hand0".."hand9"), its message panel
  /// "TutorialPanel" with a Continue button, and the tutorial enemy "tutEnemy", inactive.
  /// With enemyInGroup the enemy is a real one and level 1's only enemy; otherwise it is a
  /// bare object outside the groups.
  void AddTutorial(bool enemyInGroup);
  /// An ad manager with the scripted advertising package, kept across the level's loads.
  adnet::ScriptedAds& InstallAds();

  // --- Running ---------------------------------------------------------------------------------
  /// Loads the level scene ("Level1") through the build list and steps its first frame.
  void Launch();
  engine::testing::Harness& harness() { return *harness_; }
  /// Steps frames, noting every pop-up that appears.
  void Step(int frames = 1);
  /// Steps whole frames until at least this much game time has passed, or as many frames
  /// as that takes at full speed, since game time stands still at time scale 0.
  void RunFor(double seconds);
  /// Frames until the predicate holds, at most limit; -1 when it never did.
  template <class Pred>
  int StepUntil(Pred done, int limit = 2000) {
    for (int frame = 1; frame <= limit; ++frame) {
      Step();
      if (done()) return frame;
    }
    return -1;
  }

  // --- The scene -------------------------------------------------------------------------------
  engine::GameObject& Object(std::string_view id) const;
  GameManager& mission() const;
  LevelManager& level(int index) const;
  LevelTimer& clock() const;
  FlagFiller& bar() const;
  kit::Player& player() const;
  kit::Walker& walker() const;
  /// The enemies of level index i, in scene order.
  std::vector<kit::Enemy*> Enemies(int levelIndex) const;
  /// A text by object id.
  const std::string& TextOf(std::string_view id) const;
  /// Indices of the active entries of MenuPanels.
  std::vector<int> ActivePanels() const;
  /// Texts of the pop-ups on screen now, oldest first.
  std::vector<std::string> PopUps() const;
  /// Every pop-up text shown so far in this test, in order.
  const std::vector<std::string>& popUpsShown() const { return popUpsShown_; }
  /// Fades on screen now.
  int FadeCount() const;

  // --- Acting --------------------------------------------------------------------------------
  /// Moves the player's feet to a point (between frames), where the physics sees it at once.
  void Teleport(glm::vec3 feet);
  /// Moves the player into the zone with this id and leaves it there.
  void EnterZone(std::string_view id);
  /// A kill through the kit's damage by someone other than the player.
  void Kill(kit::Enemy& enemy);
  /// A player's killing shot on the enemy's head, from nearby.
  void HeadShot(kit::Enemy& enemy);
  /// Every enemy of level index i killed, the first `headShots` of them by head shots.
  void KillAll(int levelIndex, int headShots = 0);
  /// Presses a button (or flips a toggle) at a path under the canvas, as a finger does.
  void Press(std::string_view canvasPath);
  void Flip(std::string_view canvasPath);
  /// Presses a button whose click loads another scene, which takes the button away: the
  /// press is checked to land on an interactable button before it is made.
  void PressAndLeave(std::string_view canvasPath);

  /// Log lines of faults that escaped a component step.
  std::vector<std::string> Faults() const;

 private:
  void WatchPopUps();

  nlohmann::json scene_;
  std::unique_ptr<engine::testing::Harness> harness_;
  std::vector<std::string> popUpsShown_;
  std::vector<engine::Ref<engine::GameObject>> seenPopUps_;
};

class LevelFixture : public ::testing::Test, public LevelWorld {};

}  // namespace game::leveltest
