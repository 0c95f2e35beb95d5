/*
 * Runs a bomb from countdown to blast to switch-off, sharing the Timer read-out and GameManager's
 * FlagCaptured with the rest of the mission. Update counts down and raises hasExploded at zero;
 * the following Update calls Explode, which harms what is in range, reports the result and
 * schedules DeactivateGameObject. A capture before zero ends the countdown and switches the bomb
 * off instead.
 */
#include "game/objectives/BombManager.h"

#include "engine/core/Runtime.h"
#include "engine/media/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "game/hud/ClockText.h"
#include "game/hud/MessageManager.h"
#include "game/mission/GameManager.h"
#include "game/objectives/Timer.h"

namespace game {

SP_REGISTER_COMPONENT(BombManager) {
  type.Field("ExplosionEffect", &BombManager::ExplosionEffect);
  type.Field("hasExploded", &BombManager::hasExploded);
  type.Field("hasDisposed", &BombManager::hasDisposed);
  type.Field("Radius", &BombManager::Radius);
  type.Field("ExplosionForce", &BombManager::ExplosionForce);
  type.Field("TimeToExplode", &BombManager::TimeToExplode);
  type.Field("isBeenPlantedByPlayer", &BombManager::isBeenPlantedByPlayer);
  type.Field("completeLevel", &BombManager::completeLevel);
  type.Field("ActivateAnotherObjectOnExplode", &BombManager::ActivateAnotherObjectOnExplode);
  type.Field("ObjectToActivate", &BombManager::ObjectToActivate);
  type.Field("ExplodeSpecificObject", &BombManager::ExplodeSpecificObject);
  type.Field("ObjectToExplode", &BombManager::ObjectToExplode);
  type.Method("Explode", &BombManager::Explode);
  type.Method("DeactivateGameObject", &BombManager::DeactivateGameObject);
}

void BombManager::Update() {
  // hasExploded is a request, cleared once served, so setting it from elsewhere also sets the bomb
  // off.
  if (hasExploded) {
    Explode();
    hasExploded = false;
  }
  Timer& readout = *Timer::instance;
  if (hasDisposed) readout.StartTimer = false;

  // Read after Explode, so a capture made by this bomb's own blast is seen in the same frame.
  bool captured = GameManager::Instance->FlagCaptured;
  if (TimeToExplode >= 0 && !hasDisposed && !captured) {
    TimeToExplode -= engine::Time::deltaTime();
    readout.StartTimer = true;
    readout.TimeLeft = TimeToExplode;
    readout.TimerText->text = ClockText::BombCountdown(TimeToExplode);
  } else if (captured && !hasDisposed) {
    // Defused, or a planted bomb whose own blast completed the objective this frame.
    hasDisposed = true;
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
    readout.StartTimer = false;
    gameObject().SetActive(false);
  }

  // With 0.01 s left and a 0.02 s frame the time becomes -0.01 and the blast follows on the next
  // Update. The time then stays at or below zero, so checkOnce is what prevents a second blast.
  if (TimeToExplode <= 0 && !checkOnce) {
    checkOnce = true;
    hasExploded = true;
  }
}

// Only the mesh disappears at once; the object goes with the delayed call below, or sooner when
// Update sees a capture.
void BombManager::Explode() {
  if (auto* mesh = GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(false);
  glm::vec3 centre = transform().position();
  // The effect is only the look: a bomb without one still goes off.
  if (ExplosionEffect) engine::Instantiate(ExplosionEffect, centre, glm::quat(1, 0, 0, 0), &transform());

  // The colliders are gathered before any message goes out, so the order of the blasts does not
  // change who is caught. An object with two colliders in range gets "Die" twice.
  std::vector<engine::Collider*> caught =
      engine::Physics::OverlapSphere(centre, Radius, engine::LayerMask::Bit(kDieLayer));
  if (ExplodeSpecificObject) ObjectToExplode->SendMessage("Explode");
  for (engine::Collider* collider : caught) collider->gameObject().SendMessage("Die");

  // A planted bomb without completeLevel takes neither branch, so its blast tells the controller
  // nothing.
  if (isBeenPlantedByPlayer && completeLevel) GameManager::Instance->FlagCaptured = true;
  // A planted bomb's blast is its objective; any other may be a dispose mission's loss.
  else if (!isBeenPlantedByPlayer && GameManager::Instance) GameManager::Instance->BombExploded(gameObject());
  Invoke("DeactivateGameObject", kRetireDelay);
}

void BombManager::DeactivateGameObject() {
  if (ActivateAnotherObjectOnExplode && ObjectToActivate) ActivateOtherObjects();
  Timer::instance->StartTimer = false;
  gameObject().SetActive(false);
}

// The caller has already checked ObjectToActivate. The message is optional, and the object is
// switched on without it.
void BombManager::ActivateOtherObjects() {
  if (MessageManager* messages = MessageManager::instance.get()) messages->Message("GO to the next Destination");
  ObjectToActivate->SetActive(true);
}

}  // namespace game
