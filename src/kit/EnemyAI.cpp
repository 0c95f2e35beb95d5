/*
 * Runs an enemy's mind as a state machine. Hear, Hurt, Kill and the sight test in Update change
 * state_, lastKnown_ and the timers; the method of the current state then turns, moves or shoots.
 * Movement goes through MoveTowards, which either sends a crowd agent of the NavMesh, whose
 * position FollowAgent copies onto the body later in the frame, or walks by ray probes in Steer,
 * with KeepOnGround for the height. Changes of state go through EnterState, since it resets what
 * the new state counts on. Awake has to run before OnEnable, which uses battlefield_.
 */
#include "kit/EnemyAI.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/media/Animator.h"
#include "engine/media/AnimatorState.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kit/Battlefield.h"
#include "kit/Enemy.h"
#include "kit/NavMesh.h"
#include "kit/Player.h"
#include "kit/Sight.h"
#include "kit/Walker.h"
#include "kit/Weapon.h"

namespace kit {

SP_REGISTER_COMPONENT(EnemyAI) {
  type.Field("role", &EnemyAI::role);
  type.Field("aggression", &EnemyAI::aggression);
  type.Field("huntsFromStart", &EnemyAI::huntsFromStart);
  type.Field("startState", &EnemyAI::startState);
  type.Field("waypoints", &EnemyAI::waypoints);
  type.Field("waypointPause", &EnemyAI::waypointPause);
  type.Field("patrolSpeed", &EnemyAI::patrolSpeed);
  type.Field("chaseSpeed", &EnemyAI::chaseSpeed);
  type.Field("turnSpeed", &EnemyAI::turnSpeed);
  type.Field("sightRange", &EnemyAI::sightRange);
  type.Field("viewAngle", &EnemyAI::viewAngle);
  type.Field("eyeHeight", &EnemyAI::eyeHeight);
  type.Field("hearingRange", &EnemyAI::hearingRange);
  type.Field("stepHearingRange", &EnemyAI::stepHearingRange);
  type.Field("forgetSeconds", &EnemyAI::forgetSeconds);
  type.Field("reactionSeconds", &EnemyAI::reactionSeconds);
  type.Field("searchSeconds", &EnemyAI::searchSeconds);
  type.Field("searchRadius", &EnemyAI::searchRadius);
  type.Field("attackRange", &EnemyAI::attackRange);
  type.Field("keepDistance", &EnemyAI::keepDistance);
  type.Field("meleeRange", &EnemyAI::meleeRange);
  type.Field("meleeDamage", &EnemyAI::meleeDamage);
  type.Field("meleeInterval", &EnemyAI::meleeInterval);
  type.Field("burstShots", &EnemyAI::burstShots);
  type.Field("burstShotInterval", &EnemyAI::burstShotInterval);
  type.Field("burstPause", &EnemyAI::burstPause);
  type.Field("shotDamage", &EnemyAI::shotDamage);
  type.Field("shotRange", &EnemyAI::shotRange);
  type.Field("accuracy", &EnemyAI::accuracy);
  type.Field("accuracyLossPerMetre", &EnemyAI::accuracyLossPerMetre);
  type.Field("movingTargetPenalty", &EnemyAI::movingTargetPenalty);
  type.Field("movingShooterPenalty", &EnemyAI::movingShooterPenalty);
  type.Field("minimumAccuracy", &EnemyAI::minimumAccuracy);
  type.Field("settleSeconds", &EnemyAI::settleSeconds);
  type.Field("unsettledPenalty", &EnemyAI::unsettledPenalty);
  type.Field("magazineSize", &EnemyAI::magazineSize);
  type.Field("reloadSeconds", &EnemyAI::reloadSeconds);
  type.Field("rushBelow", &EnemyAI::rushBelow);
  type.Field("retreatBelow", &EnemyAI::retreatBelow);
  type.Field("flankDistance", &EnemyAI::flankDistance);
  type.Field("suppressSeconds", &EnemyAI::suppressSeconds);
  type.Field("nearMissDistance", &EnemyAI::nearMissDistance);
  type.Field("fireSound", &EnemyAI::fireSound);
  type.Field("muzzleFlash", &EnemyAI::muzzleFlash);
  type.Field("meleeSound", &EnemyAI::meleeSound);
  type.Field("footstepSound", &EnemyAI::footstepSound);
  type.Field("strideLength", &EnemyAI::strideLength);
  type.Field("coverChance", &EnemyAI::coverChance);
  type.Field("coverSearchRadius", &EnemyAI::coverSearchRadius);
  type.Field("coverSeconds", &EnemyAI::coverSeconds);
  type.Field("coverCooldown", &EnemyAI::coverCooldown);
  type.Field("coverMask", &EnemyAI::coverMask);
  type.Field("bodyRadius", &EnemyAI::bodyRadius);
  type.Field("crouchDrop", &EnemyAI::crouchDrop);
  type.Field("stepHeight", &EnemyAI::stepHeight);
  type.Field("gravity", &EnemyAI::gravity);
  type.Field("sightMask", &EnemyAI::sightMask);
  type.Field("obstacleMask", &EnemyAI::obstacleMask);
  type.Field("groundMask", &EnemyAI::groundMask);
  type.SinglePerObject();
}

namespace {

// Steering and ground probes run every few frames, staggered across enemies, so a
// crowd's rays spread evenly over frames.
constexpr unsigned kProbeEvery = 3;
// Probes go out at knee height: low obstacles stop a walker, overhangs do not.
constexpr float kProbeHeight = 0.5f;
// Seconds an alerted enemy turns towards a noise before it goes to look.
constexpr float kAlertSeconds = 0.6f;
// Seconds between a hunter's tip-offs of where the player is.
constexpr float kTipOffSeconds = 3;
// Seconds a rifleman in cover stands before and after a burst.
constexpr float kPeekSeconds = 0.45f;
// A run to cover that takes longer than this is given up.
constexpr float kCoverRunSeconds = 6;
// A crowd agent is sent again when its goal moved this far.
constexpr float kRetargetDistance = 1;
// An agent this far from where it put the body was moved by other code.
constexpr float kDisplacedDistance = 0.5f;
// Enemies that wake one after another get consecutive numbers and so probe on different frames: 4,
// 5 and 6 leave the remainders 1, 2 and 0.
unsigned nextStagger = 0;

using engine::Flat;
using engine::FlatLength;

// Positive degrees turn +Z towards +X, the same sense in which TurnTowards measures yaw: (0, 0, 1)
// turned by 90 gives (1, 0, 0). The height is kept.
glm::vec3 TurnAboutUp(const glm::vec3& v, float degrees) {
  float c = std::cos(degrees * engine::Mathf::Deg2Rad), s = std::sin(degrees * engine::Mathf::Deg2Rad);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// Alert belongs here because the enemy has only heard something: it still looks through its
// viewAngle and takes the full reaction time on sight.
bool Unalerted(EnemyState state) {
  return state == EnemyState::Idle || state == EnemyState::Patrol || state == EnemyState::Alert;
}

}  // namespace

void EnemyAI::Awake() {
  battlefield_ = &Battlefield::Of();
  enemy_ = GetComponent<Enemy>();
  animator_ = GetComponent<engine::Animator>();
  audio_ = GetComponent<engine::AudioSource>();
  stagger_ = nextStagger++;
  heading_ = Flat(transform().forward());
  // A forward that points straight up or down has no flat part, and normalizing it would divide by
  // zero.
  if (FlatLength(heading_) < 1e-4f) heading_ = {0, 0, 1};
  heading_ = glm::normalize(heading_);
  lastKnown_ = transform().position();
  head_ = transform().Find("Head");
  body_ = transform().Find("Body");
  // Crouch measures its drop from these standing positions, so they are recorded before it can
  // move anything.
  if (head_ != nullptr) headStands_ = head_->localPosition();
  if (body_ != nullptr) bodyStands_ = body_->localPosition();
  // A patrol needs waypoints; without them, and for any other startState, the enemy begins Idle.
  EnterState(startState == EnemyState::Patrol && !waypoints.empty() ? EnemyState::Patrol : EnemyState::Idle);
}

void EnemyAI::OnEnable() { battlefield_->Join(*this); }

void EnemyAI::Start() {
  if (animator_ == nullptr) animator_ = GetComponent<engine::Animator>();
  hunting_ = huntsFromStart;
  // A full interval on the clock gives a hunter its first tip-off in the first Update with a
  // living player, not three seconds later.
  sinceTipOff_ = kTipOffSeconds;
}

void EnemyAI::OnDisable() {
  LeaveCrowd();
  // Looked up again instead of using battlefield_, so a runtime that no longer holds the system is
  // simply skipped.
  if (auto* battlefield = engine::Runtime::Current().FindSystem<Battlefield>()) battlefield->Leave(*this);
}

// Entering a state restarts its clock. The flags cleared for Attack make a rifleman choose its
// flank and cover afresh in each attack, and the zero pause lets the first burst start as soon as
// the reaction time is over.
void EnemyAI::EnterState(EnemyState state) {
  state_ = state;
  stateTime_ = 0;
  if (state == EnemyState::Attack) {
    burstLeft_ = 0;
    burstPauseLeft_ = 0;
    coverPicked_ = false;
    coverHeld_ = false;
    flanker_ = false;
    flankReached_ = false;
  }
  // pauseLeft_ is shared between states: -1 tells TakeCover that the run is still on, 0 tells
  // Search to pick a spot without pausing first.
  if (state == EnemyState::TakeCover) pauseLeft_ = -1;
  if (state == EnemyState::Search) pauseLeft_ = 0;
  // Attack and TakeCover handle the crouch themselves; the other states never call for standing
  // up, so it is done on entry.
  if (state != EnemyState::Attack && state != EnemyState::TakeCover) Crouch(false);
}

// --- Events -------------------------------------------------------------------------------------

void EnemyAI::HearShot(const glm::vec3& position) { Hear(position, hearingRange); }

void EnemyAI::HearStep(const glm::vec3& position, bool running) {
  // Walking carries a third as far: with stepHearingRange 9, a runner is heard at 9 m and a walker
  // at 3 m.
  Hear(position, running ? stepHearingRange : stepHearingRange / 3);
}

void EnemyAI::Hear(const glm::vec3& position, float range) {
  if (state_ == EnemyState::Dead || !isActiveAndEnabled()) return;
  glm::vec3 to = position - transform().position();
  // Squared lengths are compared, which spares a root; the height difference counts here, unlike
  // in the movement code.
  if (glm::dot(to, to) > range * range) return;
  if (Unalerted(state_) || state_ == EnemyState::Search) {
    lastKnown_ = position;
    sinceSeen_ = 0;
    // A further noise during Alert moves the point it turns to but does not restart the wait, or
    // steady noise would hold it in place.
    if (state_ != EnemyState::Alert) EnterState(EnemyState::Alert);
  } else if (!seesPlayer_) {
    // While chasing, attacking or in cover without sight it only corrects the place. sinceSeen_
    // runs on, so noise alone does not put off forgetting.
    lastKnown_ = position;
  }
}

void EnemyAI::Hurt(const glm::vec3& attackerPosition, bool byPlayer) {
  if (state_ == EnemyState::Dead) return;
  glm::vec3 away = Flat(transform().position() - attackerPosition);
  if (FlatLength(away) > 1e-3f) flinchAway_ = glm::normalize(away);
  flinchLeft_ = kFlinchSeconds;
  // Holds up a burst under way for the length of the flinch; the max keeps a longer wait that is
  // already running.
  shotLeft_ = std::max(shotLeft_, kFlinchSeconds);
  hurtAgo_ = 0;
  if (animator_ != nullptr) animator_->SetTrigger("Hit");
  // Only a hit by the player gives away a place. A stray shot from another enemy still rouses this
  // one, but sends it to the lastKnown_ it had.
  if (byPlayer) {
    lastKnown_ = attackerPosition;
    sinceSeen_ = 0;
  }
  if (Unalerted(state_) || state_ == EnemyState::Search) {
    EnterState(EnemyState::Chase);
    reactionLeft_ = reactionSeconds;
  }
  if (role == EnemyRole::KnifeRunner || state_ == EnemyState::TakeCover) return;
  // Badly hurt, it falls back to cover once; otherwise a hit may send it to cover now and then.
  float health = enemy_ != nullptr ? enemy_->hitPoints : 0;
  // The highest value seen serves as full health. The damage is already taken off here, so health
  // > 0 rules out a retreat on the killing hit. With a maximum of 100 and retreatBelow 0.3, the
  // retreat comes below 30.
  maxHitPoints_ = std::max(maxHitPoints_, health);
  bool badlyHurt = !retreated_ && maxHitPoints_ > 0 && health > 0 && health < retreatBelow * maxHitPoints_;
  float now = engine::Time::time();
  bool ducks = now >= coverReadyAt_ && coverChance > 0 && engine::Random::value() < coverChance;
  // The search for cover casts rays, so it runs only when one of the two reasons holds; if nothing
  // is found, neither the cooldown nor the single retreat is used up.
  if ((badlyHurt || ducks) && FindCover(attackerPosition)) {
    coverReadyAt_ = now + coverCooldown;
    retreated_ = retreated_ || badlyHurt;
    EnterState(EnemyState::TakeCover);
    // TakeCover adds what is left of the negative time to the stay. With coverSeconds 4 and a run
    // of 1 s, stateTime_ is -3 on arrival and the stay lasts 7 s. The time limit of the run grows
    // by the same amount.
    if (badlyHurt) stateTime_ = -coverSeconds;  // and stays there longer
  }
}

// Enemy::Kill calls this before the death pose, so the lean is undone here and EnterState lifts
// the crouch. Leaving the crowd is final: Update returns at once when Dead and so never asks for a
// new agent.
void EnemyAI::Kill() {
  if (leaning_) transform().SetRotation(upright_);
  leaning_ = false;
  flinchLeft_ = 0;
  if (engine::GameObject* flash = muzzleFlash.get()) flash->SetActive(false);
  EnterState(EnemyState::Dead);
  LeaveCrowd();
  seesPlayer_ = false;
  Animate(0);
}

// --- The frame ----------------------------------------------------------------------------------

void EnemyAI::Update() {
  if (state_ == EnemyState::Dead) return;
  float dt = engine::Time::deltaTime();
  // With time stopped nothing advances, and a lean already applied stays as it is.
  if (dt <= 0) return;
  // The lean of a flinch is only a look: the mind works on the upright body.
  if (leaning_) transform().SetRotation(upright_);
  leaning_ = false;
  // FireShot sets the count to 2: the next Update lowers it to 1, the one after to 0 and hides the
  // flash, so it is lit for two frames.
  if (flashFrames_ > 0 && --flashFrames_ == 0) {
    if (engine::GameObject* flash = muzzleFlash.get()) flash->SetActive(false);
  }
  ++frame_;
  stateTime_ += dt;
  firedAgo_ += dt;
  hurtAgo_ += dt;
  moved_ = false;
  // A negative count marks a magazine that has not been filled yet; it is done here, when the
  // fields have their values.
  if (rounds_ < 0) rounds_ = magazineSize;
  if (enemy_ != nullptr) maxHitPoints_ = std::max(maxHitPoints_, enemy_->hitPoints);
  Agent();  // standing or walking, it keeps its room in the crowd

  Player* player = battlefield_->player();
  if (player != nullptr && player->dead()) player = nullptr;
  seesPlayer_ = player != nullptr && Look(*player);
  if (seesPlayer_) {
    lastKnown_ = player->transform().position();
    sinceSeen_ = 0;
    // Already looking for the player, it is quicker to react.
    bool expecting = state_ == EnemyState::Search || hunting_;
    // The reaction time is set when the player is first noticed, not renewed in an ordinary chase
    // or attack. With reactionSeconds 0.6, an enemy that was searching or hunting waits 0.3 s.
    if (Unalerted(state_) || state_ == EnemyState::Search || hunting_) {
      reactionLeft_ = expecting ? reactionSeconds * 0.5f : reactionSeconds;
      if (state_ != EnemyState::Chase && state_ != EnemyState::Attack) EnterState(EnemyState::Chase);
    }
    // Aim settles once it faces the player.
    glm::vec3 to = Flat(lastKnown_ - transform().position());
    // A dot product above 0.94 means within about 20 degrees. Turning further off sets aimed_ back
    // to zero, and FireShot then charges the full unsettledPenalty.
    bool facing = FlatLength(to) < 1e-3f || glm::dot(to / FlatLength(to), Flat(transform().forward())) > 0.94f;
    aimed_ = facing ? aimed_ + dt : 0;
  } else {
    sinceSeen_ += dt;
    aimed_ = 0;
  }
  // Cleared only now, because the block above reads it for the shorter reaction.
  if (seesPlayer_) hunting_ = false;
  // A hunter is told now and then where the player is, until it finds it.
  sinceTipOff_ += dt;
  if (hunting_ && player != nullptr && sinceTipOff_ >= kTipOffSeconds) {
    sinceTipOff_ = 0;
    lastKnown_ = player->transform().position();
    // Counts the tip-off as a sighting, so that Chase does not forget the player between two of
    // them while forgetSeconds is longer than the interval.
    sinceSeen_ = 0;
    if (Unalerted(state_) || state_ == EnemyState::Search) EnterState(EnemyState::Chase);
  }

  float speed = 0;
  // A state method may switch state_; the new state's method first runs in the next frame, while
  // Animate below already shows the new state.
  switch (state_) {
    case EnemyState::Idle: break;
    case EnemyState::Patrol: Patrol(dt); speed = patrolSpeed; break;
    case EnemyState::Alert: Alerted(dt); break;
    case EnemyState::Chase: Chase(player, dt); speed = chaseSpeed; break;
    case EnemyState::Attack:
      if (player != nullptr) Attack(*player, dt);
      else EnterState(EnemyState::Chase);
      speed = agentSpeed_ > 0 ? agentSpeed_ : patrolSpeed;
      break;
    case EnemyState::TakeCover: TakeCover(dt); speed = chaseSpeed; break;
    case EnemyState::Search: Search(dt); speed = patrolSpeed; break;
    case EnemyState::Dead: return;
  }
  // An agent's position includes its height, so the ground probes are left to enemies without one.
  if (agent_ >= 0) FollowAgent(dt);
  else KeepOnGround(dt);
  Animate(moved_ ? speed : 0);
  if (moved_) Step(speed, dt);
  // The lean goes on last, after turning and moving have worked on the upright rotation; the next
  // Update takes it off before anything else.
  Flinch(dt);
}

void EnemyAI::Flinch(float dt) {
  if (flinchLeft_ <= 0) return;
  flinchLeft_ = std::max(flinchLeft_ - dt, 0.0f);
  // The top of the body leans away from the blow and comes back.
  float lean = 12 * std::sin(engine::Mathf::PI * flinchProgress());
  // Up crossed with the direction away from the blow is the axis about which a positive turn tips
  // the top away. The lean peaks at 12 degrees halfway through. A direction that yields no axis
  // gives no lean.
  glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), flinchAway_);
  if (lean <= 0 || glm::length(axis) < 1e-4f) return;
  upright_ = transform().rotation();
  leaning_ = true;
  transform().SetRotation(glm::angleAxis(glm::radians(lean), glm::normalize(axis)) * upright_);
}

void EnemyAI::Step(float speed, float dt) {
  strideLeft_ -= speed * dt;
  if (strideLeft_ > 0) return;
  // Runners stride further and land harder.
  float run = std::clamp((speed - patrolSpeed) / std::max(chaseSpeed - patrolSpeed, 0.1f), 0.0f, 1.0f);
  // Added, not assigned, so the distance walked past the last step counts towards the next. With
  // patrolSpeed 2 and chaseSpeed 5, a speed of 3.5 gives run 0.5: a stride 1.25 times as long at
  // volume 0.775.
  strideLeft_ += strideLength * (1 + 0.5f * run);
  if (audio_ != nullptr && footstepSound) audio_->PlayOneShot(footstepSound, 0.55f + 0.45f * run);
}

bool EnemyAI::Look(const Player& player) {
  // Ducking lowers the eyes too, so an enemy behind cover can lose sight of the player by its own
  // crouch; Attack allows for that.
  glm::vec3 eye = transform().position() + glm::vec3(0, eyeHeight - (crouched_ ? crouchDrop : 0), 0);
  glm::vec3 target = player.aimPoint();
  // Once alerted it looks all round, and once it has found the player it keeps it in
  // sight as far off as it can shoot.
  bool alerted = !Unalerted(state_);
  Sight sight{alerted && !hunting_ ? std::max(sightRange, attackRange) : sightRange, alerted ? 360.0f : viewAngle};
  // The test by range and angle comes first, so the line of sight is checked only for a target
  // that passes it.
  if (!sight.MaySee(eye, transform().forward(), target)) return false;
  return Sight::InLine(eye, target, static_cast<std::uint32_t>(sightMask), player);
}

void EnemyAI::Patrol(float dt) {
  if (waypoints.empty()) return;
  // Keeps the index valid if the list has become shorter since the last frame.
  waypoint_ %= static_cast<int>(waypoints.size());
  engine::Transform* target = waypoints[static_cast<size_t>(waypoint_)].get();
  if (target == nullptr || pauseLeft_ > 0) {
    pauseLeft_ -= dt;
    // A waypoint whose object is gone is passed over, one per frame, without waiting out a pause.
    if (target == nullptr) waypoint_ = (waypoint_ + 1) % static_cast<int>(waypoints.size());
    return;
  }
  if (MoveTowards(target->position(), patrolSpeed, 0.4f, dt)) {
    pauseLeft_ = waypointPause;
    waypoint_ = (waypoint_ + 1) % static_cast<int>(waypoints.size());
  }
}

void EnemyAI::Alerted(float dt) {
  TurnTowards(lastKnown_, dt);
  // Chase then walks to lastKnown_, the place of the noise.
  if (stateTime_ >= kAlertSeconds) EnterState(EnemyState::Chase);
}

void EnemyAI::Chase(const Player* player, float dt) {
  // Entered at attackRange but left only beyond 1.3 times that, so the state does not flicker at
  // the border: with 20 m, in at 20 and out past 26.
  if (seesPlayer_ && player != nullptr &&
      FlatLength(player->transform().position() - transform().position()) <= attackRange) {
    EnterState(EnemyState::Attack);
    return;
  }
  // Tested before walking on, so an old trail is dropped even when its end was never reached.
  if (sinceSeen_ > forgetSeconds) {
    EnterState(startState == EnemyState::Patrol && !waypoints.empty() ? EnemyState::Patrol : EnemyState::Idle);
    return;
  }
  // Where the player was, and nobody there: look round the place.
  if (MoveTowards(lastKnown_, chaseSpeed, 1.0f, dt) && !seesPlayer_) EnterState(EnemyState::Search);
}

void EnemyAI::Search(float dt) {
  if (stateTime_ > searchSeconds) {
    EnterState(startState == EnemyState::Patrol && !waypoints.empty() ? EnemyState::Patrol : EnemyState::Idle);
    return;
  }
  if (pauseLeft_ > 0) {
    pauseLeft_ -= dt;
    // In a pause of 1.2 s this turns it by 144 degrees.
    transform().Rotate(glm::vec3(0, 1, 0), 120 * dt, engine::Space::World);
    return;
  }
  // In the first frame searchSpot_ is left over from an earlier search, so a new one is picked
  // before any walking. Late in the search a walk under way is cut short: with searchSeconds 12,
  // from 10 s on.
  if (stateTime_ <= dt || MoveTowards(searchSpot_, patrolSpeed, 0.8f, dt) || stateTime_ > searchSeconds * 0.5f + 4) {
    // The next place to look: somewhere round the last known position, on walkable ground.
    float angle = engine::Random::Range(0.0f, 2 * engine::Mathf::PI);
    float reach = engine::Random::Range(0.3f, 1.0f) * searchRadius;
    searchSpot_ = lastKnown_ + glm::vec3(std::sin(angle), 0, std::cos(angle)) * reach;
    if (NavMesh* mesh = NavMesh::Current(); mesh != nullptr && mesh->baked()) searchSpot_ = mesh->NearestWalkable(searchSpot_);
    pauseLeft_ = 1.2f;
  }
}

bool EnemyAI::Rushing(const Player& player) const {
  if (aggression <= 0) return false;
  const Weapon* weapon = player.weapon();
  bool reloading = weapon != nullptr && weapon->reloading;
  // Aggression raises the threshold: with rushBelow 0.3, aggression 1.5 and a maximum of 100, it
  // rushes once the player is below 45.
  bool low = player.maximumHitPoints > 0 && player.hitPoints < rushBelow * aggression * player.maximumHitPoints;
  return reloading || low;
}

bool EnemyAI::Suppressing() const {
  // Firing blind is kept to a rifleman settled in cover that lost sight a short while ago;
  // FireShot then aims at lastKnown_.
  return !seesPlayer_ && role == EnemyRole::Rifleman && coverHeld_ && sinceSeen_ < suppressSeconds;
}

void EnemyAI::Attack(Player& player, float dt) {
  glm::vec3 target = player.transform().position();
  float distance = FlatLength(target - transform().position());
  // Behind its cover it may lose sight of the player for a while; in the open it follows.
  float blindFor = coverHeld_ ? burstPause + 2.5f : 0.3f;
  // With burstPause 1.5 an enemy holding cover stays 4 s without sight before it follows, one in
  // the open 0.3 s. The longer time covers its own ducking between bursts.
  if ((!seesPlayer_ && sinceSeen_ > blindFor) || distance > attackRange * 1.3f) {
    Crouch(false);
    EnterState(EnemyState::Chase);
    return;
  }
  TurnTowards(seesPlayer_ ? target : lastKnown_, dt);
  // At arm's length the blow replaces both manoeuvre and gunfire, and since no movement is asked
  // for, FollowAgent stops the agent.
  if (distance <= meleeRange) {
    Crouch(false);
    meleeLeft_ -= dt;
    if (meleeLeft_ <= 0) {
      meleeLeft_ = meleeInterval;
      if (audio_ != nullptr && meleeSound) audio_->PlayOneShot(meleeSound);
      player.Damage(meleeDamage, &gameObject(), true);
    }
    return;
  }
  // Caps the wait for the first blow after closing in at half an interval, however recently it
  // last struck.
  meleeLeft_ = std::min(meleeLeft_, meleeInterval * 0.5f);
  bool rush = Rushing(player);
  Manoeuvre(player, distance, rush, dt);
  // An enemy without burst shots fights only by the blow above; the rest is gunfire, passed step
  // by step: reaction, reload, pause, burst.
  if (burstShots <= 0) return;
  if (reactionLeft_ > 0) {
    reactionLeft_ -= dt;
    return;
  }
  if (reloadLeft_ > 0) {
    // Ducks for the reload only behind cover. The magazine is filled when the time is up, not when
    // it starts.
    Crouch(coverHeld_);
    reloadLeft_ -= dt;
    if (reloadLeft_ <= 0) rounds_ = magazineSize;
    return;
  }
  if (burstLeft_ <= 0) {
    // Between bursts it ducks behind its cover: it stays up a moment after a burst, and
    // stands to peek a moment before the next.
    burstPauseLeft_ -= dt;
    // The floor of 0.25 keeps aggression 0 from dividing by zero and limits the pause to four
    // times burstPause.
    float pause = burstPause / std::max(aggression, 0.25f);
    // With a pause of 1.5 s it is ducked while between 1.05 and 0.45 s remain, so 0.6 s in all. A
    // pause of 0.9 s or less leaves no time to duck.
    Crouch(coverHeld_ && !rush && burstPauseLeft_ > kPeekSeconds && burstPauseLeft_ < pause - kPeekSeconds);
    if (burstPauseLeft_ > 0 || !(seesPlayer_ || Suppressing())) return;
    burstLeft_ = burstShots;
    shotLeft_ = 0;
  }
  shotLeft_ -= dt;
  if (shotLeft_ > 0) return;
  // Sight lost in mid-burst ends the burst. The pause is already used up by then, so the next
  // burst starts as soon as it may fire again.
  if (!seesPlayer_ && !Suppressing()) {
    burstLeft_ = 0;
    return;
  }
  FireShot(player);
  shotLeft_ = burstShotInterval;
  // Counted down after FireShot, which reads burstLeft_ to choose the shots with a tracer.
  if (--burstLeft_ <= 0) burstPauseLeft_ = burstPause / std::max(aggression, 0.25f);
  // A magazineSize of 0 means no reloads. An empty magazine also cuts the burst short.
  if (magazineSize > 0 && --rounds_ <= 0) {
    burstLeft_ = 0;
    reloadLeft_ = reloadSeconds;
  }
}

void EnemyAI::Manoeuvre(const Player& player, float distance, bool rush, float dt) {
  glm::vec3 target = player.transform().position();
  if (role == EnemyRole::KnifeRunner || burstShots <= 0) {
    MoveTowards(target, chaseSpeed, keepDistance, dt);
    return;
  }
  if (rush || role == EnemyRole::Heavy) {
    // Pressing in: the heavy always, anyone when the player is reloading or nearly down.
    coverHeld_ = false;
    Crouch(false);
    float close = rush ? keepDistance * 0.5f : keepDistance;
    if (distance > close) MoveTowards(target, rush ? chaseSpeed : patrolSpeed, close, dt);
    return;
  }
  // A rifleman: to the flank a partner leaves it, then into cover there.
  if (!coverPicked_) {
    // Flank and cover are chosen once per attack; repeating the search would cast its rays in each
    // frame and could change the goal on the way.
    coverPicked_ = true;
    flanker_ = ChooseFlank(player);
    coverValid_ = !flanker_ && FindCover(target, true);
  }
  if (flanker_ && !flankReached_) {
    // A flank not reached within 12 s of the attack's start is taken as reached, and cover is
    // looked for from wherever it stands.
    if (MoveTowards(flankSpot_, chaseSpeed, 1.0f, dt) || stateTime_ > kCoverRunSeconds * 2) {
      flankReached_ = true;
      coverValid_ = FindCover(target, true);
    }
    return;
  }
  if (coverValid_ && !coverHeld_) {
    if (MoveTowards(cover_, chaseSpeed, 0.5f, dt)) {
      coverHeld_ = true;
    } else if (stateTime_ > kCoverRunSeconds) {
      // With the run given up, later frames fall through to the slow advance at the end.
      coverValid_ = false;
    }
    return;
  }
  if (coverHeld_) {
    // Cover that leaves it in plain sight while ducked is no cover: look for another.
    exposed_ = crouched_ && seesPlayer_ ? exposed_ + dt : 0;
    if (exposed_ > 1.0f) {
      exposed_ = 0;
      coverHeld_ = false;
      Crouch(false);
      // A spot within 1.5 m is as good as the one just left and is refused. The clock restarts so
      // that the new run gets its full time.
      coverValid_ = FindCover(target, true) && FlatLength(cover_ - transform().position()) > 1.5f;
      stateTime_ = 0;
    }
    return;
  }
  // With no cover to be had, it closes in at walking pace and stops at keepDistance.
  if (distance > keepDistance) MoveTowards(target, patrolSpeed, keepDistance, dt);
}

bool EnemyAI::ChooseFlank(const Player& player) {
  glm::vec3 target = player.transform().position();
  glm::vec3 position = transform().position();
  for (EnemyAI* other : battlefield_->enemies()) {
    // The partner must be a rifleman who is attacking and not flanking itself, so that someone
    // stays in front while this one goes round.
    if (other == this || other->state_ != EnemyState::Attack || other->flanker_ || other->role != EnemyRole::Rifleman)
      continue;
    glm::vec3 partner = other->transform().position();
    if (FlatLength(partner - position) > flankDistance) continue;
    // It holds the front: go out to the player's side, on this one's side of the line.
    glm::vec3 line = Flat(target - partner);
    float length = FlatLength(line);
    if (length < 1e-3f) continue;
    glm::vec3 across(line.z / length, 0, -line.x / length);
    // Flipped when it points to the far side, so the way round does not cross the partner's line
    // of fire.
    if (glm::dot(across, Flat(position - partner)) < 0) across = -across;
    float reach = std::min(flankDistance, attackRange * 0.8f);
    // With the partner at (0, 0, 0), the player at (0, 0, 20), this enemy at (3, 0, 0) and a reach
    // of 12, across is (1, 0, 0) and the spot is (12, 0, 16.4): beside the player and a little
    // towards the partner.
    flankSpot_ = target + across * reach - line / length * (reach * 0.3f);
    if (NavMesh* mesh = NavMesh::Current(); mesh != nullptr && mesh->baked()) flankSpot_ = mesh->NearestWalkable(flankSpot_);
    flankReached_ = false;
    return true;
  }
  return false;
}

void EnemyAI::TakeCover(float dt) {
  // Below zero it is still running to cover_; from arrival on the value is the time left in cover.
  if (pauseLeft_ < 0) {
    if (MoveTowards(cover_, chaseSpeed, 0.4f, dt)) {
      pauseLeft_ = coverSeconds + std::max(0.0f, -stateTime_);
      Crouch(true);
    } else if (stateTime_ > kCoverRunSeconds) {
      EnterState(EnemyState::Chase);
    }
    return;
  }
  TurnTowards(lastKnown_, dt);
  pauseLeft_ -= dt;
  // A reload is done in cover.
  if (reloadLeft_ > 0) {
    reloadLeft_ -= dt;
    if (reloadLeft_ <= 0) rounds_ = magazineSize;
  }
  if (pauseLeft_ <= 0) {
    // Needed for the change to Attack, where EnterState leaves the crouch alone.
    Crouch(false);
    EnterState(seesPlayer_ ? EnemyState::Attack : EnemyState::Chase);
  }
}

void EnemyAI::Crouch(bool crouched) {
  if (crouched == crouched_) return;
  crouched_ = crouched;
  // The drop is taken from the recorded standing positions, so repeated ducking never adds up.
  // Only the parts named Head and Body move; the root stays on the ground.
  glm::vec3 drop(0, crouched ? -crouchDrop : 0, 0);
  if (head_ != nullptr) head_->SetLocalPosition(headStands_ + drop);
  if (body_ != nullptr) body_->SetLocalPosition(bodyStands_ + drop);
}

// --- Moving ----------------------------------------------------------------------------------------

bool EnemyAI::MoveTowards(const glm::vec3& target, float speed, float reach, float dt) {
  glm::vec3 position = transform().position();
  float distance = FlatLength(target - position);
  // Returns true on arrival and false while under way or blocked. The distance is flat, so a goal
  // on another floor right above counts as reached.
  if (distance <= reach) return true;
  NavMesh* mesh = Agent();
  if (mesh == nullptr) return Steer(target, speed, reach, dt);
  // The crowd plans the way itself; it is only told again when the goal moved.
  if (!agentSent_ || speed != agentSpeed_ || FlatLength(target - agentTarget_) > kRetargetDistance) {
    if (!mesh->MoveAgent(agent_, target, speed)) {
      agentSent_ = false;
      return Steer(target, speed, reach, dt);
    }
    agentSent_ = true;
    agentTarget_ = target;
    agentSpeed_ = speed;
  }
  // Must be set anew in each frame of walking, because FollowAgent clears it and stops an agent
  // nobody asked to move.
  agentWalking_ = true;
  return false;
}

NavMesh* EnemyAI::Agent() {
  NavMesh* mesh = NavMesh::Current();
  if (mesh == nullptr || !mesh->baked()) return nullptr;
  glm::vec3 position = transform().position();
  // The index means something only for the mesh and generation that issued it; after a new bake it
  // is dropped without a removal and a fresh agent is added.
  bool current = agent_ >= 0 && agentMesh_ == mesh && agentGeneration_ == mesh->generation();
  // Put somewhere else by other code (a level placing its enemies): the agent follows.
  if (current && FlatLength(position - agentPlaced_) > kDisplacedDistance) {
    mesh->RemoveAgent(agent_);
    current = false;
  }
  if (!current) {
    agent_ = mesh->AddAgent(position, bodyRadius + 0.05f, eyeHeight + 0.2f, chaseSpeed);
    agentMesh_ = mesh;
    agentGeneration_ = mesh->generation();
    agentSent_ = false;
    agentPlaced_ = position;
  }
  // AddAgent may give no agent; the null return then sends MoveTowards to Steer.
  return agent_ >= 0 ? mesh : nullptr;
}

void EnemyAI::LeaveCrowd() {
  NavMesh* mesh = NavMesh::Current();
  // An agent of an earlier mesh or generation is only forgotten, since its index may by now belong
  // to another.
  if (agent_ >= 0 && mesh == agentMesh_ && mesh->generation() == agentGeneration_) mesh->RemoveAgent(agent_);
  agent_ = -1;
  agentMesh_ = nullptr;
}

void EnemyAI::FollowAgent(float dt) {
  // Read and cleared here, so it tells whether this frame's state method asked to walk.
  bool walking = agentWalking_;
  agentWalking_ = false;
  NavMesh* mesh = NavMesh::Current();
  if (agent_ < 0 || mesh != agentMesh_ || mesh->generation() != agentGeneration_) return;
  if (!walking && agentSent_) {
    mesh->StopAgent(agent_);
    agentSent_ = false;
  }
  glm::vec3 position = transform().position();
  glm::vec3 placed = mesh->AgentPosition(agent_);
  glm::vec3 velocity = Flat(mesh->AgentVelocity(agent_));
  // The crowd moves its agents and the body follows. Recording the spot lets Agent tell this
  // movement from a displacement by other code.
  if (FlatLength(placed - position) > 1e-4f || std::abs(placed.y - position.y) > 1e-3f) {
    transform().SetPosition(placed);
    agentPlaced_ = placed;
  }
  // Slower drift, such as a nudge by neighbours, neither turns the body nor counts as walking for
  // animation and footsteps.
  if (FlatLength(velocity) > 0.3f) {
    moved_ = true;
    heading_ = velocity / FlatLength(velocity);
    // Fighting on the move, it keeps its eyes on the player.
    if (state_ != EnemyState::Attack) TurnTowards(placed + heading_, dt);
  }
}

bool EnemyAI::Steer(const glm::vec3& target, float speed, float reach, float dt) {
  glm::vec3 position = transform().position();
  glm::vec3 to = Flat(target - position);
  float distance = FlatLength(to);
  if (distance <= reach) return true;
  glm::vec3 wanted = to / distance;

  // On the two frames between probes it walks on along heading_.
  if ((frame_ + stagger_) % kProbeEvery == 0) {
    glm::vec3 origin = position + glm::vec3(0, kProbeHeight, 0);
    float reachAhead = bodyRadius + 0.8f;
    auto clear = [&](const glm::vec3& direction) {
      engine::RaycastHit hit;
      if (!engine::Physics::Raycast(origin, direction, reachAhead, static_cast<std::uint32_t>(obstacleMask), &hit))
        return true;
      // The one being chased is no obstacle: reaching it is the point.
      return hit.gameObject()->GetComponentInParent<Player>() != nullptr;
    };
    glm::vec3 chosen(0);
    if (clear(wanted)) {
      chosen = wanted;
    } else {
      for (float angle : {40.0f, 80.0f, 120.0f}) {
        // The side that worked last is tried first, so it keeps going round an obstacle one way
        // instead of wavering.
        for (float side : {avoidSide_, -avoidSide_}) {
          glm::vec3 candidate = TurnAboutUp(wanted, angle * side);
          if (clear(candidate)) {
            chosen = candidate;
            avoidSide_ = side;
            break;
          }
        }
        if (FlatLength(chosen) > 0) break;
      }
    }
    // When nothing is clear this stores a zero vector, which the check below reads as boxed in.
    heading_ = chosen;
  }
  if (FlatLength(heading_) < 1e-4f) return false;  // boxed in: wait for the next probe
  TurnTowards(position + heading_, dt);
  // Stops at half the reach short of the goal even in a long frame: 1.1 m away with reach 1, the
  // step is at most 0.6 m.
  float step = std::min(speed * dt, distance - reach * 0.5f);
  transform().SetPosition(position + heading_ * step);
  moved_ = true;
  return false;
}

void EnemyAI::TurnTowards(const glm::vec3& point, float dt) {
  glm::vec3 to = Flat(point - transform().position());
  if (FlatLength(to) < 1e-4f) return;
  float wanted = std::atan2(to.x, to.z) * engine::Mathf::Rad2Deg;
  float yaw = transform().eulerAngles().y;
  float delta = engine::Mathf::DeltaAngle(yaw, wanted);
  // Limits the turn of one frame: with turnSpeed 180 and dt 0.02, to 3.6 degrees either way.
  float turn = engine::Mathf::Clamp(delta, -turnSpeed * dt, turnSpeed * dt);
  // Sets yaw alone and so wipes any tilt, one reason why the flinch lean is kept out of this
  // rotation.
  transform().SetRotation(engine::Transform::Euler({0, yaw + turn, 0}));
}

void EnemyAI::KeepOnGround(float dt) {
  bool falling = verticalSpeed_ != 0;
  // A nonzero verticalSpeed_ marks a fall, which is checked in each frame so the landing is not
  // missed. On the ground, one moving frame in three is enough, and the + 1 puts it on another
  // frame than the probe of Steer.
  if (!falling && (!moved_ || (frame_ + stagger_ + 1) % kProbeEvery != 0)) return;
  glm::vec3 position = transform().position();
  float above = stepHeight + 0.1f;
  engine::RaycastHit hit;
  // The ray starts above the highest step it can climb and reaches 2 m below the feet; with
  // stepHeight 0.4 it starts 0.5 m up and is 2.5 m long.
  bool floor = engine::Physics::Raycast(position + glm::vec3(0, above, 0), glm::vec3(0, -1, 0), above + 2.0f,
                                        static_cast<std::uint32_t>(groundMask), &hit);
  if (floor && position.y - hit.point.y <= 0.05f) {
    position.y = hit.point.y;  // on the floor, or stepping up onto it
    verticalSpeed_ = 0;
  } else {
    verticalSpeed_ -= gravity * dt;
    position.y += verticalSpeed_ * dt;
    // Catches a fall that would pass through the floor within this frame.
    if (floor && position.y <= hit.point.y) {
      position.y = hit.point.y;
      verticalSpeed_ = 0;
    }
  }
  transform().SetPosition(position);
}

// --- Fighting ----------------------------------------------------------------------------------------

void EnemyAI::FireShot(Player& player) {
  glm::vec3 position = transform().position();
  glm::vec3 muzzle = position + glm::vec3(0, eyeHeight - 0.25f, 0) + Flat(transform().forward()) * 0.5f;
  glm::vec3 body = player.aimPoint();
  // Without sight, the height of the aim point above the player's feet is carried over to the last
  // known place.
  glm::vec3 target = seesPlayer_ ? body : lastKnown_ + (body - player.transform().position());
  float distance = glm::distance(muzzle, target);
  // For example, accuracy 0.8 with a loss of 0.01 per metre gives 0.6 at 20 m. A walking player at
  // movingTargetPenalty 0.2 takes off 0.1, and aim half settled at unsettledPenalty 0.2 another
  // 0.1, leaving 0.4.
  float chance = accuracy - accuracyLossPerMetre * distance;
  if (Walker* walker = player.walker()) {
    float pace = FlatLength(walker->velocity());
    if (pace > walker->walkSpeed + 0.5f) chance -= movingTargetPenalty;
    else if (pace > 0.5f) chance -= movingTargetPenalty * 0.5f;
  }
  if (moved_) chance -= movingShooterPenalty;
  if (settleSeconds > 0) chance -= unsettledPenalty * (1 - engine::Mathf::Clamp(aimed_ / settleSeconds, 0.0f, 1.0f));
  chance = engine::Mathf::Clamp(chance, minimumAccuracy, 1.0f);
  firedAgo_ = 0;
  if (animator_ != nullptr) animator_->SetTrigger("Fire");

  glm::vec3 aimAt = target;
  // The flat direction at right angles to the shot. The tiny addition keeps normalize off a zero
  // vector when the target is straight above or below.
  glm::vec3 across = glm::normalize(glm::vec3(target.z - muzzle.z, 0, muzzle.x - target.x) + glm::vec3(1e-6f, 0, 0));
  if (!seesPlayer_) {
    // Fire on a place: spread over it, and what it strikes is whatever lies there.
    aimAt += across * engine::Random::Range(-1.0f, 1.0f) + glm::vec3(0, engine::Random::Range(-0.4f, 0.6f), 0);
  } else if (engine::Random::value() >= chance) {
    // A miss: past the body by a body's width or more, to either side and up or down.
    float side = engine::Random::Range(0.9f, 1.6f) * (engine::Random::value() < 0.5f ? -1.0f : 1.0f);
    aimAt += across * side + glm::vec3(0, engine::Random::Range(-0.4f, 0.6f), 0);
  }
  glm::vec3 direction = glm::normalize(aimAt - muzzle);
  if (audio_ != nullptr && fireSound) audio_->PlayOneShot(fireSound);
  if (engine::GameObject* flash = muzzleFlash.get()) {
    flash->SetActive(true);
    flashFrames_ = 2;
  }
  engine::RaycastHit hit;
  // Every other shot of a burst shows its tracer: the player sees where fire comes from.
  ShotTrace trace{muzzle, muzzle + direction * shotRange, -direction, ShotEnd::Nothing, false, burstLeft_ % 2 == 1};
  // Uses the mask of the sight test, so what blocks its view also stops its shots. Even a
  // well-aimed shot hurts only what the ray meets first.
  if (engine::Physics::Raycast(muzzle, direction, shotRange, static_cast<std::uint32_t>(sightMask), &hit)) {
    trace.to = hit.point;
    trace.normal = hit.normal;
    trace.end = ShotEnd::Surface;
    engine::GameObject& struck = *hit.gameObject();
    if (Player* victim = struck.GetComponentInParent<Player>()) {
      trace.end = ShotEnd::Player;
      victim->Damage(shotDamage, &gameObject(), false);
    } else if (Enemy* other = struck.GetComponentInParent<Enemy>(); other != nullptr && other != enemy_) {
      trace.end = ShotEnd::Body;
      // byPlayer is false, so the enemy struck flinches and is roused but does not take the
      // shooter's place for the player's.
      other->Damage(shotDamage, direction, position, &gameObject(), false, false);
    }
  }
  if (trace.end != ShotEnd::Player) {
    // Past the player or into the cover in front of it: close enough, it pins the player down.
    glm::vec3 way = trace.to - trace.from;
    // The fraction of the path closest to the player, clamped to its ends. On a 20 m path with the
    // player 10 m along and 0.9 m aside, it is 0.5 and the distance compared is 0.9.
    float along = glm::dot(body - trace.from, way) / std::max(glm::dot(way, way), 1e-6f);
    along = engine::Mathf::Clamp(along, 0.0f, 1.0f);
    if (glm::distance(trace.from + way * along, body) < nearMissDistance) player.NearMiss();
  }
  battlefield_->ReportShot(trace);
}

// Gives each solid nearby one spot on its far side from the threat and keeps the cheapest that
// passes all tests. cover_ is written only for such a spot, so it keeps its old value when the
// result is false.
bool EnemyAI::FindCover(const glm::vec3& threat, bool withinReach) {
  glm::vec3 position = transform().position();
  NavMesh* mesh = NavMesh::Current();
  if (mesh != nullptr && !mesh->baked()) mesh = nullptr;
  bool found = false;
  float best = 1e30f;
  engine::Physics::OverlapSphere(position, coverSearchRadius, coverCandidates_, static_cast<std::uint32_t>(coverMask),
                                 engine::QueryTriggerInteraction::Ignore);
  for (engine::Collider* collider : coverCandidates_) {
    engine::GameObject& object = collider->gameObject();
    if (object.GetComponentInParent<Enemy>() != nullptr || object.GetComponentInParent<Player>() != nullptr) continue;
    const engine::Transform& solid = collider->transform();
    glm::vec3 half(0.5f);
    // Other collider shapes are treated as a box of one metre a side.
    if (auto* box = dynamic_cast<engine::BoxCollider*>(collider)) half = glm::abs(box->size * solid.lossyScale()) * 0.5f;
    glm::vec3 centre = solid.TransformPoint(collider->center);
    // Cover must reach up to an enemy's chest, and be a thing to hide behind, not the floor.
    if (centre.y + half.y < position.y + 0.8f || std::max(half.x, half.z) > coverSearchRadius) continue;
    glm::vec3 away = Flat(centre - threat);
    float length = FlatLength(away);
    if (length < 1e-3f) continue;
    away /= length;
    // Just past where the line from the threat through the solid's middle leaves it.
    glm::vec3 local = glm::inverse(solid.rotation()) * away;
    float exit = 1e30f;
    for (int axis : {0, 2})
      if (std::abs(local[axis]) > 1e-4f) exit = std::min(exit, half[axis] / std::abs(local[axis]));
    // Also drops a solid for which neither axis gave a distance. For half sizes 2 and 0.5 and a
    // local direction (0.6, 0, 0.8), the exits are 3.33 and 0.625, and the nearer counts.
    if (exit > coverSearchRadius) continue;
    glm::vec3 spot = centre + away * (exit + bodyRadius + 0.45f);
    spot.y = position.y;
    if (mesh != nullptr) {
      glm::vec3 ground = mesh->NearestWalkable(spot);
      // Walkable ground further off than this might lie outside the shelter of the solid.
      if (FlatLength(ground - spot) > 0.6f) continue;
      spot = ground;
    }
    float fromThreat = FlatLength(spot - threat);
    // For a fight from cover the spot must leave the player in range: with attackRange 30, between
    // 4 and 27 m from the threat.
    if (withinReach && (fromThreat > attackRange * 0.9f || fromThreat < 4)) continue;
    // Near at hand, and not much further from the player than needed to fight.
    float cost = FlatLength(spot - position) + 0.5f * std::max(0.0f, fromThreat - attackRange * 0.7f);
    // With attackRange 30, a spot 5 m away and 25 m from the threat costs 5 + 0.5 * 4 = 7. Dearer
    // spots are dropped before the ray is cast.
    if (cost >= best) continue;
    // Ducked there, the solid stands between its head and the player's.
    glm::vec3 eye = spot + glm::vec3(0, eyeHeight - crouchDrop, 0);
    glm::vec3 toThreat = threat + glm::vec3(0, 1.5f, 0) - eye;
    engine::RaycastHit hit;
    // The ray ends half a metre short of the threat's head, so a solid right at the threat does
    // not pass for cover. A spot with nothing in between is refused.
    if (!engine::Physics::Raycast(eye, glm::normalize(toThreat), glm::length(toThreat) - 0.5f,
                                  static_cast<std::uint32_t>(coverMask), &hit))
      continue;
    best = cost;
    cover_ = spot;
    found = true;
  }
  return found;
}

const char* EnemyAI::pose() const {
  // The order is the priority: a hit shows over a reload, a reload over a shot, and those over
  // crouching and walking.
  if (state_ == EnemyState::Dead) return "Death";
  if (hurtAgo_ < 0.3f) return "Hit";
  if (reloadLeft_ > 0) return "Reload";
  if (firedAgo_ < 0.15f) return "Fire";
  if (crouched_) return "Crouch";
  if (moved_) return agentSpeed_ > patrolSpeed + 0.5f && state_ != EnemyState::Patrol ? "Run" : "Walk";
  if (state_ == EnemyState::Attack && seesPlayer_) return "Aim";
  return "Idle";
}

void EnemyAI::Animate(float speed) {
  if (animator_ == nullptr) return;
  animator_->SetFloat("Speed", speed);
  animator_->SetBool("Shooting", state_ == EnemyState::Attack);
  animator_->SetBool("Crouch", crouched_);
  animator_->SetBool("Aim", state_ == EnemyState::Attack && seesPlayer_);
  animator_->SetBool("Reload", reloadLeft_ > 0);
  // The pose as a state too, for an animator that has states of these names; the death
  // pose is the Enemy's to play.
  const char* now = pose();
  // Comparing pointers is enough, as pose() returns the same literal for the same case. Play is
  // thus called on a change of pose and not in each frame.
  if (now == lastPose_ || state_ == EnemyState::Dead) return;
  lastPose_ = now;
  for (const engine::AnimatorState& state : animator_->states)
    if (state.name == now) {
      animator_->Play(now);
      break;
    }
}

}  // namespace kit
