/*
 * Runs one held weapon, firearm or melee, from the controls passed to Step. Step counts down the
 * timers first and then decides on a swing, a reload or a shot, so a timer that runs out takes
 * effect in the same step. Shots and swings both cast rays from the aim transform and hand what
 * they strike to ApplyHit, which deals the damage and reports hits on living enemies. Draw and
 * Holster set or clear the timers that Step works from.
 */
#include "kit/Weapon.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "kit/Battlefield.h"
#include "kit/BodyPart.h"
#include "kit/Enemy.h"
#include "kit/Hooks.h"

namespace kit {

SP_REGISTER_COMPONENT(Weapon) {
  type.Field("displayName", &Weapon::displayName);
  type.Field("emptyHands", &Weapon::emptyHands);
  type.Field("meleeSwingDelay", &Weapon::meleeSwingDelay);
  type.Field("carried", &Weapon::carried);
  type.Field("magazineSize", &Weapon::magazineSize);
  type.Field("roundsInMagazine", &Weapon::roundsInMagazine);
  type.Field("spareRounds", &Weapon::spareRounds);
  type.Field("maximumSpareRounds", &Weapon::maximumSpareRounds);
  type.Field("reloadTime", &Weapon::reloadTime);
  type.Field("fireRate", &Weapon::fireRate);
  type.Field("damage", &Weapon::damage);
  type.Field("range", &Weapon::range);
  type.Field("spread", &Weapon::spread);
  type.Field("aimSpread", &Weapon::aimSpread);
  type.Field("pellets", &Weapon::pellets);
  type.Field("hitForce", &Weapon::hitForce);
  type.Field("recoil", &Weapon::recoil);
  type.Field("recoilSideways", &Weapon::recoilSideways);
  type.Field("spreadPerShot", &Weapon::spreadPerShot);
  type.Field("maximumBloom", &Weapon::maximumBloom);
  type.Field("bloomRecovery", &Weapon::bloomRecovery);
  type.Field("moveSpreadScale", &Weapon::moveSpreadScale);
  type.Field("suppressedSpreadScale", &Weapon::suppressedSpreadScale);
  type.Field("aimSeconds", &Weapon::aimSeconds);
  type.Field("scoped", &Weapon::scoped);
  type.Field("tracerEvery", &Weapon::tracerEvery);
  type.Field("zoomFieldOfView", &Weapon::zoomFieldOfView);
  type.Field("shotMask", &Weapon::shotMask);
  type.Field("fireSound", &Weapon::fireSound);
  type.Field("reloadSound", &Weapon::reloadSound);
  type.Field("emptySound", &Weapon::emptySound);
  type.Field("drawSound", &Weapon::drawSound);
  type.Field("hitSound", &Weapon::hitSound);
  type.Field("audioSource", &Weapon::audioSource);
  type.Field("sight", &Weapon::sight);
  type.Field("muzzle", &Weapon::muzzle);
  type.Field("muzzleFlash", &Weapon::muzzleFlash);
  type.Field("shooting", &Weapon::shooting);
  type.Field("reloading", &Weapon::reloading);
  type.Method("Refill", &Weapon::Refill);
  // The player's weapon set steps the wielded weapon after the player's auto fire.
  type.NoFrameSteps();
}

// A paused game returns before anything changes. Otherwise shooting and kick_ are cleared first,
// so they describe this step alone and must be read before the next one.
void Weapon::Step(const WeaponControls& controls, const engine::Transform& aim, engine::GameObject& attacker) {
  float dt = engine::Time::deltaTime();
  if (engine::Time::timeScale() <= 0 || dt <= 0) return;
  shooting = false;
  kick_ = glm::vec2(0);
  // Fire sets the count to 2 after this check, so the flash shows for the firing step and the
  // next, and goes off at the start of the one after. It comes before the emptyHands return so
  // that a lit flash still goes out.
  if (flashFrames_ > 0 && --flashFrames_ == 0) {
    if (engine::GameObject* flash = muzzleFlash.get()) flash->SetActive(false);
  }
  if (emptyHands) return;
  // Stopping at -dt lets at most one frame of lateness count towards the next shot. With 0.1 s
  // between shots and 0.03 s frames, 0.1 falls to -0.02, the gun fires and the wait becomes 0.08,
  // so the next shot comes after three frames instead of four. Without the floor, a long rest
  // would be saved up as a rapid volley.
  cooldown_ = std::max(cooldown_ - dt, -dt);
  drawLeft_ = std::max(drawLeft_ - dt, 0.0f);
  sinceShot_ += dt;
  // The bloom fades from a moment after each shot, so paced shots keep their cone and only
  // a gun fired faster than that grows it; the burst (and its kick pattern) ends when the
  // trigger rests a little longer than a shot's interval.
  if (sinceShot_ > kBloomHoldSeconds) bloom_ = std::max(bloom_ - bloomRecovery * dt, 0.0f);
  // At 10 shots per second and a 0.02 s frame, the burst ends after 0.17 s without a shot. The
  // floor of 0.1 on fireRate avoids a division by zero.
  if (sinceShot_ > 1.5f / std::max(fireRate, 0.1f) + dt) burst_ = 0;
  bool canFire = !controls.lowered && drawLeft_ <= 0 && cooldown_ <= 0;
  float interval = 1.0f / std::max(fireRate, 0.1f);

  if (isMelee()) {
    // A negative swingLeft_ means no swing is under way. Once begun, a swing lands when the count
    // drops below zero, even if the trigger was released or the weapon lowered meanwhile; with no
    // delay it lands on the next step.
    if (swingLeft_ >= 0) {
      swingLeft_ -= dt;
      if (swingLeft_ < 0) Swing(aim, attacker);
    } else if (controls.fireHeld && canFire) {
      swingLeft_ = meleeSwingDelay;
      cooldown_ = std::max(interval, meleeSwingDelay);
      shooting = true;
      Play(fireSound);
    }
    return;
  }

  if (reloading) {
    reloadLeft_ -= dt;
    if (reloadLeft_ <= 0) FinishReload();
  } else if (controls.reloadPressed) {
    StartReload();
  }
  if (!controls.fireHeld) clicked_ = false;
  // Both are taken before Fire, so the bloom added by a shot in this step shows up in
  // currentSpread_ only on the next one.
  currentSpread_ = Spread(controls, bloom_);
  restingSpread_ = Spread(controls, 0);
  // canFire leaves reloading out, so a reload that finished above allows a shot in this same step.
  // An empty magazine tries to reload first, and clicks once per trigger press only when that is
  // refused.
  if (!reloading && controls.fireHeld && canFire) {
    if (roundsInMagazine > 0) {
      Fire(controls, aim, attacker);
      // Keeps the cadence steady at any frame rate: leftover time counts towards the next shot.
      cooldown_ += interval;
    } else if (!StartReload() && !clicked_) {
      Play(emptySound);
      clicked_ = true;
    }
  }
  Hooks::WeaponStep(roundsInMagazine, spareRounds);
}

// The caller must have checked that a round is left. One round is spent however many pellets fly,
// and each pellet deals full damage. Rays start at the aim point, while the reported trace starts
// at the muzzle if there is one.
void Weapon::Fire(const WeaponControls& controls, const engine::Transform& aim, engine::GameObject& attacker) {
  --roundsInMagazine;
  shooting = true;
  Play(fireSound);
  glm::vec3 origin = aim.position();
  // Read before bloom_ grows, so a shot widens only the ones after it.
  float cone = Spread(controls, bloom_);
  // The view's kick: up, growing a little through a burst, and sideways along a drift of
  // the gun's own (right, then back left) that a player learns to pull against.
  ++burst_;
  sinceShot_ = 0;
  float through = static_cast<float>(std::min(burst_, 8));
  // The upward kick is 1.06 times recoil on the first shot and levels off at 1.48 from the eighth.
  // The sine is positive for shots 1 to 4, negative for 5 to 8, and positive again at 9.
  kick_ = {recoilSideways * std::sin(0.7f * static_cast<float>(burst_)), recoil * (1 + 0.06f * through)};
  bloom_ = std::min(bloom_ + spreadPerShot, maximumBloom);
  Flash();
  ++shotsFired_;
  Battlefield& battlefield = Battlefield::Of();
  glm::vec3 from = muzzle ? muzzle->position() : origin;
  for (int pellet = 0; pellet < std::max(pellets, 1); ++pellet) {
    glm::vec3 direction = Scatter(aim, cone);
    engine::RaycastHit hit;
    ShotTrace trace{from, origin + direction * range, -direction, ShotEnd::Nothing, true};
    // shotsFired_ already includes this shot, hence the minus one: with tracerEvery 3, shots 1, 4
    // and 7 get a tracer, on their first pellet only. Zero turns tracers off.
    trace.tracer = tracerEvery > 0 && pellet == 0 && (shotsFired_ - 1) % static_cast<unsigned>(tracerEvery) == 0;
    if (engine::Physics::Raycast(origin, direction, range, static_cast<std::uint32_t>(shotMask), &hit)) {
      trace.to = hit.point;
      trace.normal = hit.normal;
      trace.end = ApplyHit(hit, direction, attacker);
    }
    battlefield.ReportShot(trace);
  }
  battlefield.ReportPlayerShot(origin);
}

// Gives the cone's half angle in degrees. Stance, movement and suppression multiply the base,
// while bloom is added on top: spread 2, moveSpreadScale 0.5 and pace 1 while crouched give 2 *
// 1.5 * 0.7 = 2.1 plus bloom. Aiming halves the movement and bloom shares.
float Weapon::Spread(const WeaponControls& controls, float bloom) const {
  float base = controls.aiming ? aimSpread : spread;
  float moving = 1 + moveSpreadScale * std::clamp(controls.pace, 0.0f, 2.0f) * (controls.aiming ? 0.5f : 1.0f);
  float crouched = controls.crouched ? 0.7f : 1.0f;
  float pinned = 1 + suppressedSpreadScale * std::clamp(controls.suppression, 0.0f, 1.0f);
  return base * moving * crouched * pinned + bloom * (controls.aiming ? 0.5f : 1.0f);
}

void Weapon::Flash() {
  engine::GameObject* flash = muzzleFlash.get();
  if (flash == nullptr) return;
  flash->SetActive(true);
  // A new turn of the star each shot, without the game's random numbers.
  flash->transform().SetLocalEulerAngles({0, 0, static_cast<float>((shotsFired_ * 137) % 360)});
  flashFrames_ = 2;
}

float Weapon::reloadProgress() const {
  return reloading && reloadTime > 0 ? std::clamp(1 - reloadLeft_ / reloadTime, 0.0f, 1.0f) : 0.0f;
}

float Weapon::drawProgress() const {
  return drawLeft_ > 0 && drawLength_ > 0 ? std::clamp(1 - drawLeft_ / drawLength_, 0.0f, 1.0f) : 0.0f;
}

float Weapon::swingProgress() const {
  return swingLeft_ >= 0 && meleeSwingDelay > 0 ? std::clamp(1 - swingLeft_ / meleeSwingDelay, 0.0f, 1.0f) : 0.0f;
}

// Uses the aim of the step in which the blow lands, not the one that began it, and a single ray
// without scatter.
void Weapon::Swing(const engine::Transform& aim, engine::GameObject& attacker) {
  engine::RaycastHit hit;
  glm::vec3 direction = aim.forward();
  if (engine::Physics::Raycast(aim.position(), direction, range, static_cast<std::uint32_t>(shotMask), &hit)) {
    ApplyHit(hit, direction, attacker);
    Play(hitSound);
  }
}

// Tries the most specific target first: a body part, then an enemy higher up the hierarchy, then a
// loose rigid body. Only the first route can report a head hit.
ShotEnd Weapon::ApplyHit(const engine::RaycastHit& hit, const glm::vec3& direction, engine::GameObject& attacker) {
  engine::GameObject* object = hit.gameObject();
  if (object == nullptr) return ShotEnd::Surface;
  glm::vec3 from = attacker.transform().position();
  if (BodyPart* part = object->GetComponent<BodyPart>()) {
    Enemy* owner = part->enemy.get();
    // Must be read before the damage is dealt: comparing it with hitPoints afterwards tells a kill
    // from a hit on someone already dead, which is not reported.
    bool alive = owner != nullptr && owner->hitPoints > 0;
    part->Hit(damage, direction, from, &attacker, true, false);
    if (alive) Hooks::PlayerHitEnemy(*owner, part->isHead(), owner->hitPoints <= 0);
    return part->isHead() ? ShotEnd::Head : ShotEnd::Body;
  }
  if (Enemy* enemy = object->GetComponentInParent<Enemy>()) {
    bool alive = enemy->hitPoints > 0;
    enemy->Damage(damage, direction, from, &attacker, true, false, hit.rigidbody(), hitForce);
    if (alive) Hooks::PlayerHitEnemy(*enemy, false, enemy->hitPoints <= 0);
    return ShotEnd::Body;
  }
  if (engine::Rigidbody* body = hit.rigidbody(); body != nullptr && !body->isKinematic)
    body->AddForce(direction * hitForce, engine::ForceMode::Impulse);
  return ShotEnd::Surface;
}

glm::vec3 Weapon::Scatter(const engine::Transform& aim, float halfAngleDegrees) const {
  glm::vec3 forward = aim.forward();
  // A zero cone draws no random numbers.
  if (halfAngleDegrees <= 0) return forward;
  // Uniform over the cone's disc: the square root keeps shots from bunching in the middle.
  float angle = halfAngleDegrees * std::sqrt(engine::Random::value()) * engine::Mathf::Deg2Rad;
  float around = engine::Random::Range(0.0f, 2 * engine::Mathf::PI);
  // The offset is a unit vector across the aim, so scaling it by the tangent tilts the shot by
  // exactly angle. With a 2 degree cone, a random value of 0.25 gives a tilt of 1 degree.
  glm::vec3 offset = aim.right() * std::cos(around) + aim.up() * std::sin(around);
  return glm::normalize(forward + offset * std::tan(angle));
}

// True means a reload began, or already finished when reloadTime is zero; false means nothing
// changed, which Step uses to choose the empty click.
bool Weapon::StartReload() {
  if (!isFirearm() || reloading || roundsInMagazine >= magazineSize || spareRounds <= 0) return false;
  reloading = true;
  reloadLeft_ = reloadTime;
  Play(reloadSound);
  if (reloadLeft_ <= 0) FinishReload();
  return true;
}

void Weapon::FinishReload() {
  // Rounds still in the magazine are kept: size 12 with 5 loaded and 4 spare moves min(7, 4) = 4,
  // leaving 9 and 0.
  int moved = std::min(magazineSize - roundsInMagazine, spareRounds);
  if (moved > 0) {
    roundsInMagazine += moved;
    spareRounds -= moved;
  }
  reloading = false;
  reloadLeft_ = 0;
}

int Weapon::AddSpareRounds(int rounds) {
  // Returns what fitted, so the caller can keep the rest: 80 spare of at most 90, offered 30,
  // takes 10. A negative offer, or a stock already over the limit, takes none.
  int taken = std::clamp(maximumSpareRounds - spareRounds, 0, std::max(rounds, 0));
  spareRounds += taken;
  return taken;
}

// Never lowers a stock above the maximum, and leaves the magazine alone.
void Weapon::Refill() { spareRounds = std::max(spareRounds, maximumSpareRounds); }

// An unfinished reload is lost without costing rounds, since they move only in FinishReload.
// Clearing flashFrames_ ends the countdown in Step, so the flash has to be switched off here.
void Weapon::Holster() {
  reloading = false;
  reloadLeft_ = 0;
  swingLeft_ = -1;
  shooting = false;
  burst_ = 0;
  kick_ = glm::vec2(0);
  flashFrames_ = 0;
  if (engine::GameObject* flash = muzzleFlash.get()) flash->SetActive(false);
}

void Weapon::Draw(float seconds) {
  // drawLength_ keeps the full time so that drawProgress can tell how much has passed; drawLeft_
  // blocks firing until it reaches zero.
  drawLeft_ = drawLength_ = std::max(seconds, 0.0f);
  cooldown_ = 0;
  if (seconds > 0) Play(drawSound);
}

void Weapon::Play(const engine::AudioClip& clip) {
  if (!clip) return;
  // The source found is kept for later sounds; while none is found, each call searches again.
  if (!audioSource) audioSource = gameObject().GetComponentInParent<engine::AudioSource>();
  if (engine::AudioSource* source = audioSource.get()) source->PlayOneShot(clip);
}

}  // namespace kit
