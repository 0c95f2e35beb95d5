// What tells the player how the fight goes: the hit marker on every hit on a living
// enemy (another look and sound for a head, another for a kill), the warning when the
// player's hit points run low (as a share of the player's own maximum), and the level's
// listener taking the saved volumes.
#include <gtest/gtest.h>

#include "../LevelFixture.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/hud/HitMarker.h"
#include "game/hud/LowHealthWarning.h"
#include "game/mission/LevelSound.h"
#include "game/state/SavedKeys.h"
#include "kit/Hooks.h"
#include "kit/Weapon.h"

namespace game::leveltest {
namespace {

std::string LastOneShot(engine::AudioSource& source) {
  const auto& shots = source.activeOneShots();
  return shots.empty() ? "" : shots.back().clip.name;
}

class FeedbackTest : public LevelFixture {
 protected:
  FeedbackTest() {
    AddComponentInFile("hud", {{"type", "AudioSource"}, {"fields", {{"playOnAwake", false}}}});
    sceneFile()["objects"].push_back({{"id", "marker"}, {"name", "Marker"}, {"children", {
        {{"id", "cross"}, {"name", "Cross"}, {"components", {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {80, 80}}}}}}},
         {"children", {{{"id", "stroke"}, {"name", "Stroke"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}}}}}}}}}});
    AddComponentInFile("marker", {{"type", "AudioSource"}, {"fields", {{"playOnAwake", false}}}});
    AddComponentInFile("marker", {{"type", "HitMarker"}, {"fields", {
        {"Marker", {{"ref", "cross"}}}, {"HitSound", {{"name", "HitTick"}, {"length", 0.05}}},
        {"HeadShotSound", {{"name", "HeadShot"}, {"length", 0.7}}}, {"KillSound", {{"name", "KillCue"}, {"length", 0.32}}}}}});
  }
  HitMarker& marker() { return *Object("marker").GetComponent<HitMarker>(); }
  engine::AudioSource& markerAudio() { return *Object("marker").GetComponent<engine::AudioSource>(); }
  engine::Color CrossColour() { return Object("stroke").GetComponent<engine::Image>()->color; }
};

TEST_F(FeedbackTest, EveryHitFlashesTheMarkerAHeadAndAKillEachTheirOwnWay) {
  Launch();
  EXPECT_FALSE(Object("cross").activeSelf()) << "hidden until a hit";
  kit::Enemy& enemy = *Enemies(1)[0];
  struct Case {
    bool head, killed;
    HitMarker::Kind kind;
    const char* sound;
  };
  for (Case c : {Case{false, false, HitMarker::Kind::Hit, "HitTick"}, Case{true, false, HitMarker::Kind::HeadShot, "HeadShot"},
                 Case{false, true, HitMarker::Kind::Kill, "KillCue"}}) {
    kit::Hooks::PlayerHitEnemy(enemy, c.head, c.killed);
    EXPECT_EQ(marker().showing(), c.kind);
    EXPECT_TRUE(Object("cross").activeSelf());
    EXPECT_EQ(LastOneShot(markerAudio()), c.sound);
    Step(60);  // a second: faded
    EXPECT_EQ(marker().showing(), HitMarker::Kind::None);
    EXPECT_FALSE(Object("cross").activeSelf());
  }
  kit::Hooks::PlayerHitEnemy(enemy, false, false);
  engine::Color hit = CrossColour();
  kit::Hooks::PlayerHitEnemy(enemy, false, true);
  EXPECT_NE(CrossColour().g, hit.g) << "a kill marks in its own colour";
  kit::Hooks::PlayerHitEnemy(enemy, false, false);
  EXPECT_EQ(marker().showing(), HitMarker::Kind::Kill) << "a hit does not hide the kill it follows";
}

TEST_F(FeedbackTest, ThePlayersOwnShotsReachTheMarker) {
  Launch();
  kit::Enemy& enemy = *Enemies(1)[0];
  kit::Weapon& gun = *player().weapon();
  gun.spread = gun.aimSpread = 0;
  // An aim three metres in front of the enemy's chest, looking at it.
  engine::GameObject& aim = harness().CreateObject("Aim");
  aim.transform().SetPosition(enemy.transform().position() + glm::vec3(0, 1.1f, -3));
  gun.Step({true, false, false, false}, aim.transform(), player().gameObject());
  EXPECT_EQ(marker().showing(), HitMarker::Kind::Hit);
  EXPECT_EQ(LastOneShot(markerAudio()), "HitTick");
}

class LowHealthTest : public LevelFixture {
 protected:
  void Add() {
    engine::GameObject& object = harness().CreateObject("LowHealth");
    heart = object.AddComponent<engine::AudioSource>();
    heart->playOnAwake = false;
    heart->loop = true;
    heart->clip = {"Heartbeat", 0.75f};
    vignette = object.AddComponent<engine::Image>();
    warning = object.AddComponent<LowHealthWarning>();
    warning->Player = &player();
    warning->Vignette = vignette;
    warning->Heartbeat = heart;
  }
  engine::AudioSource* heart = nullptr;
  engine::Image* vignette = nullptr;
  LowHealthWarning* warning = nullptr;
};

TEST_F(LowHealthTest, BelowAThirdOfThePlayersOwnMaximumTheEdgesRedAndTheHeartBeats) {
  Launch();
  Add();
  struct Case {
    float hitPoints, maximum;
    bool warned;
  };
  for (Case c : {Case{100, 100, false}, Case{40, 100, false}, Case{20, 100, true}, Case{100, 370, true}, Case{300, 370, false}}) {
    SCOPED_TRACE(std::to_string(c.hitPoints) + " of " + std::to_string(c.maximum));
    player().hitPoints = c.hitPoints;
    player().maximumHitPoints = c.maximum;
    Step(30);
    EXPECT_EQ(warning->strength() > 0, c.warned);
    EXPECT_EQ(heart->isPlaying(), c.warned);
    EXPECT_EQ(vignette->enabled(), c.warned);
  }
  player().hitPoints = 5;
  player().maximumHitPoints = 100;
  Step(2);
  float nearDeath = warning->strength();
  player().hitPoints = 25;
  Step(2);
  EXPECT_GT(nearDeath, warning->strength()) << "stronger as the hit points fall";

  player().hitPoints = 90;
  Step(30);
  player().Damage(5, nullptr, false);
  Step(1);
  EXPECT_TRUE(vignette->enabled()) << "a hit flashes the edges";
  Step(30);
  EXPECT_FALSE(vignette->enabled());
}

TEST_F(LowHealthTest, TheLevelsListenerTakesTheSavedVolumes) {
  struct Case {
    bool saved;
    float sound, music;
  };
  for (Case c : {Case{true, 0.25f, 0.75f}, Case{false, SavedKeys::kVolumeStart, SavedKeys::kVolumeStart}}) {
    LevelWorld world;
    world.AddComponentInFile("game", {{"type", "LevelSound"}});
    engine::Prefs::DeleteAll();
    if (c.saved) {
      engine::Prefs::SetFloat(SavedKeys::Sound, c.sound);
      engine::Prefs::SetFloat(SavedKeys::Music, c.music);
    }
    world.Launch();
    auto* listener = world.harness().runtime().FindObjectOfType<engine::AudioListener>();
    ASSERT_NE(listener, nullptr) << "the player's camera listens";
    EXPECT_FLOAT_EQ(listener->effectsVolume, c.sound);
    EXPECT_FLOAT_EQ(listener->musicVolume, c.music);
  }
}

}  // namespace
}  // namespace game::leveltest
