// What the kit plays, and from where: every gun and the knife through the player's own
// audio (fire, empty, reload, draw), the player's body (footsteps by pace, the jump,
// the landing, raising the sights), an enemy's shots, steps and death from its 3D
// source, the impacts of shots placed where they struck, and the hit hook's report of
// each hit on a living enemy.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>

#include "KitWorld.h"
#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "kit/Enemy.h"
#include "kit/EnemyAI.h"
#include "kit/Hooks.h"
#include "kit/Player.h"
#include "kit/ShotEffects.h"
#include "kit/Walker.h"
#include "kit/Weapon.h"
#include "kit/WeaponSet.h"

namespace kit {
namespace {

// Puts a player on a floor and listens by reading the one-shots that an audio source has started,
// picking out the new ones by serial number. Started reports what is new since it was last asked
// about that source, and Heard does so frame by frame over a stretch of time. The tests press real
// input or damage an enemy, step the world and look for clip names. Since asking also uses up the
// news, a call whose result is dropped clears earlier sounds before the part that counts.
class SoundEventsTest : public ::testing::Test {
 protected:
  SoundEventsTest() {
    world.Floor();
    player = &world.SpawnPlayer({0, 0, 0});
    world.harness.Step(2);
    voice = player->GetComponent<engine::AudioSource>();
  }

  // Names of the one-shots the source started since the last call.
  std::vector<std::string> Started(engine::AudioSource& source) {
    std::vector<std::string> names;
    // An unknown source starts from 0 in the map, so its first call names what is in the list with
    // a serial above that. The mark is moved after the loop, or nothing would count as new, and it
    // relies on the newest one-shot being last.
    for (const auto& shot : source.activeOneShots())
      if (shot.serial > seen_[&source]) names.push_back(shot.clip.name);
    if (!source.activeOneShots().empty()) seen_[&source] = source.activeOneShots().back().serial;
    return names;
  }
  // Steps for seconds and names every one-shot the source started meanwhile.
  std::vector<std::string> Heard(engine::AudioSource& source, double seconds) {
    std::vector<std::string> names = Started(source);
    // The small margin stops rounding in the summed frame times from adding a frame. Looking after
    // every frame catches short sounds that could be over by the end.
    for (double t = 0; t < seconds - 1e-9; t += world.harness.frameSeconds()) {
      world.harness.Step();
      for (auto& name : Started(source)) names.push_back(name);
    }
    return names;
  }
  static bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  Weapon& Wield(int index) {
    WeaponSet& set = *player->weaponSet();
    // Give is relied on to bring the weapon to hand as well, since the next line returns whatever
    // is current.
    set.Give(index);
    return *set.current();
  }
  void Hold(bool down) {
    if (down) world.harness.input().MouseDown(0);
    else world.harness.input().MouseUp(0);
  }

  testing::KitWorld world;
  Player* player = nullptr;
  engine::AudioSource* voice = nullptr;
  std::map<engine::AudioSource*, unsigned> seen_;
};

TEST_F(SoundEventsTest, EveryGunAndTheKnifeSoundsThroughThePlayersAudio) {
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->spatialBlend, 0.0f) << "the player's own sounds are in the head, not placed";
  const char* guns[] = {"Pistol", "Rifle", "Shotgun", "SMG", "Sniper", "LMG"};
  // Index 1 is the knife and 2 to 7 are the guns, hence the shift by two below: index 3 reads
  // "Rifle".
  for (int index = 1; index <= 7; ++index) {
    Weapon& weapon = Wield(index);
    SCOPED_TRACE(weapon.displayName);
    EXPECT_TRUE(Has(Started(*voice), "WeaponDraw")) << "taking it out";
    // Time for the draw to finish before the trigger is pressed.
    world.harness.Run(0.5);
    Hold(true);
    world.harness.Step(2);
    Hold(false);
    world.harness.Step(1);
    auto fired = Started(*voice);
    if (index == 1) {
      EXPECT_TRUE(Has(fired, "KnifeSwing"));
      continue;
    }
    std::string gun = guns[index - 2];
    EXPECT_TRUE(Has(fired, gun + "Shot")) << ::testing::PrintToString(fired);
    weapon.roundsInMagazine = 0;
    world.harness.Run(2);
    // Drops whatever sounded in the two seconds, so the check below hears the press alone.
    Started(*voice);
    weapon.spareRounds = 0;
    Hold(true);
    world.harness.Step(2);
    Hold(false);
    EXPECT_TRUE(Has(Started(*voice), gun + "Empty"));
    // A reload needs something to load, and the reserve has just been emptied for the dry press.
    weapon.spareRounds = 10;
    world.harness.input().Tap(engine::KeyCode::R);
    world.harness.Step(1);
    EXPECT_TRUE(Has(Started(*voice), gun + "Reload"));
    // Lets the reload run out before the next weapon is taken up.
    world.harness.Run(weapon.reloadTime + 0.1);
  }
}

TEST_F(SoundEventsTest, FootstepsKeepTimeWithThePaceAndTheBodyIsHeardJumpingAndLanding) {
  auto stepsIn = [&](double seconds) {
    Started(*voice);
    int steps = 0;
    for (double t = 0; t < seconds; t += world.harness.frameSeconds()) {
      world.harness.Step();
      auto names = Started(*voice);
      steps += static_cast<int>(std::count(names.begin(), names.end(), "Footstep"));
    }
    return steps;
  };
  EXPECT_EQ(stepsIn(1), 0) << "standing still";
  world.harness.input().Press(engine::KeyCode::W);
  // Half a second to get up to pace, so that the count covers steady walking; the run gets the
  // same.
  world.harness.Run(0.5);
  int walking = stepsIn(2);
  world.harness.input().Press(engine::KeyCode::LeftShift);
  world.harness.Run(0.5);
  int running = stepsIn(2);
  world.harness.input().Release(engine::KeyCode::LeftShift);
  world.harness.input().Release(engine::KeyCode::W);
  // Four in two seconds is a floor for the pace, not the exact rhythm.
  EXPECT_GE(walking, 4);
  EXPECT_GT(running, walking) << "a run takes quicker steps";

  world.harness.Run(0.5);
  Started(*voice);
  world.harness.input().Press(engine::KeyCode::Space);
  world.harness.Step(2);
  world.harness.input().Release(engine::KeyCode::Space);
  EXPECT_TRUE(Has(Started(*voice), "Jump"));
  // The jump has already been used up by the check before, so this listens from the rise to the
  // landing.
  EXPECT_TRUE(Has(Heard(*voice, 1.2), "Land"));
}

TEST_F(SoundEventsTest, AimingRaisesTheSightsWithASound) {
  world.harness.Run(0.5);
  Started(*voice);
  world.harness.input().MouseDown(1);
  world.harness.Step(2);
  EXPECT_TRUE(player->zoomed);
  EXPECT_TRUE(Has(Started(*voice), "AimIn"));
  // The button stays down throughout, so a sound tied to holding it, and not to the sights coming
  // up, would be heard again here.
  world.harness.Step(10);
  EXPECT_TRUE(Started(*voice).empty()) << "once, as the sights come up";
}

TEST_F(SoundEventsTest, AnEnemysShotsStepsAndDeathComeFromWhereItIs) {
  // Turned by 180 degrees, from z = 12 it faces the player at the origin.
  Enemy& enemy = world.SpawnEnemy({0, 0, 12}, 180);
  auto* source = enemy.GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->spatialBlend, 1.0f);
  std::vector<std::string> all = Heard(*source, 5);
  EXPECT_TRUE(Has(all, "EnemyRifleShot")) << "it saw the player and fired";
  EXPECT_TRUE(Has(all, "FootstepHeavy")) << "it closed in";
  enemy.Damage(1000, {0, 0, -1}, {0, 0, 0}, nullptr, false, false);
  EXPECT_TRUE(Has(Started(*source), "EnemyDeath"));
}

TEST_F(SoundEventsTest, ShotsReportWhereTheyStruckAndTheHitHookTellsHeadsAndKills) {
  auto& effectsObject = world.harness.CreateObject("effects");
  // On the same object as the effects, which play their impacts through it; the test reads them
  // from there.
  auto* impacts = effectsObject.AddComponent<engine::AudioSource>();
  impacts->playOnAwake = false;
  auto* effects = effectsObject.AddComponent<ShotEffects>();
  effects->surfaceSound = {"BulletImpact", 0.55f};
  effects->bodySound = {"BodyHit", 0.22f};
  std::vector<std::tuple<Enemy*, bool, bool>> hits;
  Hooks::Get().playerHitEnemy = [&](Enemy& enemy, bool head, bool killed) { hits.emplace_back(&enemy, head, killed); };
  Enemy& enemy = world.SpawnEnemy({0, 0, 8}, 180);
  // Without its AI the enemy keeps its place in the line of fire while the rifle is made ready.
  enemy.GetComponent<EnemyAI>()->SetEnabled(false);
  // A body shot of 22 would leave 8, so a kill with one round also confirms the threefold damage
  // to the head.
  enemy.hitPoints = 30;
  Weapon& rifle = Wield(3);
  // No spread, hipfire or aimed, so the round goes exactly where the eye looks.
  rifle.spread = rifle.aimSpread = 0;
  world.harness.Run(0.5);

  // The eye is at the head's height: the first shot meets the head.
  Hold(true);
  world.harness.Step(1);
  Hold(false);
  world.harness.Step(1);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(std::get<0>(hits[0]), &enemy);
  EXPECT_TRUE(std::get<1>(hits[0]));
  EXPECT_TRUE(std::get<2>(hits[0])) << "22 damage times 3 on the head kills 30 hit points";
  ASSERT_FALSE(impacts->activeOneShots().empty());
  // Refers into the source's list, so it is read before the world steps on and the list changes.
  const auto& thud = impacts->activeOneShots().back();
  EXPECT_EQ(thud.clip.name, "BodyHit");
  EXPECT_TRUE(thud.placed);
  EXPECT_NEAR(thud.position.z, 8, 0.5f);

  // A shot into a corpse is no hit on a living enemy; one into the floor sounds there.
  world.harness.Run(0.5);
  Hold(true);
  world.harness.Step(1);
  Hold(false);
  // Still the one hit from before: the second shot added no report.
  EXPECT_EQ(hits.size(), 1u);
  // A second of looking down brings the aim to the floor; the axis is then cleared so the view
  // rests while the shot is fired.
  world.harness.input().SetAxis("Look Y", -1);
  world.harness.Run(1);
  world.harness.input().ClearAxis("Look Y");
  Hold(true);
  world.harness.Step(1);
  Hold(false);
  const auto& crack = impacts->activeOneShots().back();
  EXPECT_EQ(crack.clip.name, "BulletImpact");
  EXPECT_NEAR(crack.position.y, 0, 0.05f) << "on the floor";
}

}  // namespace
}  // namespace kit
