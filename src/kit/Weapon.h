// One weapon of the player: a firearm (magazine, spare rounds, fire rate, hitscan shots
// with spread), a melee weapon (its swing lands a delay after the press) or the empty
// hands. A firearm's spread is its base cone (from the hip or aimed) widened by moving
// and by the bloom of recent shots, narrowed by crouching; each shot kicks the view by a
// pattern of its own (up, and sideways in a drift a player can learn) and flashes the
// muzzle for a frame. The weapon step runs once per frame for the wielded weapon, only while game
// time runs; a firearm's step reports its rounds through the weapon hook. Every shot is
// reported to the battlefield for its effects, and every hit on a living enemy to the
// game's hit hook. Its sounds play from the player's audio source (the nearest one up
// the hierarchy) unless it is given one.
#pragma once

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioClip.h"
#include "kit/Battlefield.h"

namespace engine {
class AudioSource;
struct RaycastHit;
}

namespace kit {

/// What the controls ask of the wielded weapon this frame.
struct WeaponControls {
  bool fireHeld = false;
  bool reloadPressed = false;
  bool aiming = false;
  /// Lowered (a capture zone, a switch, death): no firing at all.
  bool lowered = false;
  /// Ground speed over walking speed (0 standing, about 1.75 running).
  float pace = 0;
  bool crouched = false;
  /// 0 to 1: how hard fire passing close pins the holder down.
  float suppression = 0;
};

class Weapon final : public engine::Component {
 public:
  static constexpr float kBloomHoldSeconds = 0.12f;

  // --- Kind ---------------------------------------------------------------------------------
  bool isMelee() const { return !emptyHands && meleeSwingDelay > 0; }
  bool isFirearm() const { return !emptyHands && meleeSwingDelay <= 0; }

  // --- The weapon step --------------------------------------------------------------------
  /// One frame of the wielded weapon: reloading, firing along aim's forward axis for
  /// attacker, then the weapon hook. Does nothing while game time stands still.
  void Step(const WeaponControls& controls, const engine::Transform& aim, engine::GameObject& attacker);

  // --- Ammunition -----------------------------------------------------------------------------
  /// Starts a reload when the magazine has room and spare rounds are left; true when started.
  bool StartReload();
  /// Adds spare rounds up to the maximum; returns how many were taken.
  int AddSpareRounds(int rounds);
  /// Fills the spare rounds to the maximum.
  void Refill();

  // --- Switching --------------------------------------------------------------------------------
  /// Put away: a reload or a swing in progress is abandoned.
  void Holster();
  /// Taken out: it can fire after seconds of game time.
  void Draw(float seconds);

  // --- What the view and the HUD show -----------------------------------------------------------
  /// The half-angle in degrees that the next shot would scatter in, as of the last step.
  float currentSpread() const { return currentSpread_; }
  /// The same once the bloom of recent shots has faded: what waiting would bring it to.
  float restingSpread() const { return restingSpread_; }
  /// The view's kick from the last step's shot, degrees: x to the right, y up (0 without one).
  glm::vec2 kick() const { return kick_; }
  /// Shots in the current burst (0 once the trigger has rested).
  int burstShots() const { return burst_; }
  /// 0 to 1 through a reload, a draw or a melee swing; 0 when none is under way.
  float reloadProgress() const;
  float drawProgress() const;
  float swingProgress() const;

  // --- Fields: what it is ------------------------------------------------------------------------
  std::string displayName;
  /// The empty-handed "weapon": it does nothing.
  bool emptyHands = false;
  /// Seconds from the press to the blow; above zero makes a melee weapon.
  float meleeSwingDelay = 0;
  /// Carried by the player (set by the weapon set and the pickups).
  bool carried = false;

  // --- Fields: ammunition ------------------------------------------------------------------------
  int magazineSize = 30;
  int roundsInMagazine = 30;
  int spareRounds = 90;
  int maximumSpareRounds = 270;
  float reloadTime = 2;

  // --- Fields: shots -------------------------------------------------------------------------------
  /// Shots (or swings) per second while the fire control is held.
  float fireRate = 8;
  float damage = 20;
  /// Metres a shot reaches; for a melee weapon, the reach of the blow.
  float range = 300;
  /// Half-angle in degrees of the cone shots scatter in, from the hip and when aiming.
  float spread = 2;
  float aimSpread = 0.4f;
  /// Rays per shot (a shotgun fires several, each with the full damage).
  int pellets = 1;
  /// Impulse given to a loose body a shot hits, newton seconds.
  float hitForce = 2;
  /// Degrees the view kicks up per shot.
  float recoil = 0.8f;
  /// Degrees the view's kick drifts sideways at most, along the gun's own pattern.
  float recoilSideways = 0.25f;
  /// Degrees of spread each shot adds, up to maximumBloom; from kBloomHoldSeconds after a
  /// shot it fades at bloomRecovery a second.
  float spreadPerShot = 0.3f;
  float maximumBloom = 2.5f;
  float bloomRecovery = 5;
  /// The spread at a walk is this much wider (in proportion; more at a run).
  float moveSpreadScale = 0.8f;
  /// The spread under heavy fire is this much wider (in proportion to the suppression).
  float suppressedSpreadScale = 0.5f;
  /// Seconds to raise the sights.
  float aimSeconds = 0.18f;
  /// Aimed through a scope: the view model gives way to the scope's picture when aimed.
  bool scoped = false;
  /// A tracer shows on every so many shots (0: never).
  int tracerEvery = 3;
  /// The camera's vertical field of view while aiming.
  float zoomFieldOfView = 45;
  /// Layers shots hit; every layer but "Ignore Raycast" by default.
  int shotMask = ~(1 << 2);

  // --- Fields: sounds ----------------------------------------------------------------------------
  engine::AudioClip fireSound;
  engine::AudioClip reloadSound;
  engine::AudioClip emptySound;
  /// Taking the weapon out.
  engine::AudioClip drawSound;
  /// A melee blow landing.
  engine::AudioClip hitSound;
  /// Plays the sounds; the nearest one up from the weapon's object when unset.
  engine::Ref<engine::AudioSource> audioSource;

  // --- Fields: the view model --------------------------------------------------------------------
  /// The point aiming brings to the screen's centre.
  engine::Ref<engine::Transform> sight;
  /// The barrel's end: where the flash and the tracers start.
  engine::Ref<engine::Transform> muzzle;
  /// Shown for the frame of a shot and the next (a light and a sprite).
  engine::Ref<engine::GameObject> muzzleFlash;

  // --- Fields: state (read by the game) ----------------------------------------------------------
  /// A shot or swing went off in the last weapon step.
  bool shooting = false;
  bool reloading = false;

 private:
  void Fire(const WeaponControls& controls, const engine::Transform& aim, engine::GameObject& attacker);
  void Swing(const engine::Transform& aim, engine::GameObject& attacker);
  void FinishReload();
  void Play(const engine::AudioClip& clip);
  float Spread(const WeaponControls& controls, float bloom) const;
  void Flash();
  /// Deals the hit and says what it struck.
  ShotEnd ApplyHit(const engine::RaycastHit& hit, const glm::vec3& direction, engine::GameObject& attacker);
  glm::vec3 Scatter(const engine::Transform& aim, float halfAngleDegrees) const;

  float cooldown_ = 0;     // until the next shot may go
  float reloadLeft_ = 0;
  float swingLeft_ = -1;   // until a pending blow lands; below zero when none
  float drawLeft_ = 0;     // until a weapon just taken out can fire
  float drawLength_ = 0;
  bool clicked_ = false;   // the empty click sounded for this press
  float bloom_ = 0;        // degrees added by recent shots
  float currentSpread_ = 0;
  float restingSpread_ = 0;
  glm::vec2 kick_{0};
  int burst_ = 0;
  float sinceShot_ = 0;
  int flashFrames_ = 0;    // frames the muzzle flash has left
  unsigned shotsFired_ = 0;
};

}  // namespace kit
