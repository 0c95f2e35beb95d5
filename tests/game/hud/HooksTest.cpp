// The game's side of the kit's hook points, from a kit hit to what the player sees: the
// kill and head-shot counts and texts, the enemy's map icon, the health bar, the ammo
// read-out, the pickup pop-up and auto fire.
#include <gtest/gtest.h>

#include <algorithm>

#include "../LevelFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Slider.h"
#include "game/hud/AmmoManager.h"
#include "game/hud/CreateMyIconOnMap.h"
#include "game/hud/HealthManager.h"
#include "game/hud/KillsScript.h"
#include "kit/BodyPart.h"
#include "kit/PlayerInput.h"
#include "kit/Weapon.h"
#include "kit/WeaponPickup.h"
#include "kit/WeaponSet.h"
#include "minimap/Marker.h"

namespace game::leveltest {
namespace {

class HooksTest : public LevelFixture {
 protected:
  kit::BodyPart& Head(kit::Enemy& enemy) {
    return *enemy.transform().Find("Head")->gameObject().GetComponent<kit::BodyPart>();
  }
  /// A player's hit on the head from distance metres in front of it.
  void ShootHead(kit::Enemy& enemy, float damage, float distance = 5, bool explosion = false) {
    kit::BodyPart& head = Head(enemy);
    glm::vec3 from = head.transform().position() + glm::vec3(0, 0, -distance);
    head.Hit(damage, {0, 0, 1}, from, &player().gameObject(), true, explosion);
  }
  int HeadShotPopUps() const {
    return static_cast<int>(std::count(popUpsShown().begin(), popUpsShown().end(), "Head Shot!!!"));
  }
  float Health() { return Object("health").GetComponent<engine::Slider>()->value(); }
};

TEST_F(HooksTest, AKillByAnyoneCountsRefreshesTheTextAndTakesTheEnemyOffTheMap) {
  Launch();
  kit::Enemy& enemy = *Enemies(1)[0];
  auto& icon = *enemy.GetComponent<CreateMyIconOnMap>();
  ASSERT_NE(icon.icon(), nullptr);
  ASSERT_TRUE(enemy.GetComponent<minimap::Marker>()->visible());

  Kill(enemy);  // not the player's hit
  EXPECT_EQ(mission().NPCKilled, 1);
  EXPECT_EQ(TextOf("kills"), "1 / 3");
  EXPECT_EQ(mission().HeadShots, 0);
  EXPECT_EQ(TextOf("headShots"), "00");
  EXPECT_FALSE(icon.icon()->activeSelf());
  EXPECT_FALSE(enemy.GetComponent<minimap::Marker>()->active);
  // A dead enemy is never counted twice.
  Kill(enemy);
  EXPECT_EQ(mission().NPCKilled, 1);
}

TEST_F(HooksTest, AKillingHeadShotRaisesBothCountsAndShowsItsPopUp) {
  Level(1)["HeadShotLevel"] = true;
  Level(1)["NumberOfHeadshots"] = 5;
  Launch();
  EXPECT_EQ(TextOf("headShots"), "00 / 05");
  HeadShot(*Enemies(1)[0]);
  EXPECT_EQ(mission().NPCKilled, 1);
  EXPECT_EQ(mission().HeadShots, 1);
  EXPECT_EQ(TextOf("kills"), "1 / 3");
  EXPECT_EQ(TextOf("headShots"), "01 / 05");
  Step();
  EXPECT_EQ(PopUps(), std::vector<std::string>{"Head Shot!!!"});
}

TEST_F(HooksTest, OnlyAPlayersKillingHitFromNearbyAndNotByAnExplosionScoresAHeadShot) {
  Launch();
  std::vector<kit::Enemy*> enemies = Enemies(1);
  ShootHead(*enemies[0], 10);  // 30 after the head's multiplier: the enemy lives
  EXPECT_EQ(mission().HeadShots, 0);
  ShootHead(*enemies[0], 1000);  // that part can still score
  EXPECT_EQ(mission().HeadShots, 1);
  ShootHead(*enemies[0], 1000);  // each head part scores once
  EXPECT_EQ(mission().HeadShots, 1);

  ShootHead(*enemies[1], 1000, 500);  // 500 units is too far
  ShootHead(*enemies[2], 1000, 5, /*explosion=*/true);
  EXPECT_EQ(mission().HeadShots, 1);
  EXPECT_EQ(mission().NPCKilled, 3);
  Step();
  EXPECT_EQ(HeadShotPopUps(), 1);
}

TEST_F(HooksTest, AHeadHitOnAnEnemyAlreadyDeadScoresButDoesNotCountAKill) {
  Launch();
  kit::Enemy& enemy = *Enemies(1)[0];
  Kill(enemy);
  ShootHead(enemy, 1);
  EXPECT_EQ(mission().HeadShots, 1);
  EXPECT_EQ(mission().NPCKilled, 1);
  EXPECT_EQ(TextOf("headShots"), "01");
}

TEST_F(HooksTest, TheKillsTextIsABareCountInAPureDefendMissionAndHeadShotsGrowPastTwoDigits) {
  Level(1)["DefendFlag"] = true;
  Level(1)["TimeToDefend"] = 300;
  Level(1)["HeadShotLevel"] = true;
  Level(1)["NumberOfHeadshots"] = 5;
  Launch();
  Kill(*Enemies(1)[0]);
  EXPECT_EQ(TextOf("kills"), "1");
  mission().HeadShots = 99;
  HeadShot(*Enemies(1)[1]);
  EXPECT_EQ(TextOf("headShots"), "100 / 05");
}

TEST_F(HooksTest, TheHealthBarIsFullUntilTheFirstDamageThenShowsTheShareOfThePlayersOwnMaximumLeft) {
  Launch();
  EXPECT_FLOAT_EQ(player().hitPoints, 110);
  float full = Object("health").GetComponent<engine::Slider>()->maxValue;
  EXPECT_FLOAT_EQ(Health(), full);
  player().Damage(30, nullptr, false);
  EXPECT_FLOAT_EQ(Health(), full * 80 / 110) << "80 of the player's 110, not of 100";
  player().hitPoints = 110;  // healing is the kit's and moves nothing
  Step();
  EXPECT_FLOAT_EQ(Health(), full * 80 / 110);
  player().invulnerable = true;
  player().Damage(30, nullptr, false);
  EXPECT_FLOAT_EQ(Health(), full * 80 / 110);
  player().invulnerable = false;
  player().Damage(150, nullptr, false);
  EXPECT_FLOAT_EQ(Object("health").GetComponent<HealthManager>()->HealthPoints, -40);
  EXPECT_FLOAT_EQ(Health(), 0);  // the slider keeps to its own range
}

TEST_F(HooksTest, TheAmmoTextFollowsTheWieldedFirearmAndKeepsItsNumbersForMelee) {
  Launch();
  Step(2);
  EXPECT_EQ(TextOf("ammo"), "12 / 60");  // the pistol, the shop's gun 0
  kit::WeaponSet& weapons = *player().weaponSet();
  weapons.current()->roundsInMagazine = 7;
  Step();
  EXPECT_EQ(TextOf("ammo"), "7 / 60");
  ASSERT_TRUE(weapons.Give(1));  // the knife
  weapons.Select(1);
  Step(60);
  ASSERT_TRUE(weapons.current()->isMelee());
  EXPECT_EQ(TextOf("ammo"), "7 / 60");
  mission().Pause();
  AmmoManager::AmmoLeft = 3;  // what a step would write; paused, no step does
  Step();
  EXPECT_EQ(TextOf("ammo"), "3 / 60");
}

TEST_F(HooksTest, AWeaponPickupShowsItsNameWhateverItGave) {
  // The second pickup names no weapon the player has, so it gives nothing.
  for (const char* name : {"Rifle", ""}) {
    SCOPED_TRACE(name);
    LevelWorld world;
    world.Launch();
    engine::GameObject& pickup = world.harness().CreateObject("Pickup");
    pickup.transform().SetPosition(world.player().transform().position());
    auto& collider = *pickup.AddComponent<engine::SphereCollider>();
    collider.isTrigger = true;
    pickup.AddComponent<kit::WeaponPickup>()->displayName = name;
    pickup.GetComponent<kit::WeaponPickup>()->weaponIndex = *name ? 3 : 99;
    world.Step(3);
    EXPECT_EQ(world.popUpsShown(), std::vector<std::string>{std::string("Picked Up ") + name});
    EXPECT_EQ(pickup.GetComponent<kit::WeaponPickup>()->lastPickupGave, *name != '\0');
  }
}

TEST_F(HooksTest, AutoFireShootsAnEnemyInTheRayAndStopsWhenSwitchedOff) {
  Launch();
  Step(60);  // the weapon is drawn
  kit::Enemy& enemy = *Enemies(1)[0];
  const engine::Transform& aim = player().weaponSet()->transform();
  enemy.transform().SetPosition(aim.position() + aim.forward() * 6.0f - glm::vec3(0, 1.3f, 0));
  engine::Physics::SyncTransforms();
  kit::Weapon& pistol = *player().weapon();
  int rounds = pistol.roundsInMagazine;

  Step(30);
  EXPECT_EQ(pistol.roundsInMagazine, rounds);  // nobody pulls the trigger

  mission().AutoFireToggle();
  Step(30);
  EXPECT_TRUE(player().focus);
  EXPECT_LT(pistol.roundsInMagazine, rounds);

  mission().AutoFireToggle();
  Step(2);
  rounds = pistol.roundsInMagazine;
  Step(30);
  EXPECT_EQ(pistol.roundsInMagazine, rounds);
  EXPECT_FALSE(player().input().fireHold);
}

}  // namespace
}  // namespace game::leveltest
