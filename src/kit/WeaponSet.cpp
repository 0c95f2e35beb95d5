/*
 * Keeps one weapon of a list wielded and passes the player's input to it each frame. Awake settles
 * which weapons are carried and puts their objects away, then Start wields the first. Later
 * changes go through Select, which refuses weapons that are not carried, and end in Wield, where
 * current_ is set.
 */
#include "kit/WeaponSet.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "kit/Hooks.h"
#include "kit/PlayerInput.h"

namespace kit {

SP_REGISTER_COMPONENT(WeaponSet) {
  type.Field("weapons", &WeaponSet::weapons);
  type.Field("firstWeapon", &WeaponSet::firstWeapon);
  type.Field("useChosenGun", &WeaponSet::useChosenGun);
  type.Field("switchSeconds", &WeaponSet::switchSeconds);
  type.SinglePerObject();
}

Weapon* WeaponSet::weaponAt(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return weapons[static_cast<size_t>(index)].get();
}

Weapon* WeaponSet::current() const { return weaponAt(current_); }

void WeaponSet::Awake() {
  if (useChosenGun) {
    firstWeapon = Hooks::ChosenGun() + 2;
    for (int i = 0; i < count(); ++i)
      if (Weapon* weapon = weaponAt(i)) weapon->carried = i == firstWeapon;
  }
  // Nothing is wielded until Start; every weapon's object stays put away till then.
  for (int i = 0; i < count(); ++i)
    if (Weapon* weapon = weaponAt(i); weapon != nullptr && &weapon->gameObject() != &gameObject())
      weapon->gameObject().SetActive(false);
}

void WeaponSet::Start() {
  Weapon* first = weaponAt(firstWeapon);
  if (first == nullptr) {
    engine::Log::Error("WeaponSet on \"" + name() + "\": the first weapon is at position " + std::to_string(firstWeapon) +
                       ", but the list holds " + std::to_string(count()) + " weapons; the player holds none");
    return;
  }
  // A draw time of 0 spares the first weapon the switching delay.
  if (first->carried) Wield(firstWeapon, 0);
}

bool WeaponSet::Select(int index) {
  Weapon* weapon = weaponAt(index);
  if (weapon == nullptr || !weapon->carried) return false;
  // Selecting the wielded weapon succeeds without a new draw, so its reload is not abandoned.
  if (index != current_) Wield(index, switchSeconds);
  return true;
}

bool WeaponSet::Give(int index) {
  Weapon* weapon = weaponAt(index);
  if (weapon == nullptr) return false;
  weapon->carried = true;
  return Select(index);
}

bool WeaponSet::SelectNext() { return Switch(1); }
bool WeaponSet::SelectPrevious() { return Switch(-1); }

bool WeaponSet::Switch(int step) {
  int n = count();
  if (n == 0) return false;
  // With nothing wielded, the first step lands on an end of the list: -1 + 1 is 0 going forward, 0
  // - 1 wraps to n - 1 going back.
  int from = current_ < 0 ? (step > 0 ? -1 : 0) : current_;
  for (int i = 1; i <= n; ++i) {
    // Adding n mends a negative remainder: from 0 by -1 in a list of 4, -1 % 4 is -1, and (-1 + 4)
    // % 4 is 3.
    int index = ((from + step * i) % n + n) % n;
    if (index == current_) return false;
    if (Weapon* weapon = weaponAt(index); weapon != nullptr && weapon->carried) return Select(index);
  }
  return false;
}

// The index must name a weapon, as Start and Select check beforehand. The old weapon is holstered
// before current_ moves on, while current() still finds it. A weapon on the set's own object never
// has that object switched off, as the set would go with it.
void WeaponSet::Wield(int index, float drawSeconds) {
  if (Weapon* old = current()) {
    old->Holster();
    if (&old->gameObject() != &gameObject()) old->gameObject().SetActive(false);
  }
  current_ = index;
  Weapon& weapon = *weaponAt(index);
  if (&weapon.gameObject() != &gameObject()) weapon.gameObject().SetActive(true);
  weapon.Draw(drawSeconds);
}

void WeaponSet::Step(const PlayerInput& input, const Stance& stance, engine::GameObject& attacker) {
  // Holds back switching too while game time stands still.
  if (engine::Time::timeScale() <= 0 || engine::Time::deltaTime() <= 0) return;
  if (!stance.lowered) {
    if (input.nextWeapon) SelectNext();
    else if (input.previousWeapon) SelectPrevious();
  }
  Weapon* weapon = current();
  if (weapon == nullptr) return;
  // A tap that goes down and up within one frame still fires once.
  WeaponControls controls{input.fireHold || input.fire, input.reload, stance.aiming, stance.lowered, stance.pace, stance.crouched,
                          stance.suppression};
  weapon->Step(controls, transform(), attacker);
}

}  // namespace kit
