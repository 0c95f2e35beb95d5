// The autoplay bot: a player made of code, for the attract mode and for the tests that
// every mission can be won. It is an input source, so it plays through the very controls
// a person has: keys to walk, run, crouch, jump, reload and switch guns, mouse motion to
// look (with the cursor locked), the mouse buttons to fire and aim, and pointer presses
// on the level's buttons (the tutorial's continue, the auto-fire toggle). It never sets
// a field of the kit or the game.
//
// At the start of every frame it reads the level (BotView), chooses where to go and whom
// to shoot (BotGoal), walks the navigation mesh's path there (PathFollower) and turns
// that into this frame's input. With an enemy in sight it holds its ground, crouched and
// sights up; hurt under fire it takes cover near by. In the tutorial it also works through
// the coach's steps.
// Its own random choices come from its seed: the same seed plays the same game.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "game/autoplay/BotGoal.h"
#include "game/autoplay/LevelReader.h"
#include "game/autoplay/PathFollower.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace kit {
class NavMesh;
}

namespace game {

class TutorialManager;

class AutoplayBot final : public engine::InputSource {
 public:
  /// Degrees a second the bot turns at most.
  static constexpr float kMaxTurnSpeed = 540;

  /// screen, when given, is the window's own source: only its screen size gets through,
  /// so a person's mouse does not fight the bot.
  explicit AutoplayBot(unsigned seed, std::unique_ptr<engine::InputSource> screen = nullptr);

  void Pump(engine::InputSink& sink) override;

  /// What the bot is after this frame.
  const BotGoal& goal() const { return goal_; }

  /// Hears a line on what the bot is doing (where, after what, the counts) every so many
  /// seconds of game time while it plays.
  using Trace = std::function<void(const std::string& line)>;
  void SetTrace(Trace trace, float everySeconds = 1);

 private:
  /// This frame's controls, built up by the play and the coach, then sent.
  struct Intent {
    /// Wanted direction of travel on the ground (world), zero to stand.
    glm::vec3 travel{0};
    /// Forward and back in the body's frame instead of travel (the coach walks this way).
    float walkForward = 0;
    bool run = false;
    bool crouch = false;
    bool jump = false;
    bool fire = false;
    bool zoom = false;
    bool reload = false;
    bool nextWeapon = false;
    bool previousWeapon = false;
    bool switchAutoFire = false;
    /// Extra turn, degrees to the right.
    float extraTurn = 0;
    /// A button to press this frame.
    engine::Ref<engine::RectTransform> press;
  };

  void Play(const BotView& view, float dt, Intent& intent);
  /// Along the path to the goal, and round whatever stands in the way.
  void Travel(const BotView& view, float dt, Intent& intent);
  /// Goes to cover, or stays there, when hurt under fire: the goal becomes the cover.
  void Hide(const BotView& view, float dt, bool mayHide);
  /// A spot near by that the enemies in sight do not see, into cover_; false when none is.
  bool FindCover(const BotView& view);
  /// Fights the target from where it stands.
  void HoldGround(const BotView& view, Intent& intent);
  /// Reloads and gun changes.
  void Rounds(const BotView& view, float dt, Intent& intent);
  void SwitchAutoFire(Intent& intent);
  void Coach(TutorialManager& tutorial, const BotView& view, float dt, Intent& intent);
  void Aim(const BotView& view, float dt, Intent& intent, glm::vec2& mouse);
  void Send(engine::InputSink& sink, const BotView& view, const Intent& intent, glm::vec2 mouse);
  void SetKey(engine::InputSink& sink, engine::KeyCode key, bool down);
  void ReleaseAll(engine::InputSink& sink);
  void PlanPath(const BotView& view);
  /// The shortest way out of a bomb's blast into flight_; false when there is none.
  bool PlanFlight(const BotView& view, const kit::NavMesh& mesh);
  /// The level's coach, its steps begun afresh in each new level; null outside the tutorial.
  TutorialManager* Tutorial();
  void Report(const BotView& view, double levelSeconds, float dt);

  std::unique_ptr<engine::InputSource> screen_;
  std::mt19937 random_;
  LevelReader reader_;
  BotView view_;  // this frame's, kept so its lists keep their room

  // What is held now.
  std::vector<engine::KeyCode> held_;
  bool fireHeld_ = false;
  bool zoomHeld_ = false;
  glm::vec2 pointer_{0};
  bool pressedLastFrame_ = false;

  // Plan.
  BotGoal goal_;
  PathFollower path_;
  // Room for the mesh's answers, kept between plans.
  std::vector<glm::vec3> corners_;
  std::vector<glm::vec3> flight_;
  float sincePlan_ = 0;
  bool fleeing_ = false;  // the path is a planned way out of a blast
  engine::Ref<engine::GameObject> target_;
  int targetIndex_ = -1;  // into this frame's view, or -1
  bool fighting_ = false;  // a target in sight, and nothing more pressing to do
  float standLeft_ = 0;    // seconds it fights standing rather than crouched
  // Cover: where, seconds left there (below zero: not taking cover), seconds on the way,
  // seconds before it may take cover again, and since it was last hurt.
  glm::vec3 cover_{0};
  float coverLeft_ = -1;
  float coverRun_ = 0;
  float coverReadyIn_ = 0;
  float lastHitPoints_ = -1;
  float sinceHurt_ = 10;
  std::vector<glm::vec3> threats_;  // kept between searches
  // Getting unstuck: a side-step (world direction) for a while.
  glm::vec3 sidestep_{0};
  float sidestepLeft_ = 0;
  int stalls_ = 0;  // stalls in a row without getting nearer
  float stallSide_ = 1;
  float closestToGoal_ = 1e30f;
  float headwayTime_ = 0;
  float headwayFrom_ = 0;
  float sinceReload_ = 0;
  float sinceSwitch_ = 0;

  // The tutorial.
  int coachScene_ = 0;  // the reader's scene count when the coach's steps began
  int coachStep_ = -1;
  float coachTime_ = 0;
  float sincePress_ = 10;
  int weaponSwitches_ = 0;

  Trace trace_;
  float traceEvery_ = 1;
  float sinceTrace_ = 0;
};

}  // namespace game
