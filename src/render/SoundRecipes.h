// How each of the game's sounds is made: layers of noise, filters, oscillators and
// envelopes (render/Synth.h). A take number gives a variation of the same sound, so a
// burst of shots or a run of footsteps never repeats one recording.
#pragma once

#include <cstdint>

#include "render/Synth.h"

namespace render::recipes {

// --- Guns -------------------------------------------------------------------------------------

/// What makes one gun's report its own.
struct Gun {
  double seconds;     // length of the whole sound
  double crackHz;     // corner of the supersonic crack's high-pass
  double bodyHz;      // centre of the blast's band of noise
  double bodyDecay;   // per second
  double thumpHz;     // start of the low punch's downward sweep
  double thumpLevel;
  double tailLevel;   // the surroundings answering
  double tailDecay;   // per second
  double echoAt;      // seconds to a far wall's echo
  double drive;       // saturation: grit and loudness
  double actionAt;    // the mechanism cycling after the shot, seconds (below 0: none)
  double actionHz;
  std::uint32_t seed;
};
Samples Gunshot(const Gun& gun, int take);
/// The hammer falling on an empty chamber; pitch sets the size of the mechanism.
Samples DryFire(double pitch, std::uint32_t seed);

enum class ReloadKind { Magazine, Belt, Shells, Bolt };
/// A reload of this length: the steps spread over it as the hands would do them.
Samples Reload(ReloadKind kind, double seconds, double pitch, std::uint32_t seed);
Samples KnifeSwing(int take);
Samples KnifeHit(int take);
/// Taking a weapon out: cloth, then the grip and a click.
Samples WeaponDraw();
/// Raising the sights: a short rustle.
Samples AimIn();

// --- Bodies and the world ------------------------------------------------------------------------

Samples Footstep(int take, bool heavy);
Samples Jump();
Samples Land();
Samples BulletImpact(int take);
Samples BodyHit(int take);
/// A bullet ringing off a helmet: heard where an enemy's head is struck.
Samples HelmetHit();
/// A voice's cry: a falling buzz through the formants of a vowel.
struct Cry {
  double seconds;
  double startHz;
  double endHz;
  double vowelF1;
  double vowelF2;
  double thudAt;  // a body hitting the ground (below 0: none)
  std::uint32_t seed;
};
Samples Grunt(const Cry& cry);
Samples Heartbeat();
Samples AmmoPickup();
Samples WeaponPickup();
Samples Explosion(int take);

// --- Cues -------------------------------------------------------------------------------------

Samples HitTick();
Samples HeadShotCue();
Samples KillCue();
Samples CaptureProgress();
Samples CaptureComplete();
Samples BombBeep();
/// Coins gained: a bright two-note chime.
Samples Coin();
Samples Click();

// --- Music (loops) ------------------------------------------------------------------------------

/// The menu's theme: driving, in A minor, 16 s.
Samples MenuTheme();
/// Under a level: a low, tense pulse that leaves room for the fight, 24 s.
Samples LevelBed();

}  // namespace render::recipes
