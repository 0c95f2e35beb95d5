// An enemy's mind: it idles or patrols its waypoints until it sees the player (within
// its sight range and view cone, with a clear line of sight) or hears the player's
// shots; then it chases, and attacks in hitscan bursts whose accuracy falls with
// distance and movement, or with a melee blow at close range. When hurt it may run for
// cover nearby before fighting on.
//
// It finds its way (to waypoints, the player, cover) along the level's NavigationGrid
// when the scene has one, re-planning as its goal moves; without a grid, or where the
// grid knows no way, it steers round obstacles with short ray probes.
//
// Costs, per enemy and frame: at most one line-of-sight ray; while moving, one ray
// every few frames for the ground, and either a walk along the grid towards its goal
// (a rationed path search now and then) or a steering probe every few frames.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioClip.h"
#include "engine/scene/LoaderFieldCodecs.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
}

namespace kit {

class Battlefield;
class Enemy;
class NavigationGrid;
class Player;

enum class EnemyState { Idle, Patrol, Alert, Chase, Attack, TakeCover, Dead };
SP_ENUM_NAMES(EnemyState, {EnemyState::Idle, "Idle"}, {EnemyState::Patrol, "Patrol"}, {EnemyState::Alert, "Alert"},
              {EnemyState::Chase, "Chase"}, {EnemyState::Attack, "Attack"}, {EnemyState::TakeCover, "TakeCover"},
              {EnemyState::Dead, "Dead"})

class EnemyAI final : public engine::Component {
 public:
  // --- State --------------------------------------------------------------------------------
  EnemyState state() const { return state_; }
  /// The player was in sight at the last look.
  bool seesPlayer() const { return seesPlayer_; }
  /// Where the player was last seen or heard.
  const glm::vec3& lastKnownPosition() const { return lastKnown_; }

  // --- Events ---------------------------------------------------------------------------------
  /// A shot of the player at position: heard when within hearingRange.
  void HearShot(const glm::vec3& position);
  /// A hit on this enemy (from its Enemy) by an attacker standing at attackerPosition.
  void Hurt(const glm::vec3& attackerPosition, bool byPlayer);
  /// The enemy died: the mind stops for good.
  void Kill();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // --- Fields: patrol -----------------------------------------------------------------------
  /// Idle or Patrol; Patrol without waypoints idles.
  EnemyState startState = EnemyState::Patrol;
  std::vector<engine::Ref<engine::Transform>> waypoints;
  float waypointPause = 1.5f;
  float patrolSpeed = 1.6f;
  float chaseSpeed = 3.6f;
  /// Degrees per second the body turns.
  float turnSpeed = 360;

  // --- Fields: senses -----------------------------------------------------------------------
  float sightRange = 35;
  /// Full width of the view cone in degrees while not yet alerted.
  float viewAngle = 120;
  float eyeHeight = 1.6f;
  float hearingRange = 30;
  /// Seconds without sight of the player before the enemy gives up and patrols again.
  float forgetSeconds = 10;
  /// Seconds from first sight to the first shot.
  float reactionSeconds = 0.5f;

  // --- Fields: attack -----------------------------------------------------------------------
  /// Shoots within this distance of a player in sight.
  float attackRange = 22;
  /// Stops closing in at this distance.
  float keepDistance = 8;
  float meleeRange = 1.7f;
  float meleeDamage = 15;
  float meleeInterval = 1;
  int burstShots = 3;
  float burstShotInterval = 0.12f;
  float burstPause = 1.3f;
  float shotDamage = 6;
  float shotRange = 80;
  /// Chance that a shot at a still target next to the enemy hits.
  float accuracy = 0.85f;
  /// Chance lost per metre of distance.
  float accuracyLossPerMetre = 0.012f;
  /// Chance lost when the player moves faster than a walk (and half as much at a walk).
  float movingTargetPenalty = 0.25f;
  /// Chance lost while the enemy itself moves.
  float movingShooterPenalty = 0.15f;
  float minimumAccuracy = 0.05f;
  engine::AudioClip fireSound;

  // --- Fields: cover ------------------------------------------------------------------------
  /// Chance (0 to 1) that a hit sends the enemy to cover, when cover is near.
  float coverChance = 0.5f;
  float coverSearchRadius = 10;
  float coverSeconds = 3;
  /// Seconds after taking cover before it may do so again.
  float coverCooldown = 8;
  /// Layers whose colliders give cover: "Default" and "Props".
  int coverMask = (1 << 0) | (1 << 15);

  // --- Fields: body and world ---------------------------------------------------------------
  float bodyRadius = 0.35f;
  float stepHeight = 0.45f;
  float gravity = 20;
  /// Layers that block sight and shots: all but "Ignore Raycast" and "NPCs", so the
  /// enemy's own parts (and other enemies' limbs) never get in the way.
  int sightMask = ~((1 << 2) | (1 << 13));
  /// Layers steering avoids: all but "Ignore Raycast".
  int obstacleMask = ~(1 << 2);
  /// Layers the enemy stands on: all but "Ignore Raycast", "Characters" and "NPCs".
  int groundMask = ~((1 << 2) | (1 << 11) | (1 << 13));

 private:
  bool Look(const Player& player);
  void Patrol(float dt);
  void Chase(const Player* player, float dt);
  void Attack(Player& player, float dt);
  void TakeCover(float dt);
  void Alerted(float dt);
  void EnterState(EnemyState state);
  /// Moves towards target at speed; true once within reach of it.
  bool MoveTowards(const glm::vec3& target, float speed, float reach, float dt);
  /// Plans a path on the grid; false when it may not search this frame.
  bool Plan(NavigationGrid& grid, const glm::vec3& position, const glm::vec3& target);
  /// MoveTowards by ray probes alone.
  bool Steer(const glm::vec3& target, float speed, float reach, float dt);
  void TurnTowards(const glm::vec3& point, float dt);
  void KeepOnGround(float dt);
  void FireShot(const Player& player);
  bool FindCover(const glm::vec3& threat);
  void Animate(float speed);

  Battlefield* battlefield_ = nullptr;
  Enemy* enemy_ = nullptr;
  engine::Animator* animator_ = nullptr;
  engine::AudioSource* audio_ = nullptr;
  EnemyState state_ = EnemyState::Idle;
  float stateTime_ = 0;
  bool seesPlayer_ = false;
  glm::vec3 lastKnown_{0};
  float sinceSeen_ = 0;
  int waypoint_ = 0;
  float pauseLeft_ = 0;
  // Steering: the direction chosen at the last probe, and which side to try first.
  glm::vec3 heading_{0, 0, 1};
  float avoidSide_ = 1;
  unsigned frame_ = 0;
  unsigned stagger_ = 0;
  bool moved_ = false;
  // Path on the navigation grid: its corners, the next one to walk to, what it leads to
  // and how long ago it was planned. Planned with no corners means no way was found.
  std::vector<glm::vec3> path_;
  size_t pathNext_ = 0;
  glm::vec3 pathTarget_{0};
  float pathAge_ = 0;
  bool pathPlanned_ = false;
  float verticalSpeed_ = 0;
  // Attack.
  float reactionLeft_ = 0;
  float burstPauseLeft_ = 0;
  float shotLeft_ = 0;
  int burstLeft_ = 0;
  float meleeLeft_ = 0;
  // Cover.
  glm::vec3 cover_{0};
  float coverReadyAt_ = 0;
  std::vector<engine::Collider*> coverCandidates_;  // kept between searches: no allocation per search
};

}  // namespace kit
