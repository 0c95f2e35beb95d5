/*
 * Runs a bomb from countdown to blast inside Update, with Beat as a routine beside it. Reaching
 * zero only sets hasExploded; the next Update carries out Explode, the same path taken when the
 * flag is set from outside. Start arms the two one-shot flags, check for the blast request and
 * checkOnce for the beeping, so neither happens by itself before Start has run.
 */
#include "game/objectives/TimeBomb.h"

#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/hud/ClockText.h"

namespace game {

SP_REGISTER_COMPONENT(TimeBomb) {
  type.Field("ExplosionEffect", &TimeBomb::ExplosionEffect);
  type.Field("hasExploded", &TimeBomb::hasExploded);
  type.Field("Radius", &TimeBomb::Radius);
  type.Field("ExplosionForce", &TimeBomb::ExplosionForce);
  type.Field("isPlayerBomb", &TimeBomb::isPlayerBomb);
  type.Field("TimeToExplode", &TimeBomb::TimeToExplode);
  type.Field("isTrigger", &TimeBomb::isTrigger);
  type.Field("AutoComplete", &TimeBomb::AutoComplete);
  type.Field("Beep1", &TimeBomb::Beep1);
  type.Field("BlastSound", &TimeBomb::BlastSound);
  type.Field("CountDownTimer", &TimeBomb::CountDownTimer);
  type.Method("Explode", &TimeBomb::Explode);
}

void TimeBomb::Start() {
  check = true;
  checkOnce = true;
}

void TimeBomb::Update() {
  // Stands ahead of the isTrigger test, so a requested explosion happens even on a bomb that is
  // not live.
  if (hasExploded) {
    Explode();
    hasExploded = false;
  }
  if (!isTrigger) return;

  // The last step takes the time just below zero, for example from 0.01 to -0.01, which stops the
  // countdown and also ends Beat.
  if (isPlayerBomb && TimeToExplode >= 0) {
    TimeToExplode -= engine::Time::deltaTime();
    if (engine::Text* readout = CountDownTimer.get()) {
      if (!readout->gameObject().activeSelf()) readout->gameObject().SetActive(true);
      readout->text = ClockText::BombCountdown(TimeToExplode);
    }
    // A bomb that starts with less than 10 s begins beeping on its first counted frame.
    if (TimeToExplode <= kBeepFrom && checkOnce) {
      checkOnce = false;
      StartRoutine(Beat());
    }
  }

  // Applies to bombs that don't count down too: with the default time of 0, the first Update
  // requests the blast and the second performs it.
  if (TimeToExplode <= 0 && check) {
    hasExploded = true;
    check = false;
  }
}

engine::Routine TimeBomb::Beat() {
  // Beeps at once and then every second, about ten times from 10 s, rereading the shared time
  // after each wait.
  while (TimeToExplode >= 0) {
    Play(Beep1);
    co_await engine::WaitForSeconds{1};
  }
}

void TimeBomb::Explode() {
  glm::vec3 centre = transform().position();
  // The effect is only the look: a bomb without one still goes off.
  if (ExplosionEffect) engine::Instantiate(ExplosionEffect, centre, glm::quat(1, 0, 0, 0), &transform());
  Play(BlastSound);

  for (engine::Collider* collider :
       engine::Physics::OverlapSphere(centre, Radius, engine::LayerMask::Bit(kPropsLayer))) {
    // A prop that already has a body is left alone; so is its force.
    engine::Rigidbody* body = collider->gameObject().AddComponent<engine::Rigidbody>();
    // A trigger collider passes through others, so it is made solid; this also happens to props
    // that already had a body.
    if (collider->isTrigger) collider->isTrigger = false;
    if (body == nullptr) continue;
    body->mass = kThrownMass;
    body->AddExplosionForce(ExplosionForce, centre, Radius, 0, engine::ForceMode::Force);
  }
  engine::Destroy(&gameObject(), kRemoveDelay);
}

void TimeBomb::Play(const engine::AudioClip& clip) {
  if (!clip) return;
  // At the spot: the bomb's own source goes with the bomb a second after the blast.
  engine::AudioSource::PlayClipAtPoint(clip, transform().position());
}

}  // namespace game
