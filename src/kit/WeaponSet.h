// The player's weapons: an ordered list, which of them are carried, and the one
// wielded. Each weapon lives on its own object under the set; only the wielded one's
// object is active. The set's own object is the aim: shots and the auto-fire ray start
// at its position along its forward axis.
//
// When it wakes it takes the shop's chosen gun: the first-weapon index becomes the
// chosen gun + 2, and only the weapon at that position is carried. Before its first
// frame it wields that weapon.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/Weapon.h"

namespace kit {

class PlayerInput;

class WeaponSet final : public engine::Component {
 public:
  // --- Weapons --------------------------------------------------------------------------------
  /// The wielded weapon, or null.
  Weapon* current() const;
  /// Its position in the list, or -1.
  int currentIndex() const { return current_; }
  /// The weapon at a position of the list, or null.
  Weapon* weaponAt(int index) const;
  int count() const { return static_cast<int>(weapons.size()); }

  // --- Switching ------------------------------------------------------------------------------
  /// Wields the carried weapon at index; false when there is none or it is not carried.
  bool Select(int index);
  /// The next (previous) carried weapon after the wielded one, wrapping around.
  bool SelectNext();
  bool SelectPrevious();
  /// Marks the weapon at index carried and wields it; false when there is none.
  bool Give(int index);

  /// How the player stands this frame, for the weapon's aim.
  struct Stance {
    bool lowered = false;
    /// Aiming down the sights (the player allows it: not running, not reloading).
    bool aiming = false;
    float pace = 0;
    bool crouched = false;
    float suppression = 0;
  };
  /// The frame's switching and the wielded weapon's step, driven by the player.
  void Step(const PlayerInput& input, const Stance& stance, engine::GameObject& attacker);

  void Awake() override;
  void Start() override;

  // --- Fields --------------------------------------------------------------------------------
  std::vector<engine::Ref<Weapon>> weapons;
  /// The position wielded before the first frame (set from the chosen gun on waking).
  int firstWeapon = 0;
  /// Off only for scenes that choose the carried weapons themselves (test arenas).
  bool useChosenGun = true;
  /// Seconds a weapon just taken out needs before it fires.
  float switchSeconds = 0.35f;

 private:
  bool Switch(int step);
  void Wield(int index, float drawSeconds);

  int current_ = -1;
};

}  // namespace kit
