// One collider of an enemy's body. Hits on it go on to the enemy's damage: a player's
// hit with the part's damage multiplier, any other hit as it is. A part with a head-shot
// sound is a head: a player's hit that kills, from nearer than 500 units and not by an
// explosion, scores a head shot there once. The part's collider on its object is made
// query-only: rays and sweeps find it, but it touches nothing.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioClip.h"

namespace kit {

class Enemy;

class BodyPart final : public engine::Component {
 public:
  /// Head shots count only from nearer than this.
  static constexpr float kHeadShotRange = 500;
  static constexpr float kHeadShotVolume = 0.6f;

  /// A hit on this part (see Enemy::Damage for the arguments).
  void Hit(float damage, const glm::vec3& direction, const glm::vec3& attackerPosition, engine::GameObject* attacker,
           bool byPlayer, bool explosion);
  bool isHead() const { return static_cast<bool>(headShotSound); }
  bool headShotScored() const { return headShotScored_; }

  void Awake() override;

  // --- Fields -----------------------------------------------------------------------------------
  /// The enemy this part belongs to; the nearest one above it when unset.
  engine::Ref<Enemy> enemy;
  float damageMultiplier = 1;
  /// Marks a head part; played where the part is on a head shot.
  engine::AudioClip headShotSound;

 private:
  bool headShotScored_ = false;
};

}  // namespace kit
