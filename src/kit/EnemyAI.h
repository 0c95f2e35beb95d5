// An enemy's mind: it idles or patrols its waypoints until it sees the player (within
// its sight range and view cone, with a clear line of sight) or hears the player's shots
// or footsteps through the battlefield; then, after its reaction time, it fights as its
// role has it, from the player's last known position, and searches round that place when
// the player is lost. When hurt it flinches (leans away from the blow and holds its fire a moment).
// Its shots flash at the muzzle and sound from where it stands.
//
// Roles: a rifleman takes cover near the player's line, peeks out to fire bursts, ducks
// to reload, and flanks when a partner already holds the front; when the player ducks out
// of its sight it keeps firing at where the player was for a while, to pin it down behind
// its cover (a shot passing close is a near miss to the player); a heavy advances,
// firing long bursts, and soaks fire; a knife runner closes at a sprint and strikes.
// Everyone rushes a player who reloads or is nearly down, and a hurt rifleman or heavy
// falls back to cover once. A shot's accuracy falls with distance, with the player's
// and its own movement, and while it has not yet settled its aim on the player (so a
// first shot after turning round is a poor one).
//
// It finds its way (to waypoints, the player, cover) as an agent of the level's NavMesh
// crowd when the scene has one, so that a group walks round itself instead of stacking;
// without a mesh, or off it, it steers round obstacles with short ray probes and keeps
// to the ground with a ray.
//
// Its Animator (when it has one) gets the pose by name (Idle, Walk, Run, Crouch, Aim,
// Fire, Reload, Hit; the Enemy plays Death) as a state to play when the animator has it,
// and as parameters: Speed, Crouch, Aim, Reload, Shooting, and the triggers Fire and Hit.
//
// Costs, per enemy and frame: at most one line-of-sight ray; on the mesh, its share of
// the crowd's update; off it, a steering probe and a ground ray every few frames.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioClip.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
}

namespace kit {

class Battlefield;
class Enemy;
class NavMesh;
class Player;

enum class EnemyState { Idle, Patrol, Alert, Chase, Attack, TakeCover, Dead, Search };
SP_ENUM_NAMES(EnemyState, {EnemyState::Idle, "Idle"}, {EnemyState::Patrol, "Patrol"}, {EnemyState::Alert, "Alert"},
              {EnemyState::Chase, "Chase"}, {EnemyState::Attack, "Attack"}, {EnemyState::TakeCover, "TakeCover"},
              {EnemyState::Dead, "Dead"}, {EnemyState::Search, "Search"})

enum class EnemyRole { Rifleman, Heavy, KnifeRunner };
SP_ENUM_NAMES(EnemyRole, {EnemyRole::Rifleman, "Rifleman"}, {EnemyRole::Heavy, "Heavy"},
              {EnemyRole::KnifeRunner, "KnifeRunner"})

class EnemyAI final : public engine::Component {
 public:
  /// Seconds a flinch lasts; the enemy's next shot waits at least this long.
  static constexpr float kFlinchSeconds = 0.25f;

  // --- State --------------------------------------------------------------------------------
  EnemyState state() const { return state_; }
  /// The player was in sight at the last look.
  bool seesPlayer() const { return seesPlayer_; }
  /// Where the player was last seen or heard.
  const glm::vec3& lastKnownPosition() const { return lastKnown_; }
  /// 0 to 1 through a flinch from a hit; 0 when none is under way.
  float flinchProgress() const { return flinchLeft_ > 0 ? 1 - flinchLeft_ / kFlinchSeconds : 0.0f; }
  /// The pose the body should show: "Idle", "Walk", "Run", "Crouch", "Aim", "Fire",
  /// "Reload", "Hit" or "Death".
  const char* pose() const;
  bool crouched() const { return crouched_; }
  bool reloading() const { return reloadLeft_ > 0; }
  /// Fighting from a spot to the player's side that a partner left it.
  bool flanking() const { return flanker_; }
  /// Where it means to take cover (valid while coverHeld() or on its way there).
  const glm::vec3& coverSpot() const { return cover_; }
  bool coverHeld() const { return coverHeld_; }
  /// Rounds left in the magazine.
  int rounds() const { return rounds_; }

  // --- Events ---------------------------------------------------------------------------------
  /// A shot of the player at position: heard when within hearingRange.
  void HearShot(const glm::vec3& position);
  /// A footstep of the player at position: a run is heard within stepHearingRange, a walk
  /// within a third of it.
  void HearStep(const glm::vec3& position, bool running);
  /// A hit on this enemy (from its Enemy) by an attacker standing at attackerPosition.
  void Hurt(const glm::vec3& attackerPosition, bool byPlayer);
  /// The enemy died: the mind stops for good.
  void Kill();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Finds an animator added after it woke.
  void Start() override;
  void Update() override;

  // --- Fields: role -----------------------------------------------------------------------
  EnemyRole role = EnemyRole::Rifleman;
  /// How readily it rushes and how close it presses, 1 as the role has it.
  float aggression = 1;
  /// Goes after the player from the start, knowing roughly where it is, until it first
  /// sees it.
  bool huntsFromStart = false;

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
  /// Metres it sees the player within; once it is fighting (not merely hunting from the
  /// start) it picks the player out as far off as it shoots, when that is farther.
  float sightRange = 35;
  /// Full width of the view cone in degrees while not yet alerted.
  float viewAngle = 120;
  float eyeHeight = 1.6f;
  float hearingRange = 30;
  /// Metres within which it hears the player's running footsteps (a crouch makes none).
  float stepHearingRange = 12;
  /// Seconds without sight of the player before the enemy gives up and patrols again.
  float forgetSeconds = 10;
  /// Seconds from first sight to the first shot.
  float reactionSeconds = 0.5f;
  /// Seconds it looks round the last known position for a lost player.
  float searchSeconds = 12;
  float searchRadius = 8;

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
  /// Seconds of aim on the player before its shots are at their best, and the chance
  /// lost by a shot with no aim settled at all.
  float settleSeconds = 0.8f;
  float unsettledPenalty = 0.3f;
  /// Rounds before a reload, and its length.
  int magazineSize = 24;
  float reloadSeconds = 2.2f;
  /// The player's share of hit points below which it rushes.
  float rushBelow = 0.3f;
  /// Its own share of hit points below which it falls back to cover (once).
  float retreatBelow = 0.35f;
  /// How far to the player's side a flanker goes.
  float flankDistance = 10;
  /// Seconds a rifleman in cover keeps firing at where it last saw the player.
  float suppressSeconds = 2.5f;
  /// Metres from the player within which a shot that misses still pins it down.
  float nearMissDistance = 1.5f;
  engine::AudioClip fireSound;
  /// Shown for the frame of a shot and the next.
  engine::Ref<engine::GameObject> muzzleFlash;
  /// A melee blow.
  engine::AudioClip meleeSound;
  engine::AudioClip footstepSound;
  /// Metres between footsteps at a walk; a run takes longer strides.
  float strideLength = 1.4f;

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
  /// How far the head and body parts drop when it crouches.
  float crouchDrop = 0.7f;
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
  /// A noise of the player at position, heard within range.
  void Hear(const glm::vec3& position, float range);
  void Patrol(float dt);
  void Chase(const Player* player, float dt);
  void Attack(Player& player, float dt);
  /// Where it fights from this frame: cover, a flank, closer in.
  void Manoeuvre(const Player& player, float distance, bool rush, float dt);
  bool Rushing(const Player& player) const;
  /// A rifleman in cover that lost the player a moment ago: it fires on where it was.
  bool Suppressing() const;
  /// Another rifleman fights the player from near here and does not flank: go round.
  bool ChooseFlank(const Player& player);
  void Search(float dt);
  void TakeCover(float dt);
  void Crouch(bool crouched);
  void Alerted(float dt);
  void EnterState(EnemyState state);
  /// Moves towards target at speed; true once within reach of it.
  bool MoveTowards(const glm::vec3& target, float speed, float reach, float dt);
  /// The crowd agent on the current mesh, added when missing; null without one.
  NavMesh* Agent();
  void LeaveCrowd();
  /// Takes the crowd agent's move of this frame, or stops it when nothing moved it.
  void FollowAgent(float dt);
  /// MoveTowards by ray probes alone.
  bool Steer(const glm::vec3& target, float speed, float reach, float dt);
  void TurnTowards(const glm::vec3& point, float dt);
  void KeepOnGround(float dt);
  /// A shot at the player in sight, or, while suppressing, at where it was last seen.
  void FireShot(Player& player);
  void Step(float speed, float dt);
  void Flinch(float dt);
  /// The nearest spot behind a solid from threat, within coverSearchRadius and, when
  /// withinReach, within attackRange of the threat.
  bool FindCover(const glm::vec3& threat, bool withinReach = false);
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
  // The crowd agent: the mesh and build it belongs to, where it was sent and how fast,
  // where it last put the body, and whether anything moved it this frame.
  NavMesh* agentMesh_ = nullptr;
  int agentGeneration_ = 0;
  int agent_ = -1;
  bool agentSent_ = false;
  glm::vec3 agentTarget_{0};
  float agentSpeed_ = 0;
  glm::vec3 agentPlaced_{0};
  bool agentWalking_ = false;
  float verticalSpeed_ = 0;
  // Attack.
  float reactionLeft_ = 0;
  float burstPauseLeft_ = 0;
  float shotLeft_ = 0;
  int burstLeft_ = 0;
  float meleeLeft_ = 0;
  float strideLeft_ = 0;  // metres to the next footstep
  int flashFrames_ = 0;
  // A flinch: how long it has left, which way it leans, and the rotation it leans from.
  float flinchLeft_ = 0;
  glm::vec3 flinchAway_{0, 0, 1};
  glm::quat upright_{1, 0, 0, 0};
  bool leaning_ = false;
  // Cover.
  float aimed_ = 0;  // seconds of aim settled on the player
  int rounds_ = -1;  // -1: a full magazine, once the field is known
  float reloadLeft_ = 0;
  float firedAgo_ = 10;
  float hurtAgo_ = 10;
  // Cover, flank, search.
  glm::vec3 cover_{0};
  float coverReadyAt_ = 0;
  bool coverPicked_ = false;
  bool coverValid_ = false;
  bool coverHeld_ = false;
  float exposed_ = 0;  // seconds seen from cover while crouched: cover that does not hide
  bool crouched_ = false;
  bool retreated_ = false;
  bool flanker_ = false;
  bool flankReached_ = false;
  glm::vec3 flankSpot_{0};
  glm::vec3 searchSpot_{0};
  float maxHitPoints_ = 0;
  bool hunting_ = false;
  float sinceTipOff_ = 0;
  engine::Transform* head_ = nullptr;
  engine::Transform* body_ = nullptr;
  glm::vec3 headStands_{0}, bodyStands_{0};
  const char* lastPose_ = "";
  std::vector<engine::Collider*> coverCandidates_;  // kept between searches: no allocation per search
};

}  // namespace kit
