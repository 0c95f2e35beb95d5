/*
 * Keeps a player's health, recoil, suppression, aim and view, and ties them to the input, walker,
 * weapon set, reticle and camera. Each Update samples input, works out pace and aim, steps the
 * weapons, then moves the camera and last sounds the footsteps, because each stage reads what the
 * earlier ones left. Shots, hits and near misses add to a shared recoil that the camera shows and
 * wears down. Damage and Die both end in DeathStep, whose dead_ flag then holds aiming, the
 * reticle and step sounds off.
 */
#include "kit/Player.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "kit/Battlefield.h"
#include "kit/Hooks.h"
#include "kit/PlayerInput.h"
#include "kit/PlayerSettings.h"
#include "kit/Reticle.h"
#include "kit/ScreenFade.h"
#include "kit/Walker.h"
#include "kit/WeaponSet.h"

namespace kit {

SP_REGISTER_COMPONENT(Player) {
  type.Field("hitPoints", &Player::hitPoints);
  type.Field("maximumHitPoints", &Player::maximumHitPoints);
  type.Field("invulnerable", &Player::invulnerable);
  type.Field("meleeDamageScale", &Player::meleeDamageScale);
  type.Field("suppressionPerMiss", &Player::suppressionPerMiss);
  type.Field("suppressionRecovery", &Player::suppressionRecovery);
  type.Field("weapons", &Player::weapons);
  type.Field("cameraRig", &Player::cameraRig);
  type.Field("camera", &Player::camera);
  type.Field("reticle", &Player::reticle);
  type.Field("fadeTemplate", &Player::fadeTemplate);
  type.Field("deathSound", &Player::deathSound);
  type.Field("hurtSound", &Player::hurtSound);
  type.Field("footstepSound", &Player::footstepSound);
  type.Field("jumpSound", &Player::jumpSound);
  type.Field("landSound", &Player::landSound);
  type.Field("aimSound", &Player::aimSound);
  type.Field("audioSource", &Player::audioSource);
  type.Field("headBobAmount", &Player::headBobAmount);
  type.Field("headBobFrequency", &Player::headBobFrequency);
  type.Field("recoilRecovery", &Player::recoilRecovery);
  type.Field("maximumRecoil", &Player::maximumRecoil);
  type.Field("maximumSidewaysRecoil", &Player::maximumSidewaysRecoil);
  type.Field("zoomSpeed", &Player::zoomSpeed);
  type.Field("focus", &Player::focus);
  type.Field("zoomed", &Player::zoomed);
  type.Method("Die", &Player::Die);
  type.SinglePerObject();
}

// Only references left unset are looked up here. The camera is found before the rig, since without
// a rig the camera's own transform serves, and its field of view is stored before zooming changes
// it. Update and DeathStep use input_ unchecked, which is why a missing PlayerInput is added.
void Player::Awake() {
  input_ = GetComponent<PlayerInput>();
  if (input_ == nullptr) {
    engine::Log::Warning("Player on \"" + name() + "\" has no PlayerInput; one is added");
    input_ = gameObject().AddComponent<PlayerInput>();
  }
  walker_ = GetComponent<Walker>();
  if (!weapons) weapons = GetComponentInChildren<WeaponSet>(true);
  if (!camera) camera = GetComponentInChildren<engine::Camera>(true);
  if (!cameraRig && camera) cameraRig = &camera->transform();
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  if (engine::Camera* view = camera.get()) normalFieldOfView_ = view->fieldOfView;
  enemyMask_ = engine::LayerMask::GetMask({"NPCs"});
}

void Player::OnEnable() { Battlefield::Of().Join(*this); }

// Looks the battlefield up and skips leaving when there is none.
void Player::OnDisable() {
  if (auto* battlefield = engine::Runtime::Current().FindSystem<Battlefield>()) battlefield->Leave(*this);
}

Weapon* Player::weapon() const { return weapons ? weapons->current() : nullptr; }

// The middle of the character controller in world space, or a point 1 above the position without
// one.
glm::vec3 Player::aimPoint() const {
  if (auto* controller = GetComponent<engine::CharacterController>()) return transform().TransformPoint(controller->center);
  return transform().position() + glm::vec3(0, 1, 0);
}

// --- Damage and death --------------------------------------------------------------------------

void Player::Damage(float amount, engine::GameObject* attacker, bool melee) {
  float taken = amount * (melee ? meleeDamageScale : 1.0f);
  // Zero or negative amounts stop here, so damage cannot heal.
  if (taken <= 0 || invulnerable) return;
  // Without an attacker the player's own position is stored, which gives no direction.
  lastDamageFrom_ = attacker != nullptr ? attacker->transform().position() : transform().position();
  lastDamageTime_ = engine::Time::time();
  hitPoints -= taken;
  // Called after the subtraction but before the death check, so the hook gets the reduced hit
  // points, possibly negative.
  Hooks::PlayerDamaged(*this, hitPoints);
  // The kit's own handling: a flinch, and death below 1 hit point.
  Play(hurtSound);
  recoil_ = std::min(recoil_ + 1.5f, maximumRecoil);
  // Less than one whole point counts as dead: 10.5 less 9.7 leaves 0.8 and kills.
  if (hitPoints < 1 && !dead_) DeathStep();
}

void Player::NearMiss() {
  if (dead_) return;
  suppression_ = std::min(suppression_ + suppressionPerMiss, 1.0f);
  recoil_ = std::min(recoil_ + 0.4f, maximumRecoil);
  // The side flips on each miss, so a run of misses shakes the view left and right instead of
  // pushing it to one limit.
  flinchSide_ = -flinchSide_;
  sidewaysRecoil_ = std::clamp(sidewaysRecoil_ + 0.5f * flinchSide_, -maximumSidewaysRecoil, maximumSidewaysRecoil);
}

// Kills even an invulnerable player, as it does not go through Damage.
void Player::Die() {
  if (dead_) return;
  hitPoints = std::min(hitPoints, 0.0f);
  DeathStep();
}

void Player::DeathStep() {
  // Set before the hook at the end, so a call back into Die or Damage from there cannot start a
  // second death.
  dead_ = true;
  Play(deathSound);
  input_->inputEnabled = false;
  focus = zoomed = false;
  if (Reticle* mark = reticle.get()) {
    mark->focused = false;
    mark->visible = false;
  }
  Fade(engine::Color::Black(), 2);
  Hooks::PlayerDeath(*this);
}

ScreenFade& Player::Fade(engine::Color colour, float seconds) { return ScreenFade::Show(fadeTemplate, colour, seconds); }

// --- The frame ----------------------------------------------------------------------------------

void Player::Update() {
  input_->Sample();
  // Comes after Sample and before the weapons step, so the fireHold it writes on a hit is what
  // that step receives.
  if (Hooks::AutoFireOn()) AutoFire();

  Weapon* wielded = weapon();
  pace_ = 0;
  // Pace is horizontal speed over walkSpeed: velocity (3, 0, 4) with walkSpeed 5 gives 1. It stays
  // 0 in the air, and the walkSpeed test guards the division.
  if (walker_ != nullptr && walker_->grounded() && walker_->walkSpeed > 0) {
    glm::vec3 velocity = walker_->velocity();
    pace_ = std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z) / walker_->walkSpeed;
  }
  // Death counts as lowered, which keeps canAim false and zoom off in later frames.
  bool lowered = dead_ || (walker_ != nullptr && walker_->hideWeapon);
  bool canAim = wielded != nullptr && wielded->isFirearm() && !wielded->reloading && !lowered &&
                (walker_ == nullptr || !walker_->running());
  bool wasZoomed = zoomed;
  zoomed = input_->zoom && canAim;
  if (zoomed && !wasZoomed) Play(aimSound, 0.6f);

  bool crouched = walker_ != nullptr && walker_->crouch;
  suppression_ = engine::Mathf::MoveTowards(suppression_, 0, suppressionRecovery * engine::Time::deltaTime());
  if (WeaponSet* set = weapons.get()) set->Step(*input_, {lowered, zoomed, pace_, crouched, suppression_}, gameObject());
  // Read again in case the step changed the current weapon, so the kick comes from the one now
  // held.
  wielded = weapon();
  if (wielded != nullptr && wielded->shooting && wielded->isFirearm()) {
    recoil_ = std::min(recoil_ + wielded->kick().y, maximumRecoil);
    sidewaysRecoil_ = std::clamp(sidewaysRecoil_ + wielded->kick().x, -maximumSidewaysRecoil, maximumSidewaysRecoil);
  }
  if (Reticle* mark = reticle.get()) mark->visible = !dead_ && !zoomed && !lowered;
  MoveCamera(engine::Time::deltaTime());
  SoundSteps();
}

void Player::AutoFire() {
  const engine::Transform& aim = weapons->transform();
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(aim.position(), aim.forward(), kAutoFireRange, enemyMask_, &hit)) return;
  bool onEnemy = hit.gameObject()->layer() == kEnemyLayer;
  focus = onEnemy;
  if (Reticle* mark = reticle.get()) mark->focused = onEnemy;
  input_->fireHold = onEnemy;
}

void Player::MoveCamera(float dt) {
  // With no time passing, recoil, bob and zoom all hold still.
  if (dt <= 0) return;
  recoil_ = engine::Mathf::MoveTowards(recoil_, 0, recoilRecovery * dt);
  sidewaysRecoil_ = engine::Mathf::MoveTowards(sidewaysRecoil_, 0, recoilRecovery * dt);
  float pace = pace_;
  // The bob fades in and out with the pace rather than snapping, and aiming steadies it.
  const PlayerSettings& settings = PlayerSettings::Get();
  float bob = settings.viewBob && !settings.reducedMotion ? 1.0f : 0.0f;
  // The weight moves at 4 a second, so going from standing to pace 1 takes a quarter of a second.
  // Zoomed, the same pace aims for only 0.3.
  bobWeight_ = engine::Mathf::MoveTowards(bobWeight_, std::min(pace, 1.5f) * (zoomed ? 0.3f : 1.0f) * bob, 4 * dt);
  // The phase runs on at half rate or more even when standing or with view bob off, because
  // SoundSteps times footsteps from it. Wrapping at a full turn keeps the float small and precise.
  bobPhase_ = std::fmod(bobPhase_ + dt * headBobFrequency * std::max(pace, 0.5f) * 2 * engine::Mathf::PI,
                        2 * engine::Mathf::PI);
  if (engine::Transform* rig = cameraRig.get()) {
    float sway = std::sin(bobPhase_) * headBobAmount * 0.5f * bobWeight_;
    // The absolute cosine dips to 0 twice a cycle while the sway swings once, giving one dip per
    // foot.
    float rise = std::abs(std::cos(bobPhase_)) * headBobAmount * bobWeight_;
    rig->SetLocalPosition({sway, rise, 0});
    rig->SetLocalEulerAngles({-recoil_, sidewaysRecoil_, 0});
  }
  if (engine::Camera* view = camera.get()) {
    Weapon* wielded = weapon();
    // A field of view set in the settings wins over the one the camera started with.
    float normal = PlayerSettings::Get().fieldOfView > 0 ? PlayerSettings::Get().fieldOfView : normalFieldOfView_;
    float wanted = zoomed && wielded != nullptr ? wielded->zoomFieldOfView : normal;
    view->fieldOfView = engine::Mathf::MoveTowards(view->fieldOfView, wanted, zoomSpeed * dt);
  }
}

void Player::SoundSteps() {
  if (walker_ == nullptr || dead_ || engine::Time::deltaTime() <= 0) return;
  bool grounded = walker_->grounded();
  float vertical = walker_->velocity().y;
  // Needs upward speed, so walking off an edge makes no jump sound.
  if (wasGrounded_ && !grounded && vertical > 0.5f) Play(jumpSound, 0.7f);
  // Keeps the fastest fall of this time in the air, because the speed may already be gone on the
  // landing frame. A peak of 6 lands at volume 0.67. It is reset only after the landing test has
  // read it.
  if (!grounded) fallSpeed_ = std::max(fallSpeed_, -vertical);
  // A landing from a fall, louder the harder; stepping off a kerb is a footstep.
  if (!wasGrounded_ && grounded && fallSpeed_ > 3) Play(landSound, std::clamp(fallSpeed_ / 9, 0.35f, 1.0f));
  if (grounded) fallSpeed_ = 0;
  wasGrounded_ = grounded;
  // A foot comes down each time the bob passes its lowest point.
  bool footDown = std::cos(bobPhase_) * std::cos(bobPhase_) < 0.5f;
  // The squared cosine is under 0.5 from 45 to 135 and from 225 to 315 degrees, and only entering
  // a span counts, so a cycle gives two steps. Crouched steps are quieter and go unreported to the
  // battlefield.
  if (footDown && !footDown_ && grounded && pace_ > 0.25f) {
    float volume = walker_->crouch ? 0.3f : (walker_->running() ? 0.9f : 0.6f);
    Play(footstepSound, volume);
    if (!walker_->crouch) Battlefield::Of().ReportPlayerStep(transform().position(), walker_->running());
  }
  footDown_ = footDown;
}

// An unset clip is silent, and without an audio source the sound plays at the player's position.
void Player::Play(const engine::AudioClip& clip, float volume) {
  if (!clip) return;
  if (engine::AudioSource* source = audioSource.get()) source->PlayOneShot(clip, volume);
  else engine::AudioSource::PlayClipAtPoint(clip, transform().position(), volume);
}

}  // namespace kit
