// The wielded weapon's step: firing, magazine and reload arithmetic, melee swings, the
// weapon hook, and the pause; and the player's auto-fire step that drives it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "KitWorld.h"
#include "engine/core/Runtime.h"
#include "engine/physics/LayerMask.h"
#include "kit/Enemy.h"
#include "kit/EnemyAI.h"
#include "kit/Hooks.h"
#include "kit/Player.h"
#include "kit/PlayerInput.h"
#include "kit/Reticle.h"
#include "kit/Weapon.h"
#include "kit/WeaponSet.h"

namespace kit {
namespace {

using kit::testing::kPistol;

// Runs the weapon in hand frame by frame and checks its rounds, reloads, hits and reports. The
// weapon hook writes each frame's magazine and spare count into reports, which the constructor
// clears after the player's first two frames, so a test sees only its own. Input goes in as mouse
// and key events and is read on the next step. AutoFireTest builds on the same world and lets the
// player's aim press the trigger instead of the mouse.
class WeaponTest : public ::testing::Test {
 protected:
  WeaponTest() {
    Hooks::Get().weaponStep = [this](int magazine, int spare) { reports.emplace_back(magazine, spare); };
    world.Floor();
    player = &world.SpawnPlayer({0, 0, 0});
    world.harness.Step(2);
    reports.clear();
  }

  Weapon& Wielded() { return *player->weapon(); }
  // Gives and wields the weapon at index, ready to fire.
  Weapon& Wield(int index) {
    WeaponSet& set = *player->weaponSet();
    set.Give(index);
    // A draw time of zero skips the wait for the gun to come up, so no frames need to run before
    // it can fire.
    set.current()->Draw(0);
    return *set.current();
  }
  void HoldFire(bool down) {
    if (down) world.harness.input().MouseDown(0);
    else world.harness.input().MouseUp(0);
  }
  Enemy& PassiveEnemy(glm::vec3 position) {
    Enemy& enemy = world.SpawnEnemy(position, 180);
    // With its mind switched off the enemy stays where it was put and does not shoot back, so hit
    // points and distances are predictable.
    enemy.GetComponent<EnemyAI>()->SetEnabled(false);
    return enemy;
  }

  testing::KitWorld world;
  Player* player = nullptr;
  std::vector<std::pair<int, int>> reports;
};

TEST_F(WeaponTest, FirearmStepReportsItsRoundsEveryFrameWhileTimeRuns) {
  Weapon& pistol = Wielded();
  ASSERT_EQ(player->weaponSet()->currentIndex(), kPistol);
  world.harness.Step(3);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports.back(), std::make_pair(12, 60));

  reports.clear();
  engine::Time::SetTimeScale(0);
  // Pressed during the pause and kept down, to show that the shot is held back and not lost.
  HoldFire(true);
  world.harness.Step(10);
  EXPECT_TRUE(reports.empty()) << "the step does not run while game time stands still";
  EXPECT_EQ(pistol.roundsInMagazine, 12) << "nor does the weapon fire";
  engine::Time::SetTimeScale(1);
  world.harness.Step(1);
  // The report already counts the shot fired in the same frame: 11 and not 12.
  EXPECT_EQ(reports.back(), std::make_pair(11, 60)) << "the held trigger fires as soon as time runs";
}

TEST_F(WeaponTest, MeleeWeaponAndEmptyHandsLeaveTheHookAlone) {
  for (int index : {0, 1}) {
    SCOPED_TRACE(index == 0 ? "empty hands" : "knife");
    Wield(index);
    reports.clear();
    HoldFire(true);
    world.harness.Step(30);
    HoldFire(false);
    world.harness.Step(1);
    EXPECT_TRUE(reports.empty());
  }
}

TEST_F(WeaponTest, HeldFireShootsAtTheFireRateUntilTheMagazineIsEmptyThenReloads) {
  Weapon& pistol = Wielded();  // 4 shots a second, 12 in the magazine, 1.4 s reload
  HoldFire(true);
  world.harness.Run(1.0);
  // At 4 a second the shots fall at about 0, 0.25, 0.5 and 0.75 s; the fifth is due only after
  // this second.
  EXPECT_EQ(pistol.roundsInMagazine, 12 - 4);
  // The twelfth shot leaves at about 2.75 s, so at 3.3 s the magazine is empty and the 1.4 s
  // reload is still under way.
  world.harness.Run(2.3);
  EXPECT_EQ(pistol.roundsInMagazine, 0);
  EXPECT_TRUE(pistol.reloading) << "an empty magazine under a held trigger reloads";
  HoldFire(false);
  world.harness.Run(1.5);
  EXPECT_FALSE(pistol.reloading);
  EXPECT_EQ(pistol.roundsInMagazine, 12);
  // All 12 rounds came out of the spare 60.
  EXPECT_EQ(pistol.spareRounds, 48);
  EXPECT_EQ(reports.back(), std::make_pair(12, 48));
}

TEST_F(WeaponTest, ReloadMovesWhatTheMagazineLacksAndWhatIsLeft) {
  struct Case {
    const char* name;
    int magazine, spare;
    // Whether pressing R begins a reload at all.
    bool starts;
    int magazineAfter, spareAfter;
  };
  // A reload moves the smaller of the room and the spare rounds. With 5 in a magazine of 12 the
  // room is 7, so 60 spare become 53; with only 3 spare, the magazine ends at 8.
  for (const Case& test : {Case{"a partial magazine", 5, 60, true, 12, 53},
                           Case{"fewer spare rounds than room", 5, 3, true, 8, 0},
                           Case{"a full magazine", 12, 60, false, 12, 60},
                           Case{"no spare rounds", 5, 0, false, 5, 0}}) {
    SCOPED_TRACE(test.name);
    Weapon& pistol = Wielded();
    // The same pistol serves every case, so both counts are set anew each time.
    pistol.roundsInMagazine = test.magazine;
    pistol.spareRounds = test.spare;
    world.harness.input().Tap(engine::KeyCode::R);
    world.harness.Step(1);
    EXPECT_EQ(pistol.reloading, test.starts);
    world.harness.Run(1.5);
    EXPECT_FALSE(pistol.reloading);
    EXPECT_EQ(pistol.roundsInMagazine, test.magazineAfter);
    EXPECT_EQ(pistol.spareRounds, test.spareAfter);
  }
}

TEST_F(WeaponTest, SwitchingAwayAbandonsAReloadAndPickupsCapSpareRounds) {
  Weapon& pistol = Wielded();
  pistol.roundsInMagazine = 2;
  pistol.StartReload();
  Wield(3);
  EXPECT_FALSE(pistol.reloading);
  EXPECT_EQ(pistol.roundsInMagazine, 2) << "nothing moved";
  // The abandoned reload took nothing from the 60 spare rounds, so 60 of the 100 offered fit.
  EXPECT_EQ(pistol.AddSpareRounds(100), 60) << "up to the maximum of 120";
  EXPECT_EQ(pistol.spareRounds, 120);
}

TEST_F(WeaponTest, ShotsDamageTheEnemyTheyHitThroughItsBodyPart) {
  Enemy& enemy = PassiveEnemy({0, 0, 10});
  Weapon& pistol = Wielded();
  // Without spread the shot goes exactly where the player looks, so the part it hits is certain.
  pistol.spread = 0;
  world.harness.input().Tap(engine::KeyCode::Mouse0);
  world.harness.Step(1);
  EXPECT_EQ(pistol.roundsInMagazine, 11);
  // The head triples the pistol's 25 points, which leaves 25 of 100.
  EXPECT_FLOAT_EQ(enemy.hitPoints, 100 - 25 * 3) << "a level shot from the eyes meets the head";
}

TEST_F(WeaponTest, KnifeBlowLandsAfterItsSwingDelay) {
  Enemy& enemy = PassiveEnemy({0, 0, 1.2f});
  Wield(1);  // swing delay 0.25 s, 50 damage
  world.harness.input().Tap(engine::KeyCode::Mouse0);
  world.harness.Step(1);
  EXPECT_TRUE(player->weapon()->shooting);
  EXPECT_FLOAT_EQ(enemy.hitPoints, 100);
  // Together with the first frame this passes the 0.25 s swing delay.
  world.harness.Run(0.3);
  EXPECT_LT(enemy.hitPoints, 100);
}

// The hook reads the autoFire member on each call, so a test can switch it off half way.
class AutoFireTest : public WeaponTest {
 protected:
  AutoFireTest() { Hooks::Get().autoFireOn = [this] { return autoFire; }; }
  // Layer names are shared by the whole process, so names changed by a test are put back before
  // the next one.
  ~AutoFireTest() override { engine::LayerMask::ResetToDefaults(); }
  bool autoFire = true;
};

TEST_F(AutoFireTest, EnemyPartOnLayer13FocusesAndFiresWithoutTheControl) {
  PassiveEnemy({0, 0, 10});
  Weapon& pistol = Wielded();
  world.harness.Step(1);
  EXPECT_TRUE(player->focus);
  EXPECT_TRUE(player->reticle->focused);
  EXPECT_TRUE(player->input().fireHold);
  // One step was enough: the aim set the trigger before the weapon read it in the same frame.
  EXPECT_EQ(pistol.roundsInMagazine, 11) << "the weapon fired as if the control were held";

  autoFire = false;
  world.harness.Step(1);
  EXPECT_FALSE(player->input().fireHold) << "without auto fire the input state's own value stands";
  // Focus keeps its last value, since nothing runs to clear it.
  EXPECT_TRUE(player->focus) << "and the step no longer runs";
}

TEST_F(AutoFireTest, HitOnAnotherLayerClearsAndNoHitChangesNothing) {
  // The name "NPCs" moved to layer 14: the ray still finds the part, but it is not on 13.
  engine::GameObject& enemy = PassiveEnemy({0, 0, 10}).gameObject();
  // Passing true takes in inactive children too, so that no body part stays behind on layer 13.
  for (auto* part : enemy.GetComponentsInChildren<engine::Transform>(true))
    if (part->gameObject().layer() == 13) part->gameObject().SetLayer(14);
  engine::LayerMask::SetLayerName(13, "");
  engine::LayerMask::SetLayerName(14, "NPCs");
  engine::GameObject& aiming = player->gameObject();
  aiming.GetComponent<Player>()->Awake();  // the mask is taken on waking

  // Set by hand, so that a cleared value can only come from the step.
  player->focus = true;
  player->reticle->focused = true;
  world.harness.Step(1);
  EXPECT_FALSE(player->focus);
  EXPECT_FALSE(player->reticle->focused);
  EXPECT_FALSE(player->input().fireHold);

  player->transform().SetEulerAngles({0, 180, 0});  // nothing behind
  player->focus = true;
  player->reticle->focused = true;
  world.harness.Step(1);
  EXPECT_TRUE(player->focus);
  EXPECT_TRUE(player->reticle->focused);
  // Neither half of the test fired a round, even while the focus was still set.
  EXPECT_EQ(Wielded().roundsInMagazine, 12);
}

}  // namespace
}  // namespace kit
