#include "kit/BodyPart.h"

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "engine/physics/Collider.h"
#include "kit/Enemy.h"
#include "kit/Hooks.h"

namespace kit {

SP_REGISTER_COMPONENT(BodyPart) {
  type.Field("enemy", &BodyPart::enemy);
  type.Field("damageMultiplier", &BodyPart::damageMultiplier);
  type.Field("headShotSound", &BodyPart::headShotSound);
  type.NoFrameSteps();
}

void BodyPart::Awake() {
  if (!enemy) enemy = gameObject().GetComponentInParent<Enemy>();
  // A part only takes shots: kept out of the physics world's contacts, a crowd's moving
  // parts cost no search for pairs. The enemy's own collider still touches the world.
  if (auto* collider = GetComponent<engine::Collider>()) collider->queryOnly = true;
}

void BodyPart::Hit(float damage, const glm::vec3& direction, const glm::vec3& attackerPosition,
                   engine::GameObject* attacker, bool byPlayer, bool explosion) {
  Enemy& owner = *enemy;
  if (!byPlayer) {
    owner.Damage(damage, direction, attackerPosition, attacker, false, explosion);
    return;
  }
  owner.Damage(damage * damageMultiplier, direction, attackerPosition, attacker, true, explosion);
  if (!isHead() || headShotScored_) return;
  if (owner.hitPoints > 0) return;
  if (glm::distance(transform().position(), attackerPosition) >= kHeadShotRange) return;
  if (explosion) return;
  if (auto* voice = owner.GetComponent<engine::AudioSource>()) voice->PlayOneShotAt(headShotSound, transform().position(), kHeadShotVolume);
  else engine::AudioSource::PlayClipAtPoint(headShotSound, transform().position(), kHeadShotVolume);
  owner.MaybeSlowMotion();
  headShotScored_ = true;
  Hooks::HeadShot(*this);
}

}  // namespace kit
