// How the weapon in hand feels: its spread as moving, crouching, aiming and firing
// change it (and the shots keeping to it), the view's kick and its recovery, the muzzle
// flash for a frame, the view model's poses (sights to the centre, kick, reload, draw,
// bob and the setting that stops it, the scope), an enemy's flinch, and the effects a
// shot leaves where it strikes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "KitWorld.h"
#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/Animator.h"
#include "engine/media/Light.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ModelRenderer.h"
#include "engine/media/ParticleSystem.h"
#include "engine/scene/JsonPrefab.h"
#include "kit/Enemy.h"
#include "kit/EnemyAI.h"
#include "kit/Hooks.h"
#include "kit/Player.h"
#include "kit/PlayerSettings.h"
#include "kit/ShotEffects.h"
#include "kit/ViewModel.h"
#include "kit/Walker.h"
#include "kit/Weapon.h"
#include "kit/WeaponSet.h"

namespace kit {
namespace {

// Plays short scenes with a simulated mouse and keyboard and measures what the weapon, the camera
// rig and the shot effects show for them. WeaponFeelTest spawns a player on a floor; its tests
// wield a gun, hold or release buttons, run the world for a time and compare poses, spread or
// clips before and after. ShotEffectsTest adds an effects object and mostly reports hand-made
// shots straight to the Battlefield, so that no weapon is needed. Buttons and keys stay down until
// a test releases them, so each press needs its matching release. The constants are positions in
// the weapon set's list.
constexpr int kPistol = 2, kRifle = 3, kSniper = 6;

// The player and the world are shared by the helpers; weapons belong to the player's weapon set,
// and the helpers hand out references into it.
class WeaponFeelTest : public ::testing::Test {
 protected:
  WeaponFeelTest() {
    world.Floor();
    player = &world.SpawnPlayer({0, 0, 0});
    // Lets the player wake and wield its first weapon, which happens on the first frame and not on
    // spawning.
    world.harness.Step(2);
  }

  Weapon& Wield(int index) {
    WeaponSet& set = *player->weaponSet();
    set.Give(index);
    // Half a second outlasts the raising of the gun, so tests start from its resting pose. A test
    // that looks at the draw itself calls Give directly and skips this wait.
    world.harness.Run(0.5);
    return *set.current();
  }
  void Hold(bool down) {
    if (down) world.harness.input().MouseDown(0);
    else world.harness.input().MouseUp(0);
  }
  void Aim(bool down) {
    if (down) world.harness.input().MouseDown(1);
    else world.harness.input().MouseUp(1);
  }
  ViewModel& view() { return *player->weaponSet()->GetComponent<ViewModel>(); }
  engine::Transform& rig() { return *player->cameraRig; }
  // A sight on the weapon's model, low and to the right as a view model holds it.
  engine::Transform& GiveSight(Weapon& weapon) {
    // Being a child of the weapon, the sight follows every pose the view model gives the gun. Its
    // offset from the axis is sqrt(0.2² + 0.18²), about 0.27, which is what the hip check of over
    // 0.2 relies on.
    engine::GameObject& sight = world.harness.CreateObject("Sight", &weapon.transform());
    sight.transform().SetLocalPosition({0.2f, -0.18f, 0.8f});
    weapon.sight = &sight.transform();
    return sight.transform();
  }

  testing::KitWorld world;
  Player* player = nullptr;
};

TEST_F(WeaponFeelTest, TheSpreadWidensWithMovingAndFiringAndNarrowsCrouchedAndAimed) {
  Weapon& rifle = Wield(kRifle);
  // The resting spread is the yardstick for the whole test, so each later phase lets go of its
  // keys and waits before the next one starts; otherwise two effects would mix in one reading.
  float still = rifle.currentSpread();
  EXPECT_NEAR(still, rifle.spread, 1e-4f);
  world.harness.input().Press(engine::KeyCode::W);
  world.harness.Run(0.5);
  float walking = rifle.currentSpread();
  world.harness.input().Press(engine::KeyCode::LeftShift);
  world.harness.Run(0.5);
  float running = rifle.currentSpread();
  world.harness.input().Release(engine::KeyCode::LeftShift);
  world.harness.input().Release(engine::KeyCode::W);
  world.harness.Run(0.5);
  EXPECT_GT(walking, still);
  EXPECT_GT(running, walking);
  world.harness.input().Press(engine::KeyCode::C);
  world.harness.Run(0.5);
  EXPECT_LT(rifle.currentSpread(), still) << "crouched";
  world.harness.input().Release(engine::KeyCode::C);
  world.harness.Run(0.5);
  Aim(true);
  world.harness.Run(0.5);
  EXPECT_NEAR(rifle.currentSpread(), rifle.aimSpread, 1e-4f);
  Aim(false);
  // Gives the aim time to fade, so that the burst starts from the hip and can be compared with the
  // standing spread.
  world.harness.Run(0.3);
  Hold(true);
  world.harness.Run(0.5);
  Hold(false);
  world.harness.Step(1);
  float firing = rifle.currentSpread();
  // A single shot adds at most spreadPerShot, so passing that margin shows that the bloom of
  // several shots adds up; the next check holds it under its cap.
  EXPECT_GT(firing, still + rifle.spreadPerShot) << "the bloom of a burst";
  EXPECT_LE(firing, still + rifle.maximumBloom + 1e-4f);
  // The resting spread leaves the bloom out, so it already equals the still value while the
  // current spread is wide.
  EXPECT_NEAR(rifle.restingSpread(), still, 1e-4f) << "what it settles to";
  world.harness.Run(2);
  EXPECT_NEAR(rifle.currentSpread(), still, 1e-4f) << "it settles";
}

TEST_F(WeaponFeelTest, ShotsKeepInsideTheSpreadTheCrosshairShows) {
  Weapon& rifle = Wield(kRifle);
  // Wide and tall enough to catch shots from a cone that grows and a view that climbs, since each
  // shot must strike for its direction to be measured.
  world.Wall({0, 0, 20}, {60, 20, 1});
  auto& effectsObject = world.harness.CreateObject("Effects");
  // The impact sound serves as the probe: it plays at the point struck, so its position tells
  // where the shot went.
  auto* impacts = effectsObject.AddComponent<engine::AudioSource>();
  impacts->playOnAwake = false;
  effectsObject.AddComponent<ShotEffects>()->surfaceSound = {"BulletImpact", 0.55f};
  const engine::Transform& aim = player->weaponSet()->transform();
  int checked = 0;
  float widest = 0;
  Hold(true);
  for (int frame = 0; frame < 90; ++frame) {
    // Taken before the step, because the shot's own kick turns the view during it and the angle
    // must be measured from the line the shot was fired along.
    glm::vec3 eye = aim.position(), forward = aim.forward();
    world.harness.Step();
    // Only frames in which a shot left have a new impact; on the others the last sound would be an
    // old one.
    if (!rifle.shooting) continue;
    ASSERT_FALSE(impacts->activeOneShots().empty()) << "the shot struck the wall";
    glm::vec3 struck = impacts->activeOneShots().back().position;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    float degrees = glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(struck - eye), forward), -1.0f, 1.0f)));
    EXPECT_LE(degrees, rifle.currentSpread() + 0.01f) << "shot " << checked;
    widest = std::max(widest, rifle.currentSpread());
    ++checked;
  }
  Hold(false);
  // Guards against an empty pass: with no shots fired, the checks inside the loop would never run.
  EXPECT_GE(checked, 10);
  EXPECT_GT(widest, rifle.spread + rifle.spreadPerShot) << "the cone grew through the burst";
}

TEST_F(WeaponFeelTest, EachShotKicksTheViewUpAlongTheGunsPatternAndItRecovers) {
  Weapon& rifle = Wield(kRifle);
  // Fires for 30 frames and collects the kick of each shot, so the length of the result is the
  // number of shots and its order is the pattern.
  auto burst = [&] {
    std::vector<glm::vec2> kicks;
    Hold(true);
    for (int frame = 0; frame < 30; ++frame) {
      world.harness.Step();
      if (rifle.shooting) kicks.push_back(rifle.kick());
    }
    Hold(false);
    return kicks;
  };
  std::vector<glm::vec2> first = burst();
  // The drift check below reads the third kick, so a shorter burst has to stop the test here.
  ASSERT_GE(first.size(), 3u);
  for (glm::vec2 kick : first) EXPECT_GE(kick.y, rifle.recoil);
  EXPECT_NE(first[0].x, first[2].x) << "the sideways drift changes through the burst";
  // Euler angles come back in the range 0 to 360, so a view tilted up by 2 degrees reads as 358.
  float pitch = rig().localEulerAngles().x;
  EXPECT_GT(pitch, 180) << "the view is kicked up (negative pitch)";
  world.harness.Run(2);
  // w is the cosine of half the turn, so a tolerance of 1e-4 allows about 1.6 degrees in total,
  // about any axis.
  EXPECT_NEAR(rig().localRotation().w, 1, 1e-4f) << "and settles back";
  std::vector<glm::vec2> second = burst();
  // Equal lengths are required first, since the loop indexes both bursts by the size of the first.
  ASSERT_EQ(second.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(second[i], first[i]) << "the pattern is the gun's own, every burst";
}

TEST_F(WeaponFeelTest, TheMuzzleFlashesForTheFrameOfAShot) {
  Weapon& pistol = Wield(kPistol);
  engine::GameObject& flash = world.harness.CreateObject("Flash", &pistol.transform());
  flash.AddComponent<engine::Light>();
  // Starts dark, so that finding it active after the shot proves that the weapon lit it.
  flash.SetActive(false);
  pistol.muzzleFlash = &flash;
  Hold(true);
  world.harness.Step(1);
  Hold(false);
  EXPECT_TRUE(flash.activeSelf());
  world.harness.Step(2);
  EXPECT_FALSE(flash.activeSelf());
}

TEST_F(WeaponFeelTest, AimingBringsTheSightsToTheMiddleOfTheViewInTheWeaponsOwnTime) {
  Weapon& pistol = Wield(kPistol);
  engine::Transform& sight = GiveSight(pistol);
  // The sight's place in camera space: x and y are its offset from the middle of the view, z its
  // distance ahead.
  auto inView = [&] { return player->camera->transform().InverseTransformPoint(sight.position()); };
  EXPECT_NEAR(view().aimBlend(), 0, 1e-6f);
  EXPECT_GT(glm::length(glm::vec2(inView())), 0.2f) << "at the hip the sight is low and to the right";
  Aim(true);
  // Half the aim time in frames at 60 a second; 0.2 s would give 6 steps. The cast drops any
  // fraction, and the wide band of 0.2 to 0.8 leaves room for that and for easing.
  world.harness.Step(static_cast<int>(pistol.aimSeconds * 60 * 0.5f));
  EXPECT_GT(view().aimBlend(), 0.2f);
  EXPECT_LT(view().aimBlend(), 0.8f) << "half way through its aim time";
  world.harness.Run(pistol.aimSeconds);
  EXPECT_NEAR(view().aimBlend(), 1, 1e-6f);
  glm::vec3 aimed = inView();
  EXPECT_NEAR(aimed.x, 0, 0.005f);
  EXPECT_NEAR(aimed.y, 0, 0.005f);
  EXPECT_GT(aimed.z, 0.5f) << "in front of the eye";
  Aim(false);
  world.harness.Run(0.5);
  EXPECT_NEAR(view().aimBlend(), 0, 1e-6f);
}

TEST_F(WeaponFeelTest, TheWeaponKicksDipsThroughAReloadRisesWhenDrawnAndBobsUnlessBobIsOff) {
  Weapon& pistol = Wield(kPistol);
  engine::Transform& held = pistol.transform();
  Hold(true);
  world.harness.Step(1);
  Hold(false);
  EXPECT_LT(held.localPosition().z, -0.01f) << "kicked back";
  world.harness.Run(1);
  EXPECT_NEAR(held.localPosition().z, 0, 0.005f) << "and back in place";

  // A full magazine would not start a reload, so room is made for one.
  pistol.roundsInMagazine = 1;
  world.harness.input().Tap(engine::KeyCode::R);
  world.harness.Run(pistol.reloadTime * 0.5);
  EXPECT_LT(held.localPosition().y, -0.08f) << "low through the reload";
  // With the half already run this comes to 1.1 reload times, just past the end.
  world.harness.Run(pistol.reloadTime * 0.6);
  EXPECT_NEAR(held.localPosition().y, 0, 0.01f);

  // Give without the wait in Wield, as that half second would hide the rise.
  player->weaponSet()->Give(kRifle);
  world.harness.Step(2);
  Weapon& rifle = *player->weapon();
  EXPECT_LT(rifle.transform().localPosition().y, -0.1f) << "drawn from below";
  world.harness.Run(0.5);
  EXPECT_NEAR(rifle.transform().localPosition().y, 0, 0.01f);

  // Returns how far the gun travels up and down over 60 frames of walking. The first half second
  // is left out so that setting off does not count, and the second at the end lets the gun settle
  // before the next call.
  auto bobWhileWalking = [&] {
    // Start values crossed over on purpose: the first sampled height, lying between -1 and 1,
    // replaces both.
    float lowest = 1, highest = -1;
    world.harness.input().Press(engine::KeyCode::W);
    world.harness.Run(0.5);
    for (int frame = 0; frame < 60; ++frame) {
      world.harness.Step();
      lowest = std::min(lowest, rifle.transform().localPosition().y);
      highest = std::max(highest, rifle.transform().localPosition().y);
    }
    world.harness.input().Release(engine::KeyCode::W);
    world.harness.Run(1);
    return highest - lowest;
  };
  EXPECT_GT(bobWhileWalking(), 0.004f);
  PlayerSettings::Get().viewBob = false;
  EXPECT_LT(bobWhileWalking(), 0.001f);
  EXPECT_NEAR(rig().localPosition().y, 0, 1e-4f) << "nor does the camera bob";

  // Reduced motion: the weapon in hand shows no kick (the view's own kick is the aim's and stays).
  PlayerSettings::Get().reducedMotion = true;
  Hold(true);
  world.harness.Step(1);
  Hold(false);
  EXPECT_TRUE(rifle.shooting);
  EXPECT_NEAR(rifle.transform().localPosition().z, 0, 1e-4f);
  // The kick is still there for the aim, which shows that only the model's movement was held back.
  EXPECT_GT(rifle.kick().y, 0);
}

TEST_F(WeaponFeelTest, AScopeTakesTheModelAwayOnceFullyAimed) {
  Weapon& sniper = Wield(kSniper);
  ASSERT_TRUE(sniper.scoped);
  // One renderer of each kind, since the scope has to hide plain meshes and modelled guns alike.
  auto& mesh = *world.harness.CreateObject("Model", &sniper.transform()).AddComponent<engine::MeshRenderer>();
  auto& model = *world.harness.CreateObject("View", &sniper.transform()).AddComponent<engine::ModelRenderer>();
  Aim(true);
  world.harness.Run(sniper.aimSeconds * 0.5);
  EXPECT_TRUE(mesh.enabled());
  // Adds up to one and a half aim times, so the blend is complete; at the half-way check above the
  // model still had to show.
  world.harness.Run(sniper.aimSeconds);
  EXPECT_TRUE(view().scopedIn());
  EXPECT_FALSE(mesh.enabled());
  EXPECT_FALSE(model.enabled()) << "a modelled gun goes too";
  Aim(false);
  world.harness.Step(2);
  EXPECT_FALSE(view().scopedIn());
  EXPECT_TRUE(mesh.enabled());
  EXPECT_TRUE(model.enabled());
}

TEST_F(WeaponFeelTest, AModelWithClipsPlaysThemForTheDrawTheShotAndTheReloadInsteadOfThePosedMoves) {
  // The view model's clips as the level's generator gives them, each back to rest at its end.
  auto giveClips = [&](Weapon& weapon) -> engine::Animator& {
    auto& animator = *world.harness.CreateObject("View", &weapon.transform()).AddComponent<engine::Animator>();
    // Name, length in seconds and whether it loops. The lengths decide the waits below: 0.5 s
    // outlasts the draw's 0.4, and 0.3 s the shot's 0.2.
    animator.states = {{"Idle", 1, true}, {"Draw", 0.4f, false}, {"Fire", 0.2f, false}, {"Reload", 1.4f, false}};
    for (const char* clip : {"Draw", "Fire", "Reload"}) {
      engine::AnimatorTransition back;
      back.from = clip;
      back.to = "Idle";
      animator.transitions.push_back(back);
    }
    animator.defaultState = "Idle";
    return animator;
  };
  // The clips are attached while the rifle is still put away, so that they are in place when Give
  // starts the draw.
  Weapon& rifle = *player->weaponSet()->weaponAt(kRifle);
  engine::Animator& clips = giveClips(rifle);
  player->weaponSet()->Give(kRifle);
  world.harness.Step(2);
  EXPECT_EQ(clips.currentStateName(), "Draw");
  EXPECT_NEAR(rifle.transform().localPosition().y, 0, 0.01f) << "the clip raises it, not the posed move";
  world.harness.Run(0.5);
  EXPECT_EQ(clips.currentStateName(), "Idle");

  Hold(true);
  world.harness.Step(1);
  Hold(false);
  EXPECT_EQ(clips.currentStateName(), "Fire");
  world.harness.Run(0.3);
  EXPECT_EQ(clips.currentStateName(), "Idle");

  // The reload's clip lasts as long as the weapon's reload, however long its own keys run.
  rifle.roundsInMagazine = 1;
  world.harness.input().Tap(engine::KeyCode::R);
  world.harness.Step(2);
  EXPECT_EQ(clips.currentStateName(), "Reload");
  // The clip's 1.4 s are stretched over the reload: a reload of 2 s would play it at 0.7 speed.
  EXPECT_NEAR(clips.speed, 1.4f / rifle.reloadTime, 1e-4f);
  world.harness.Run(rifle.reloadTime * 0.5);
  EXPECT_EQ(clips.currentStateName(), "Reload");
  EXPECT_NEAR(rifle.transform().localPosition().y, 0, 0.01f) << "no posed dip under the clip";
  world.harness.Run(rifle.reloadTime * 0.6);
  EXPECT_EQ(clips.currentStateName(), "Idle");

  // Reduced motion: a gun's shot shows no kick, from its clip either.
  PlayerSettings::Get().reducedMotion = true;
  Hold(true);
  world.harness.Step(1);
  Hold(false);
  EXPECT_TRUE(rifle.shooting);
  EXPECT_EQ(clips.currentStateName(), "Idle");
}

TEST_F(WeaponFeelTest, AHitEnemyFlinchesAwayAndHoldsItsFire) {
  // Turned by 180 degrees to face the player, so the push along +z below drives it backwards.
  Enemy& enemy = world.SpawnEnemy({0, 0, 10}, 180);
  EnemyAI& mind = *enemy.GetComponent<EnemyAI>();
  world.harness.Run(0.3);
  glm::quat upright = enemy.transform().rotation();
  // 5 points are a small part of an enemy's 100, so it lives to flinch.
  enemy.Damage(5, {0, 0, 1}, {0, 0, 0}, &player->gameObject(), true, false);
  world.harness.Step(5);
  EXPECT_GT(mind.flinchProgress(), 0);
  // The absolute value is needed because a quaternion and its negative are the same rotation.
  // Below 0.9999 means a turn of more than about 1.6 degrees.
  EXPECT_LT(std::abs(glm::dot(enemy.transform().rotation(), upright)), 0.9999f) << "leaning";
  // The 5 steps already taken count as well, so the flinch is over by now.
  world.harness.Run(EnemyAI::kFlinchSeconds);
  EXPECT_EQ(mind.flinchProgress(), 0);
  // Looks at the up axis and not the whole rotation: turning about the vertical leaves up.y at 1,
  // so only a remaining lean can fail this.
  glm::vec3 up = enemy.transform().up();
  EXPECT_NEAR(up.y, 1, 1e-4f) << "upright again";
}

// Adds small pools of tracers and holes and three particle systems to the player's world, with the
// counts kept low so that a few shots are enough to exhaust them.
class ShotEffectsTest : public WeaponFeelTest {
 protected:
  ShotEffectsTest() {
    tracer = world.harness.LoadPrefabFromString("Streak", R"({"root": {"id": 1, "name": "Streak"}})");
    hole = world.harness.LoadPrefabFromString("Hole", R"({"root": {"id": 1, "name": "Hole"}})");
    auto& object = world.harness.CreateObject("Effects");
    auto particles = [&](const char* name) {
      auto& child = world.harness.CreateObject(name, &object.transform());
      auto* system = child.AddComponent<engine::ParticleSystem>();
      system->playOnAwake = false;
      // No emission of their own, so every particle counted in a test comes from a reported shot.
      system->emissionRate = 0;
      system->startLifetime = 0.3f;
      system->shapeRadius = 0.02f;
      return system;
    };
    sparks = particles("Sparks");
    dust = particles("Dust");
    puff = particles("Puff");
    // Kept inactive while the component is added and filled in, so that it wakes with its
    // templates, counts and systems already set.
    object.SetActive(false);
    effects = object.AddComponent<ShotEffects>();
    effects->tracerTemplate = tracer;
    effects->tracerCount = 4;
    effects->holeTemplate = hole;
    effects->holeCount = 3;
    effects->sparks = sparks;
    effects->dust = dust;
    effects->puff = puff;
    object.SetActive(true);
  }

  engine::PrefabRef tracer, hole;
  engine::ParticleSystem *sparks = nullptr, *dust = nullptr, *puff = nullptr;
  ShotEffects* effects = nullptr;
};

TEST_F(ShotEffectsTest, ASurfaceHitSparksAndLeavesABriefHoleABodyHitPuffs) {
  ShotTrace wall{{0, 1.6f, 0}, {0, 1.6f, 10}, {0, 0, -1}, ShotEnd::Surface, true, false};
  // The effects answer within this call, so the counts are read at once, before a step could age
  // any particle.
  Battlefield::Of().ReportShot(wall);
  EXPECT_EQ(sparks->particleCount(), effects->sparksPerImpact);
  EXPECT_EQ(dust->particleCount(), effects->dustPerImpact);
  EXPECT_EQ(puff->particleCount(), 0);
  // A distance is never negative, so this accepts anything up to 0.11 m from the point struck.
  EXPECT_NEAR(glm::distance(sparks->particles()[0].position, wall.to), 0.05f, 0.06f);
  EXPECT_EQ(effects->holesShown(), 1);
  // Six shots by now against a pool of three holes.
  for (int i = 0; i < 5; ++i) Battlefield::Of().ReportShot(wall);
  EXPECT_EQ(effects->holesShown(), 3) << "the oldest holes are reused";
  world.harness.Run(effects->holeSeconds + 0.1);
  EXPECT_EQ(effects->holesShown(), 0) << "holes last a few seconds";

  ShotTrace body{{0, 1.6f, 0}, {0, 1.2f, 8}, {0, 0, -1}, ShotEnd::Body, false, false};
  Battlefield::Of().ReportShot(body);
  EXPECT_EQ(puff->particleCount(), effects->puffPerHit);
  EXPECT_EQ(effects->holesShown(), 0) << "bodies keep no holes";
}

TEST_F(ShotEffectsTest, ATracerFliesTheShotsWayAndIsGone) {
  ShotTrace shot{{0, 1.6f, 0}, {0, 1.6f, 60}, {0, 0, -1}, ShotEnd::Nothing, true, true};
  Battlefield::Of().ReportShot(shot);
  EXPECT_EQ(effects->tracersInFlight(), 1);
  // Three frames are 0.05 s, or 16 m of the 60; the whole flight takes about 0.19 s, so the 0.3 s
  // below see it out.
  world.harness.Step(3);
  EXPECT_EQ(effects->tracersInFlight(), 1) << "60 m at 320 m/s takes a few frames";
  world.harness.Run(0.3);
  EXPECT_EQ(effects->tracersInFlight(), 0);
  ShotTrace near{{0, 1.6f, 0}, {0, 1.6f, 1}, {0, 0, -1}, ShotEnd::Surface, true, true};
  Battlefield::Of().ReportShot(near);
  EXPECT_EQ(effects->tracersInFlight(), 0) << "too short to see";
}

TEST_F(ShotEffectsTest, ThePlayersEveryThirdShotShowsATracerFromTheMuzzle) {
  Weapon& rifle = Wield(kRifle);
  engine::GameObject& muzzle = world.harness.CreateObject("Muzzle", &rifle.transform());
  muzzle.transform().SetLocalPosition({0.2f, -0.2f, 1.2f});
  rifle.muzzle = &muzzle.transform();
  int tracers = 0, shots = 0;
  Hold(true);
  for (int frame = 0; frame < 40; ++frame) {
    // A tracer launched in this step shows as a rise in the count. One that ends in the same step
    // can mask it, which the tolerance of 1 below allows for.
    int before = effects->tracersInFlight();
    world.harness.Step();
    shots += rifle.shooting;
    tracers += effects->tracersInFlight() > before;
  }
  Hold(false);
  EXPECT_GE(shots, 6);
  // The integer division rounds up, as the first shot of each three has the tracer: 7 shots give
  // 3, for shots 1, 4 and 7.
  EXPECT_NEAR(tracers, (shots + 2) / 3, 1);
}

}  // namespace
}  // namespace kit
