// The weapon in hand as the camera sees it. Each frame, after the weapons have stepped,
// it poses the wielded weapon's object under the weapon set: raised to the sights while
// aiming (the weapon's sight point brought to the middle of the view, over the weapon's
// own aimSeconds), kicked back and up by each shot and settling again, swaying behind
// the look, bobbing with the walk (unless the player turned bob off), dipped and turned
// through a reload, raised from below when drawn, swung with a melee blow. Aimed
// through a scope, the model gives way to the scope's picture (scopedIn). A model with
// clips of its own (an Animator under the weapon with Draw, Fire and Reload states) plays
// them instead of the drawn raise, the reload's dip and the swing: the reload at the
// weapon's own pace, the gun's shot only where the comfort settings allow a kick.
//
// It sits on the weapon set's object; the player is the nearest one above it.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}

namespace kit {

class Player;
class Weapon;
class WeaponSet;

class ViewModel final : public engine::Component {
 public:
  // --- State, for the renderer and the HUD -------------------------------------------------------
  /// 0 at the hip to 1 with the sights at the centre.
  float aimBlend() const { return aim_; }
  /// Fully aimed through a scope: the weapon's model is hidden.
  bool scopedIn() const { return scopedIn_; }
  /// This frame's pose of the wielded weapon's object, in the weapon set's space.
  const glm::vec3& offset() const { return offset_; }
  /// Degrees about x (positive tips the muzzle down), y and z.
  const glm::vec3& angles() const { return angles_; }

  void Awake() override;
  void LateUpdate() override;

  // --- Fields ---------------------------------------------------------------------------------------
  /// Metres the weapon lags per degree of look, and at most.
  float sway = 0.0012f;
  float maximumSway = 0.03f;
  /// Metres of the walk's bob at walking pace.
  float bob = 0.012f;
  /// Metres and degrees one shot kicks the weapon back and up; it settles at kickRecovery a second.
  float kickBack = 0.035f;
  float kickPitch = 4;
  float kickRecovery = 14;

 private:
  void Show(Weapon& weapon, bool shown);
  /// Starts the model's clip for what the weapon began this frame; whether it has one for each.
  struct Clips {
    bool draw = false, fire = false, reload = false;
  };
  Clips PlayClips(const Weapon& weapon, bool drawn, float shake);

  Player* player_ = nullptr;
  WeaponSet* weapons_ = nullptr;
  Weapon* posed_ = nullptr;
  engine::Animator* clips_ = nullptr;  // on the wielded weapon's model, if it has clips
  bool reloadShown_ = false;
  float aim_ = 0;
  float kick_ = 0;
  glm::vec3 sway_{0};
  glm::vec3 offset_{0};
  glm::vec3 angles_{0};
  bool scopedIn_ = false;
};

}  // namespace kit
