// An enemy character's body: hit points, the damage operation every hit goes through,
// and death. A death by damage runs the kit's own death handling (a chance of a short
// slow motion, then a death pose or a simple ragdoll) and then the enemy-death hook. The
// message "Die" kills without the hook.
//
// The enemy's root object is on the layer "Characters" (11) with a slim collider that
// explosions find, kept inside the parts so that shots meet a part first; the body
// parts are children on the layer "NPCs" (13), each with a BodyPart. At death the parts move to corpseLayer, so the auto-fire ray no longer
// finds the body while shots still strike it.
#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/media/AudioClip.h"

namespace engine {
class Rigidbody;
}

namespace kit {

class EnemyAI;

class Enemy final : public engine::Component {
 public:
  // --- Damage and death ------------------------------------------------------------------------
  /// A hit: damage, the attack's direction, where the attacker stood, the attacker,
  /// whether the attacker is the player, whether it is an explosion, and optionally a
  /// body to push with force. Does nothing once the hit points are at or below zero.
  void Damage(float damage, const glm::vec3& direction, const glm::vec3& attackerPosition,
              engine::GameObject* attacker, bool byPlayer, bool explosion, engine::Rigidbody* body = nullptr,
              float force = 0);
  /// The message "Die": dies at once, not counted as a kill.
  void Die();
  bool dead() const { return dead_; }
  /// A chance, by slowMotionChance, of the dramatic slow motion.
  void MaybeSlowMotion();

  void Awake() override;

  // --- Fields -----------------------------------------------------------------------------------
  float hitPoints = 100;
  /// Chance (0 to 1) that a kill, or a head shot, slows the game for a moment.
  float slowMotionChance = 0.15f;
  float slowMotionScale = 0.3f;
  /// Real seconds the slow motion lasts.
  float slowMotionSeconds = 0.6f;
  /// Fall as a loose body instead of taking the death pose.
  bool ragdollOnDeath = false;
  float ragdollMass = 70;
  /// The animator state of the death pose; without an animator the body topples over.
  std::string deathState = "Death";
  engine::AudioClip deathSound;
  int corpseLayer = 0;

 private:
  void Kill(const glm::vec3& direction, engine::Rigidbody* body, float force);
  void TakeDeathPose();
  engine::Routine Topple();
  engine::Routine LayDownParts();

  EnemyAI* ai_ = nullptr;
  bool dead_ = false;
};

}  // namespace kit
