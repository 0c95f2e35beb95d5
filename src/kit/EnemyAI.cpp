#include "kit/EnemyAI.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kit/Battlefield.h"
#include "kit/Enemy.h"
#include "kit/NavigationGrid.h"
#include "kit/Player.h"
#include "kit/Sight.h"
#include "kit/Walker.h"

namespace kit {

SP_REGISTER_COMPONENT(EnemyAI) {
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
  type.Field("forgetSeconds", &EnemyAI::forgetSeconds);
  type.Field("reactionSeconds", &EnemyAI::reactionSeconds);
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
  type.Field("fireSound", &EnemyAI::fireSound);
  type.Field("coverChance", &EnemyAI::coverChance);
  type.Field("coverSearchRadius", &EnemyAI::coverSearchRadius);
  type.Field("coverSeconds", &EnemyAI::coverSeconds);
  type.Field("coverCooldown", &EnemyAI::coverCooldown);
  type.Field("coverMask", &EnemyAI::coverMask);
  type.Field("bodyRadius", &EnemyAI::bodyRadius);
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
// A run to cover that takes longer than this is given up.
constexpr float kCoverRunSeconds = 6;
// A path is planned again when its goal moved this far, or after this long (in case the
// walker was put off it by other code), and a corner counts as reached this close.
constexpr float kReplanDistance = 1;
constexpr float kReplanSeconds = 1;
constexpr float kCornerReach = 0.3f;
// A path planned for a goal this far from the one now wanted leads elsewhere.
constexpr float kPathStraysDistance = 4;
unsigned nextStagger = 0;

glm::vec3 Flat(glm::vec3 v) {
  v.y = 0;
  return v;
}

float FlatLength(const glm::vec3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

glm::vec3 TurnAboutUp(const glm::vec3& v, float degrees) {
  float c = std::cos(degrees * engine::Mathf::Deg2Rad), s = std::sin(degrees * engine::Mathf::Deg2Rad);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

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
  path_.reserve(32);
  heading_ = Flat(transform().forward());
  if (FlatLength(heading_) < 1e-4f) heading_ = {0, 0, 1};
  heading_ = glm::normalize(heading_);
  lastKnown_ = transform().position();
  EnterState(startState == EnemyState::Patrol && !waypoints.empty() ? EnemyState::Patrol : EnemyState::Idle);
}

void EnemyAI::OnEnable() { battlefield_->Join(*this); }

void EnemyAI::OnDisable() {
  if (auto* battlefield = engine::Runtime::Current().FindSystem<Battlefield>()) battlefield->Leave(*this);
}

void EnemyAI::EnterState(EnemyState state) {
  state_ = state;
  stateTime_ = 0;
  if (state == EnemyState::Attack) {
    burstLeft_ = 0;
    burstPauseLeft_ = 0;
  }
  if (state == EnemyState::TakeCover) pauseLeft_ = -1;
}

// --- Events -------------------------------------------------------------------------------------

void EnemyAI::HearShot(const glm::vec3& position) {
  if (state_ == EnemyState::Dead || !isActiveAndEnabled()) return;
  glm::vec3 to = position - transform().position();
  if (glm::dot(to, to) > hearingRange * hearingRange) return;
  if (Unalerted(state_)) {
    lastKnown_ = position;
    sinceSeen_ = 0;
    if (state_ != EnemyState::Alert) EnterState(EnemyState::Alert);
  } else if (!seesPlayer_) {
    lastKnown_ = position;
  }
}

void EnemyAI::Hurt(const glm::vec3& attackerPosition, bool byPlayer) {
  if (state_ == EnemyState::Dead) return;
  if (byPlayer) {
    lastKnown_ = attackerPosition;
    sinceSeen_ = 0;
  }
  if (Unalerted(state_)) {
    EnterState(EnemyState::Chase);
    reactionLeft_ = reactionSeconds;
  }
  float now = engine::Time::time();
  if ((state_ == EnemyState::Chase || state_ == EnemyState::Attack) && now >= coverReadyAt_ && coverChance > 0 &&
      engine::Random::value() < coverChance && FindCover(attackerPosition)) {
    coverReadyAt_ = now + coverCooldown;
    EnterState(EnemyState::TakeCover);
  }
}

void EnemyAI::Kill() {
  EnterState(EnemyState::Dead);
  seesPlayer_ = false;
  Animate(0);
}

// --- The frame ----------------------------------------------------------------------------------

void EnemyAI::Update() {
  if (state_ == EnemyState::Dead) return;
  float dt = engine::Time::deltaTime();
  if (dt <= 0) return;
  ++frame_;
  stateTime_ += dt;
  moved_ = false;

  Player* player = battlefield_->player();
  if (player != nullptr && player->dead()) player = nullptr;
  seesPlayer_ = player != nullptr && Look(*player);
  if (seesPlayer_) {
    lastKnown_ = player->transform().position();
    sinceSeen_ = 0;
    if (Unalerted(state_)) {
      EnterState(EnemyState::Chase);
      reactionLeft_ = reactionSeconds;
    }
  } else {
    sinceSeen_ += dt;
  }

  float speed = 0;
  switch (state_) {
    case EnemyState::Idle: break;
    case EnemyState::Patrol: Patrol(dt); speed = patrolSpeed; break;
    case EnemyState::Alert: Alerted(dt); break;
    case EnemyState::Chase: Chase(player, dt); speed = chaseSpeed; break;
    case EnemyState::Attack:
      if (player != nullptr) Attack(*player, dt);
      else EnterState(EnemyState::Chase);
      speed = patrolSpeed;
      break;
    case EnemyState::TakeCover: TakeCover(dt); speed = chaseSpeed; break;
    case EnemyState::Dead: return;
  }
  KeepOnGround(dt);
  Animate(moved_ ? speed : 0);
}

bool EnemyAI::Look(const Player& player) {
  glm::vec3 eye = transform().position() + glm::vec3(0, eyeHeight, 0);
  glm::vec3 target = player.aimPoint();
  // Once alerted it looks all round.
  Sight sight{sightRange, Unalerted(state_) ? viewAngle : 360.0f};
  if (!sight.MaySee(eye, transform().forward(), target)) return false;
  return Sight::InLine(eye, target, static_cast<std::uint32_t>(sightMask), player);
}

void EnemyAI::Patrol(float dt) {
  if (waypoints.empty()) return;
  waypoint_ %= static_cast<int>(waypoints.size());
  engine::Transform* target = waypoints[static_cast<size_t>(waypoint_)].get();
  if (target == nullptr || pauseLeft_ > 0) {
    pauseLeft_ -= dt;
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
  if (stateTime_ >= kAlertSeconds) EnterState(EnemyState::Chase);
}

void EnemyAI::Chase(const Player* player, float dt) {
  if (seesPlayer_ && player != nullptr &&
      FlatLength(player->transform().position() - transform().position()) <= attackRange) {
    EnterState(EnemyState::Attack);
    return;
  }
  if (sinceSeen_ > forgetSeconds) {
    EnterState(startState == EnemyState::Patrol && !waypoints.empty() ? EnemyState::Patrol : EnemyState::Idle);
    return;
  }
  if (MoveTowards(lastKnown_, chaseSpeed, 1.0f, dt)) {
    // Where the player was: look about.
    transform().Rotate(glm::vec3(0, 1, 0), 90 * dt, engine::Space::World);
  }
}

void EnemyAI::Attack(Player& player, float dt) {
  glm::vec3 target = player.transform().position();
  float distance = FlatLength(target - transform().position());
  if (!seesPlayer_ || distance > attackRange * 1.1f) {
    EnterState(EnemyState::Chase);
    return;
  }
  TurnTowards(target, dt);
  if (distance <= meleeRange) {
    meleeLeft_ -= dt;
    if (meleeLeft_ <= 0) {
      meleeLeft_ = meleeInterval;
      player.Damage(meleeDamage, &gameObject(), true);
    }
    return;
  }
  meleeLeft_ = std::min(meleeLeft_, meleeInterval * 0.5f);
  if (distance > keepDistance) MoveTowards(target, patrolSpeed, keepDistance, dt);
  if (burstShots <= 0) return;
  if (reactionLeft_ > 0) {
    reactionLeft_ -= dt;
    return;
  }
  if (burstLeft_ <= 0) {
    burstPauseLeft_ -= dt;
    if (burstPauseLeft_ > 0) return;
    burstLeft_ = burstShots;
    shotLeft_ = 0;
  }
  shotLeft_ -= dt;
  if (shotLeft_ > 0) return;
  FireShot(player);
  shotLeft_ = burstShotInterval;
  if (--burstLeft_ <= 0) burstPauseLeft_ = burstPause;
}

void EnemyAI::TakeCover(float dt) {
  if (pauseLeft_ < 0) {
    if (MoveTowards(cover_, chaseSpeed, 0.4f, dt)) pauseLeft_ = coverSeconds;
    else if (stateTime_ > kCoverRunSeconds) EnterState(EnemyState::Chase);
    return;
  }
  TurnTowards(lastKnown_, dt);
  pauseLeft_ -= dt;
  if (pauseLeft_ <= 0) EnterState(seesPlayer_ ? EnemyState::Attack : EnemyState::Chase);
}

// --- Moving ----------------------------------------------------------------------------------------

bool EnemyAI::MoveTowards(const glm::vec3& target, float speed, float reach, float dt) {
  glm::vec3 position = transform().position();
  float distance = FlatLength(target - position);
  if (distance <= reach) return true;
  NavigationGrid* grid = NavigationGrid::Current();
  if (grid == nullptr || !grid->baked()) return Steer(target, speed, reach, dt);

  pathAge_ += dt;
  bool stale = !pathPlanned_ || pathAge_ >= kReplanSeconds || FlatLength(target - pathTarget_) > kReplanDistance;
  if (stale && Plan(*grid, position, target)) {
    pathAge_ = 0;
    pathTarget_ = target;
  }
  // No way found (feel for one), or none planned yet for a goal far from the last one.
  if (!pathPlanned_ || path_.empty() || FlatLength(target - pathTarget_) > kPathStraysDistance)
    return Steer(target, speed, reach, dt);

  // Corners passed by are done with; the last one is the goal, or as near to it as the
  // ground goes.
  while (pathNext_ + 1 < path_.size() && FlatLength(path_[pathNext_] - position) < kCornerReach) ++pathNext_;
  glm::vec3 corner = path_[pathNext_];
  glm::vec3 to = Flat(corner - position);
  float toCorner = FlatLength(to);
  bool last = pathNext_ + 1 == path_.size();
  if (last && toCorner < kCornerReach) return true;
  heading_ = to / toCorner;
  TurnTowards(position + heading_, dt);
  float step = std::min(speed * dt, last ? std::min(toCorner, distance - reach * 0.5f) : toCorner);
  transform().SetPosition(position + heading_ * step);
  moved_ = true;
  return false;
}

bool EnemyAI::Plan(NavigationGrid& grid, const glm::vec3& position, const glm::vec3& target) {
  // In a straight line of walk no search is needed; searches are rationed among all
  // the grid's walkers, so a crowd re-planning at once spreads over a few frames.
  if (grid.HasLineOfWalk(position, target)) {
    path_.assign(1, target);
  } else if (grid.ClaimSearch()) {
    if (!grid.FindPath(position, target, path_)) path_.clear();
  } else {
    return false;
  }
  pathPlanned_ = true;
  pathNext_ = 0;
  return true;
}

bool EnemyAI::Steer(const glm::vec3& target, float speed, float reach, float dt) {
  glm::vec3 position = transform().position();
  glm::vec3 to = Flat(target - position);
  float distance = FlatLength(to);
  if (distance <= reach) return true;
  glm::vec3 wanted = to / distance;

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
    heading_ = chosen;
  }
  if (FlatLength(heading_) < 1e-4f) return false;  // boxed in: wait for the next probe
  TurnTowards(position + heading_, dt);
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
  float turn = engine::Mathf::Clamp(delta, -turnSpeed * dt, turnSpeed * dt);
  transform().SetRotation(engine::Transform::Euler({0, yaw + turn, 0}));
}

void EnemyAI::KeepOnGround(float dt) {
  bool falling = verticalSpeed_ != 0;
  if (!falling && (!moved_ || (frame_ + stagger_ + 1) % kProbeEvery != 0)) return;
  glm::vec3 position = transform().position();
  float above = stepHeight + 0.1f;
  engine::RaycastHit hit;
  bool floor = engine::Physics::Raycast(position + glm::vec3(0, above, 0), glm::vec3(0, -1, 0), above + 2.0f,
                                        static_cast<std::uint32_t>(groundMask), &hit);
  if (floor && position.y - hit.point.y <= 0.05f) {
    position.y = hit.point.y;  // on the floor, or stepping up onto it
    verticalSpeed_ = 0;
  } else {
    verticalSpeed_ -= gravity * dt;
    position.y += verticalSpeed_ * dt;
    if (floor && position.y <= hit.point.y) {
      position.y = hit.point.y;
      verticalSpeed_ = 0;
    }
  }
  transform().SetPosition(position);
}

// --- Fighting ----------------------------------------------------------------------------------------

void EnemyAI::FireShot(const Player& player) {
  glm::vec3 position = transform().position();
  glm::vec3 muzzle = position + glm::vec3(0, eyeHeight - 0.25f, 0) + Flat(transform().forward()) * 0.5f;
  glm::vec3 target = player.aimPoint();
  float distance = glm::distance(muzzle, target);
  float chance = accuracy - accuracyLossPerMetre * distance;
  if (Walker* walker = player.walker()) {
    float pace = FlatLength(walker->velocity());
    if (pace > walker->walkSpeed + 0.5f) chance -= movingTargetPenalty;
    else if (pace > 0.5f) chance -= movingTargetPenalty * 0.5f;
  }
  if (moved_) chance -= movingShooterPenalty;
  chance = engine::Mathf::Clamp(chance, minimumAccuracy, 1.0f);

  glm::vec3 aimAt = target;
  if (engine::Random::value() >= chance) {
    // A miss: past the body by a body's width or more, to either side and up or down.
    glm::vec3 across = glm::normalize(glm::vec3(target.z - muzzle.z, 0, muzzle.x - target.x) + glm::vec3(1e-6f, 0, 0));
    float side = engine::Random::Range(0.9f, 1.6f) * (engine::Random::value() < 0.5f ? -1.0f : 1.0f);
    aimAt += across * side + glm::vec3(0, engine::Random::Range(-0.4f, 0.6f), 0);
  }
  glm::vec3 direction = glm::normalize(aimAt - muzzle);
  if (audio_ != nullptr && fireSound) audio_->PlayOneShot(fireSound);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(muzzle, direction, shotRange, static_cast<std::uint32_t>(sightMask), &hit)) return;
  engine::GameObject& struck = *hit.gameObject();
  if (Player* victim = struck.GetComponentInParent<Player>()) {
    victim->Damage(shotDamage, &gameObject(), false);
  } else if (Enemy* other = struck.GetComponentInParent<Enemy>(); other != nullptr && other != enemy_) {
    other->Damage(shotDamage, direction, position, &gameObject(), false, false);
  }
}

bool EnemyAI::FindCover(const glm::vec3& threat) {
  glm::vec3 position = transform().position();
  bool found = false;
  float best = coverSearchRadius;
  engine::Physics::OverlapSphere(position, coverSearchRadius, coverCandidates_, static_cast<std::uint32_t>(coverMask),
                                 engine::QueryTriggerInteraction::Ignore);
  for (engine::Collider* collider : coverCandidates_) {
    engine::GameObject& object = collider->gameObject();
    if (object.GetComponentInParent<Enemy>() != nullptr || object.GetComponentInParent<Player>() != nullptr) continue;
    glm::vec3 half(0.5f);
    if (auto* box = dynamic_cast<engine::BoxCollider*>(collider)) half = box->size * collider->transform().lossyScale() * 0.5f;
    glm::vec3 centre = collider->transform().TransformPoint(collider->center);
    // Cover must reach up to an enemy's chest, and be a thing to hide behind, not the floor.
    if (centre.y + half.y < position.y + 0.8f || std::max(half.x, half.z) > coverSearchRadius) continue;
    glm::vec3 away = Flat(centre - threat);
    float length = FlatLength(away);
    if (length < 1e-3f) continue;
    glm::vec3 spot = centre + away / length * (std::max(half.x, half.z) + bodyRadius + 0.4f);
    spot.y = position.y;
    float distance = FlatLength(spot - position);
    if (distance < best) {
      best = distance;
      cover_ = spot;
      found = true;
    }
  }
  return found;
}

void EnemyAI::Animate(float speed) {
  if (animator_ == nullptr) return;
  animator_->SetFloat("Speed", speed);
  animator_->SetBool("Shooting", state_ == EnemyState::Attack);
}

}  // namespace kit
