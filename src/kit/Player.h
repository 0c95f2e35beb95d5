// The player controller: hit points, damage and death, the auto-fire step, aiming, and
// the camera's head bob and recoil, with the sounds of the body: footsteps in time with
// the bob (softer crouched, harder running), the jump, the landing, raising the sights,
// being hurt. Fire passing close pins it down: the view flinches and the weapon's spread
// widens, fading over a second or two. Each frame it runs, in this order: the auto-fire
// step (when the game has auto fire on), aiming, the wielded weapon's step, then the
// camera's motion.
//
// The object carries a CharacterController, PlayerInput, Walker and this component;
// under it hang the head (pitched by the walker), the camera rig (bob and recoil, with
// the Camera) and the weapon set.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioClip.h"

namespace engine {
class AudioSource;
class Camera;
}

namespace kit {

class PlayerInput;
class Reticle;
class ScreenFade;
class Walker;
class Weapon;
class WeaponSet;

class Player final : public engine::Component {
 public:
  /// The layer the auto-fire step accepts a hit on.
  static constexpr int kEnemyLayer = 13;
  /// The auto-fire ray's reach.
  static constexpr float kAutoFireRange = 500;

  // --- Damage and death ------------------------------------------------------------------------
  /// A hit on the player. Unless invulnerable, the hit points drop by the damage taken,
  /// the damage hook runs, and below 1 hit point the player dies.
  void Damage(float amount, engine::GameObject* attacker, bool melee);
  /// The message "Die": the player dies at once, whatever its hit points.
  void Die();
  bool dead() const { return dead_; }
  /// Where the attacker stood at the last damage taken, and when (game time; -1: never).
  const glm::vec3& lastDamageFrom() const { return lastDamageFrom_; }
  float lastDamageTime() const { return lastDamageTime_; }
  /// A shot that passed close or struck near by: the view flinches and the player is
  /// pinned down a while (its spread widens), more with every such shot.
  void NearMiss();
  /// 0 to 1: how pinned down the player is now.
  float suppression() const { return suppression_; }

  // --- Screen fade -----------------------------------------------------------------------------
  /// A full-screen fade to colour over seconds of game time, from the fade template.
  ScreenFade& Fade(engine::Color colour, float seconds);

  // --- Parts -----------------------------------------------------------------------------------
  PlayerInput& input() const { return *input_; }
  Walker* walker() const { return walker_; }
  WeaponSet* weaponSet() const { return weapons.get(); }
  /// Ground speed over walking speed this frame (0 standing, about 1.75 running).
  float pace() const { return pace_; }
  /// Where the walk's bob is in its cycle, radians; a foot comes down at pi/2 and 3pi/2.
  float bobPhase() const { return bobPhase_; }
  /// How much the bob shows now, 0 to 1.5: it fades in with the pace (none with bob off).
  float bobWeight() const { return bobWeight_; }
  /// The wielded weapon, or null.
  Weapon* weapon() const;
  /// The middle of the body, where enemies aim.
  glm::vec3 aimPoint() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // --- Fields: health ------------------------------------------------------------------------
  float hitPoints = 100;
  float maximumHitPoints = 100;
  bool invulnerable = false;
  /// Melee blows hurt this much more (or less) than their nominal damage.
  float meleeDamageScale = 1;
  /// Suppression each near miss adds, and how much of it fades a second.
  float suppressionPerMiss = 0.3f;
  float suppressionRecovery = 0.5f;

  // --- Fields: parts and assets -----------------------------------------------------------------
  engine::Ref<WeaponSet> weapons;
  /// Bobs and kicks with the steps and shots; the weapon set hangs under it.
  engine::Ref<engine::Transform> cameraRig;
  engine::Ref<engine::Camera> camera;
  engine::Ref<Reticle> reticle;
  engine::PrefabRef fadeTemplate;
  engine::AudioClip deathSound;
  engine::AudioClip hurtSound;
  engine::AudioClip footstepSound;
  engine::AudioClip jumpSound;
  engine::AudioClip landSound;
  /// Raising the sights.
  engine::AudioClip aimSound;
  engine::Ref<engine::AudioSource> audioSource;

  // --- Fields: feel --------------------------------------------------------------------------
  /// Metres the camera rises and sways at walking pace.
  float headBobAmount = 0.035f;
  /// Bob cycles per second at walking pace.
  float headBobFrequency = 1.8f;
  /// Degrees per second the view settles back after recoil.
  float recoilRecovery = 10;
  /// Degrees the view may be kicked up at most, and sideways at most.
  float maximumRecoil = 5;
  float maximumSidewaysRecoil = 2;
  /// Degrees per second the field of view moves when aiming.
  float zoomSpeed = 180;

  // --- Fields: state (read by the game) ----------------------------------------------------------
  /// The auto-fire ray has an enemy in it.
  bool focus = false;
  /// Aiming down the sights.
  bool zoomed = false;

 private:
  void AutoFire();
  void DeathStep();
  void MoveCamera(float dt);
  void SoundSteps();
  void Play(const engine::AudioClip& clip, float volume = 1);

  PlayerInput* input_ = nullptr;
  Walker* walker_ = nullptr;
  std::uint32_t enemyMask_ = 0;
  bool dead_ = false;
  float bobPhase_ = 0;
  float bobWeight_ = 0;
  float recoil_ = 0;          // degrees up
  float sidewaysRecoil_ = 0;  // degrees to the right
  float suppression_ = 0;
  float flinchSide_ = 1;  // near misses jolt the view to alternate sides
  float normalFieldOfView_ = 60;
  float pace_ = 0;               // ground speed over walking speed, this frame
  bool footDown_ = false;        // the bob is in its lower half: a foot is on the ground
  bool wasGrounded_ = true;
  float fallSpeed_ = 0;          // the fastest fall since leaving the ground
  glm::vec3 lastDamageFrom_{0};
  float lastDamageTime_ = -1;
};

}  // namespace kit
