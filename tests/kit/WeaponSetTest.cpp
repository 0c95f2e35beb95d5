// The weapon set's start from the shop's chosen gun, switching, and the weapon and
// ammunition pickups with their hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitWorld.h"
#include "engine/core/Runtime.h"
#include "kit/AmmoPickup.h"
#include "kit/Hooks.h"
#include "kit/Player.h"
#include "kit/Weapon.h"
#include "kit/WeaponPickup.h"
#include "kit/WeaponSet.h"

namespace kit {
namespace {

// Checks which weapons the player carries and wields, from the shop's choice through switching to
// pickups. Each test calls Start with its own gun number, which sets the hooks and only then
// spawns the player, because the weapon set asks for the chosen gun as it wakes. The gun goes into
// the hands on the first frame, so tests step once before they switch or walk. Pickups are met by
// really walking over them, and their hook collects its messages in the fixture.
class WeaponSetTest : public ::testing::Test {
 protected:
  void Start(int chosenGun) {
    Hooks::Get().chosenGun = [chosenGun] { return chosenGun; };
    Hooks::Get().weaponPickup = [this](WeaponPickup& pickup) { messages.push_back("Picked Up " + pickup.displayName); };
    world.Floor();
    player = &world.SpawnPlayer({0, 0, 0});
    set = player->weaponSet();
  }
  // Positions in list order, whether or not the weapon is in hand.
  std::vector<int> Carried() const {
    std::vector<int> carried;
    for (int i = 0; i < set->count(); ++i)
      if (set->weaponAt(i)->carried) carried.push_back(i);
    return carried;
  }
  // Walks the player 3 m forward, through whatever lies at z = 1.5.
  void WalkThrough() {
    world.harness.input().Press(engine::KeyCode::W);
    world.harness.Run(1.5);
    world.harness.input().Release(engine::KeyCode::W);
    world.harness.Step(1);
  }

  testing::KitWorld world;
  Player* player = nullptr;
  WeaponSet* set = nullptr;
  std::vector<std::string> messages;
};

TEST_F(WeaponSetTest, WakesCarryingOnlyTheChosenGunAndWieldsItBeforeTheFirstFrame) {
  Start(3);
  // The list position is the shop's number plus 2, so gun 3 is position 5.
  EXPECT_EQ(set->firstWeapon, 5);
  EXPECT_EQ(Carried(), std::vector<int>{5}) << "positions 0 and 1 included";
  EXPECT_EQ(set->current(), nullptr) << "nothing wielded until the first frame";
  world.harness.Step(1);
  EXPECT_EQ(set->currentIndex(), 5);
  EXPECT_EQ(player->weapon()->displayName, "SMG");
  EXPECT_TRUE(player->weapon()->gameObject().activeSelf());
  EXPECT_FALSE(set->weaponAt(2)->gameObject().activeSelf()) << "only the wielded weapon is out";
}

TEST_F(WeaponSetTest, ChosenGunBeyondTheListLeavesTheHandsEmptyWithAClearMessage) {
  // 40 + 2 is position 42, while the list ends at 7.
  Start(40);
  world.harness.Step(1);
  EXPECT_EQ(set->current(), nullptr);
  EXPECT_TRUE(world.harness.LogContains("first weapon is at position 42, but the list holds 8"));
}

TEST_F(WeaponSetTest, SwitchingCyclesThroughCarriedWeaponsOnly) {
  Start(0);
  world.harness.Step(1);
  // Marking a weapon as carried does not wield it, so the cycle still starts at position 2.
  set->weaponAt(4)->carried = true;
  set->weaponAt(7)->carried = true;
  std::vector<int> order;
  for (int i = 0; i < 4; ++i) {
    world.harness.input().Tap(engine::KeyCode::E);
    world.harness.Step(1);
    order.push_back(set->currentIndex());
  }
  // From 2 the cycle skips the uncarried 3, 5 and 6, and after 7 it wraps round to 2.
  EXPECT_EQ(order, (std::vector<int>{4, 7, 2, 4}));
  // The other key goes backwards, from 4 to 2.
  world.harness.input().Tap(engine::KeyCode::Q);
  world.harness.Step(1);
  EXPECT_EQ(set->currentIndex(), 2);
}

TEST_F(WeaponSetTest, WeaponPickupGivesTheWeaponOrItsAmmunitionAndAlwaysRunsTheHook) {
  Start(0);
  world.harness.Step(1);
  auto& rifle = world.Spawn("kit/WeaponPickup", {0, 0, 1.5f});  // "Rifle", position 3
  WalkThrough();
  EXPECT_EQ(set->currentIndex(), 3) << "a new weapon is wielded at once";
  EXPECT_TRUE(set->weaponAt(3)->carried);
  EXPECT_FALSE(rifle.activeSelf());
  EXPECT_EQ(messages, std::vector<std::string>{"Picked Up Rifle"});

  // Carried already: the pickup gives rounds; an empty name still shows the message.
  player->transform().SetPosition({0, 0, 0});
  world.harness.Step(2);
  // Leaves room for the pickup's rounds to show: the count rises by 230 to 240.
  set->weaponAt(3)->spareRounds = 10;
  auto& second = world.Spawn("kit/WeaponPickup", {0, 0, 1.5f});
  second.GetComponent<WeaponPickup>()->displayName = "";
  WalkThrough();
  EXPECT_EQ(set->weaponAt(3)->spareRounds, 240);
  // The list still holds the first pickup's message, and the next line reads index 1, so the size
  // must be right first.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1], "Picked Up ");
}

TEST_F(WeaponSetTest, EveryAmmunitionPickupFeedsTheChosenGun) {
  Start(1);  // the rifle, at position 3
  world.harness.Step(1);
  auto& near = world.Spawn("kit/AmmoPickup", {0, 0, 1.5f});
  auto& far = world.Spawn("kit/AmmoPickup", {10, 0, 10});
  // Both numbers differ from the chosen gun's 3, so finding 3 afterwards proves they were
  // replaced. The far pickup lies off the walking path and shows that this does not depend on
  // being touched.
  near.GetComponent<AmmoPickup>()->weaponNumber = 6;
  far.GetComponent<AmmoPickup>()->weaponNumber = 2;
  world.harness.Step(1);
  EXPECT_EQ(near.GetComponent<AmmoPickup>()->weaponNumber, 3) << "replaced before the first frame";
  EXPECT_EQ(far.GetComponent<AmmoPickup>()->weapon(), set->weaponAt(3));

  Weapon& rifle = *set->weaponAt(3);
  // Emptied so that the refill is visible.
  rifle.spareRounds = 0;
  WalkThrough();
  EXPECT_EQ(rifle.spareRounds, rifle.maximumSpareRounds);
  EXPECT_FALSE(near.activeSelf());
  EXPECT_EQ(set->weaponAt(6)->spareRounds, 25) << "the scene's weapon number no longer counts";
}

}  // namespace
}  // namespace kit
