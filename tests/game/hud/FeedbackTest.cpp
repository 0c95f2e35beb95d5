// What tells the player how the fight goes: the crosshair's gap following the weapon's
// spread, the hit marker on every hit on a living enemy (another look and sound for a
// head, another for a kill), the arrows pointing at whoever hits the player, the warning
// when the player's hit points run low (as a share of the player's own maximum), and the
// level's listener taking the saved volumes.
#include <gtest/gtest.h>

#include "../LevelFixture.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/Crosshair.h"
#include "game/hud/DamageIndicator.h"
#include "game/hud/HitMarker.h"
#include "game/hud/LowHealthWarning.h"
#include "game/mission/LevelSound.h"
#include "game/state/SavedKeys.h"
#include "kit/Hooks.h"
#include "kit/PlayerSettings.h"
#include "kit/Reticle.h"
#include "kit/Walker.h"
#include "kit/Weapon.h"

namespace game::leveltest {
namespace {

using json = nlohmann::json;

// Gives the name of the one-shot started last, or an empty string when none is active; back() on
// an empty list would be undefined. Sounds from earlier cases that still play do not disturb it.
std::string LastOneShot(engine::AudioSource& source) {
  const auto& shots = source.activeOneShots();
  return shots.empty() ? "" : shots.back().clip.name;
}

class FeedbackTest : public LevelFixture {
 protected:
  // Edits the scene's JSON, so it has to run before Launch loads it. The marker object carries the
  // script and its sound, and its child cross is what the script shows and hides.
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
  // These look objects up in the running scene, so they are for use after Launch.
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
  // The second stepped at the end of each case brings the marker back to None, so every kind is
  // shown from the hidden state.
  for (Case c : {Case{false, false, HitMarker::Kind::Hit, "HitTick"}, Case{true, false, HitMarker::Kind::HeadShot, "HeadShot"},
                 Case{false, true, HitMarker::Kind::Kill, "KillCue"}}) {
    // The hook is called directly, so the marker is tested without a shot or any damage; it must
    // answer within the call, as no frame runs before the checks.
    kit::Hooks::PlayerHitEnemy(enemy, c.head, c.killed);
    EXPECT_EQ(marker().showing(), c.kind);
    EXPECT_TRUE(Object("cross").activeSelf());
    EXPECT_EQ(LastOneShot(markerAudio()), c.sound);
    Step(60);  // a second: faded
    EXPECT_EQ(marker().showing(), HitMarker::Kind::None);
    EXPECT_FALSE(Object("cross").activeSelf());
  }
  // No frame runs between the next three calls, so the flashes overlap: the kill must replace the
  // hit, and the hit after it must not replace the kill.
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
  // Without spread the shot goes straight along the aim and cannot miss by chance.
  gun.spread = gun.aimSpread = 0;
  // An aim three metres in front of the enemy's chest, looking at it.
  engine::GameObject& aim = harness().CreateObject("Aim");
  aim.transform().SetPosition(enemy.transform().position() + glm::vec3(0, 1.1f, -3));
  // The weapon is stepped by hand and the checks follow with no harness frame, so the hit has to
  // reach the marker during this call.
  gun.Step({true, false, false, false}, aim.transform(), player().gameObject());
  EXPECT_EQ(marker().showing(), HitMarker::Kind::Hit);
  EXPECT_EQ(LastOneShot(markerAudio()), "HitTick");
}

// A HUD element stretched over the canvas, with children of these sizes.
json Element(const std::string& id, const json& component, const std::vector<std::pair<std::string, json>>& children) {
  // Anchors from 0 to 1 with a zero sizeDelta make the element exactly as large as its parent. The
  // ids given here must be unique in the scene, as references and Object() find things by them.
  json made = {{"id", id}, {"name", id}, {"components", {
      {{"type", "RectTransform"}, {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}}, component}}};
  // The images are not raycast targets, so they do not catch pointer events meant for what lies
  // beneath.
  for (const auto& [child, size] : children)
    made["children"].push_back({{"id", child}, {"name", child}, {"components", {
        {{"type", "RectTransform"}, {"fields", {{"sizeDelta", size}}}}, {{"type", "Image"}, {"fields", {{"raycastTarget", false}}}}}}});
  return made;
}

json Refs(const std::vector<std::string>& ids, const char* component) {
  // Made an array explicitly, so that an empty id list gives [] and not null.
  json list = json::array();
  for (const auto& id : ids) list.push_back({{"ref", id}, {"component", component}});
  return list;
}

class AimAndHitsTest : public LevelFixture {
 protected:
  AimAndHitsTest() {
    // Not checked for null: the fixture's scene must contain an object with the id hud.
    json& hud = *FindChild(sceneFile()["objects"], "hud");
    // The strokes are listed in the order right, up, left, down; the test relies on up lying above
    // the centre and left to its left.
    hud["children"].push_back(Element("cross", {{"type", "Crosshair"}, {"fields", {
        {"Player", {{"ref", "player"}, {"component", "Player"}}},
        {"Strokes", Refs({"right", "up", "left", "down"}, "RectTransform")},
        {"Dot", {{"ref", "dot"}, {"component", "RectTransform"}}}, {"Ring", {{"ref", "ring"}, {"component", "RectTransform"}}}}}},
        {{"right", {16, 4}}, {"up", {4, 16}}, {"left", {16, 4}}, {"down", {4, 16}}, {"dot", {8, 8}}, {"ring", {20, 20}}}));
    hud["children"].push_back(Element("indicator", {{"type", "DamageIndicator"}, {"fields", {
        {"Player", {{"ref", "player"}, {"component", "Player"}}}, {"Arrows", Refs({"arrow0", "arrow1", "arrow2"}, "Image")}}}},
        {{"arrow0", {70, 54}}, {"arrow1", {70, 54}}, {"arrow2", {70, 54}}}));
  }
  // Searches depth first and returns the first match, or null. The pointer leads into the JSON
  // tree itself, so edits through it change the scene; it goes stale if the array holding the
  // object grows and moves its elements.
  static json* FindChild(json& objects, std::string_view id) {
    for (json& object : objects) {
      if (object["id"] == id) return &object;
      if (object.contains("children"))
        if (json* found = FindChild(object["children"], id)) return found;
    }
    return nullptr;
  }
  Crosshair& cross() { return *Object("cross").GetComponent<Crosshair>(); }
  DamageIndicator& indicator() { return *Object("indicator").GetComponent<DamageIndicator>(); }
  // Steps a third of a second before reading, so that the gap has time to follow the present
  // spread. A key or button held by the caller stays held meanwhile.
  float Gap() {
    Step(20);
    return cross().gap();
  }
};

TEST_F(AimAndHitsTest, TheCrosshairOpensWithMovingAndFiringAndHidesWhileAiming) {
  Launch();
  float still = Gap();
  EXPECT_GE(still, cross().MinimumGap);
  EXPECT_TRUE(Object("up").activeSelf());
  harness().input().Press(engine::KeyCode::W);
  float walking = Gap();
  harness().input().Release(engine::KeyCode::W);
  EXPECT_GT(walking, still);
  // Lets the spread from walking die away; otherwise it could pass for the effect of firing below.
  Step(60);
  harness().input().MouseDown(0);
  float firing = Gap();
  harness().input().MouseUp(0);
  EXPECT_GT(firing, still);
  Step(120);
  EXPECT_NEAR(Gap(), still, 0.5f) << "and closes again";
  // The strokes sit at the gap, round the centre.
  EXPECT_NEAR(Object("up").GetComponent<engine::RectTransform>()->anchoredPosition.y, cross().gap() + 8, 0.5f);
  // A stroke is 16 long and placed by its centre, so half its length, 8, is added to bring its
  // inner end to the gap. Left lies on the negative side.
  EXPECT_NEAR(Object("left").GetComponent<engine::RectTransform>()->anchoredPosition.x, -(cross().gap() + 8), 0.5f);

  harness().input().MouseDown(1);
  Step(30);
  EXPECT_FALSE(cross().shown());
  EXPECT_FALSE(Object("up").activeSelf()) << "aiming down the sights hides it";
  harness().input().MouseUp(1);
  Step(5);
  EXPECT_TRUE(Object("up").activeSelf());
  // Set by hand in place of a real enemy under the reticle; one frame is enough for the crosshair
  // to take it up.
  player().reticle->focused = true;
  Step(1);
  EXPECT_EQ(Object("up").GetComponent<engine::Image>()->color, cross().FocusColor) << "auto fire has an enemy";
  player().reticle->focused = false;

  // The player's settings: another colour, or none at all.
  kit::PlayerSettings::Get().crosshairColour = "green";
  Step(1);
  engine::Color green = Object("up").GetComponent<engine::Image>()->color;
  EXPECT_GT(green.g, green.r);
  kit::PlayerSettings::Get().crosshair = "none";
  Step(1);
  EXPECT_FALSE(Object("up").activeSelf());
}

TEST_F(AimAndHitsTest, TheDotStaysStillAndTheRingFollowsTheSpread) {
  // The settings object is shared between tests, so the shape is put back in a destructor, which
  // runs however the test body ends.
  struct Restore {
    ~Restore() { kit::PlayerSettings::Get().crosshair = "cross"; }
  } restore;
  // Both start inactive in the file, so finding one active later proves that the crosshair
  // switched it on.
  SetActiveInFile("dot", false);
  SetActiveInFile("ring", false);
  Launch();
  auto size = [this](const char* id) { return Object(id).GetComponent<engine::RectTransform>()->sizeDelta.x; };
  // Returns with no frame stepped after the release, so a size read next is still that of firing.
  auto firing = [this] {
    harness().input().MouseDown(0);
    Step(20);
    harness().input().MouseUp(0);
  };

  kit::PlayerSettings::Get().crosshair = "dot";
  Step(30);
  EXPECT_EQ(cross().shape(), "dot");
  EXPECT_TRUE(Object("dot").activeSelf());
  EXPECT_FALSE(Object("up").activeSelf());
  EXPECT_FALSE(Object("ring").activeSelf());
  firing();
  EXPECT_FLOAT_EQ(size("dot"), 8) << "a dot shows no spread";

  kit::PlayerSettings::Get().crosshair = "circle";
  // Long enough for the spread of the last shots to close as well, so that the ring's resting size
  // is a true baseline.
  Step(90);
  EXPECT_TRUE(Object("ring").activeSelf());
  EXPECT_FALSE(Object("dot").activeSelf());
  EXPECT_FALSE(Object("up").activeSelf());
  float resting = size("ring");
  // The ring's width is twice the gap plus 8: a gap of 6 would give 20.
  EXPECT_NEAR(resting, 2 * cross().gap() + 8, 0.5f);
  firing();
  EXPECT_GT(size("ring"), resting + 2) << "the ring opens with the shots";
  harness().input().MouseDown(1);
  Step(30);
  EXPECT_FALSE(Object("ring").activeSelf()) << "aiming down the sights hides every shape";
  harness().input().MouseUp(1);

  kit::PlayerSettings::Get().crosshair = "cross";
  Step(5);
  EXPECT_TRUE(Object("up").activeSelf());
  EXPECT_FALSE(Object("ring").activeSelf());
}

TEST_F(AimAndHitsTest, ArrowsPointAtWhoeverHitThePlayerAsThePlayerTurns) {
  Launch();
  glm::vec3 at = player().transform().position();
  glm::vec3 right = player().transform().right(), ahead = player().transform().forward();
  // This enemy is moved to the right after its hit. An arrow that followed its attacker would then
  // point right too, and the count of arrows there could come to two.
  player().Damage(5, &Enemies(1)[0]->gameObject(), false);
  Enemies(1)[0]->transform().SetPosition(at + right * 10.0f);
  // The attacker's place is taken at the hit: put an attacker to the right, then hit.
  engine::GameObject& shooter = harness().CreateObject("Shooter");
  shooter.transform().SetPosition(at + right * 10.0f);
  player().Damage(5, &shooter, false);
  Step(1);
  auto shown = [&](size_t slot) { return indicator().shown(slot); };
  int active = 0;
  float degrees = 0;
  // Which slot a hit takes is not assumed, so all three are searched. Angles are measured from
  // straight ahead, with 90 to the right.
  for (size_t slot = 0; slot < 3; ++slot)
    if (shown(slot).active && std::abs(shown(slot).degrees - 90) < 5) {
      ++active;
      degrees = shown(slot).degrees;
    }
  EXPECT_EQ(active, 1) << "one arrow to the right";
  EXPECT_NEAR(degrees, 90, 5);
  shooter.transform().SetPosition(at - ahead * 10.0f);
  // The same shooter hits from a second place. The check after the turn needs the arrow to the
  // right still showing, so this hit must not take over its slot.
  player().Damage(5, &shooter, false);
  Step(1);
  bool behind = false;
  // Straight behind may read as 180 or -180, hence the inner abs: -178 becomes 178, which is 2 off
  // and within the 5 allowed.
  for (size_t slot = 0; slot < 3; ++slot) behind |= shown(slot).active && std::abs(std::abs(shown(slot).degrees) - 180) < 5;
  EXPECT_TRUE(behind) << "another from behind";
  // Turning right by 90 degrees brings the one from the right straight ahead.
  player().transform().Rotate(glm::vec3(0, 1, 0), 90, engine::Space::World);
  Step(1);
  bool ahead_now = false;
  // The turn takes 90 off each angle: the arrow at 90 comes to 0, while the one from behind moves
  // to 90 and does not count here.
  for (size_t slot = 0; slot < 3; ++slot) ahead_now |= shown(slot).active && std::abs(shown(slot).degrees) < 5;
  EXPECT_TRUE(ahead_now);
  RunFor(DamageIndicator::kShowSeconds + 0.2);
  for (size_t slot = 0; slot < 3; ++slot) EXPECT_FALSE(shown(slot).active) << "gone after a second and a half";
  EXPECT_FALSE(Object("arrow0").activeSelf());
}

class LowHealthTest : public LevelFixture {
 protected:
  // Needs the launched scene, because it hands the running player to the warning; call it after
  // Launch. The three pointers below are null until then.
  void Add() {
    engine::GameObject& object = harness().CreateObject("LowHealth");
    heart = object.AddComponent<engine::AudioSource>();
    // The source must start silent, or isPlaying would be true without any warning. It loops
    // because the clip is shorter than a warning may last.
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
  // The share decides, not the number: 100 of 100 gives no warning, but 100 of 370 is 27 percent
  // and does. 40 percent lies above the third and 20 below it.
  for (Case c : {Case{100, 100, false}, Case{40, 100, false}, Case{20, 100, true}, Case{100, 370, true}, Case{300, 370, false}}) {
    SCOPED_TRACE(std::to_string(c.hitPoints) + " of " + std::to_string(c.maximum));
    // Written directly rather than through Damage, so that the flash of a hit does not mix with
    // the low-health warning.
    player().hitPoints = c.hitPoints;
    player().maximumHitPoints = c.maximum;
    // The cases share one player, so half a second is given for the last case's warning to fade,
    // as from 100 of 370 to 300 of 370.
    Step(30);
    EXPECT_EQ(warning->strength() > 0, c.warned);
    EXPECT_EQ(heart->isPlaying(), c.warned);
    EXPECT_EQ(vignette->enabled(), c.warned);
  }
  // Both 5 and 25 of 100 are under a third, so the warning shows for each and only its strength
  // differs.
  player().hitPoints = 5;
  player().maximumHitPoints = 100;
  Step(2);
  float nearDeath = warning->strength();
  player().hitPoints = 25;
  Step(2);
  EXPECT_GT(nearDeath, warning->strength()) << "stronger as the hit points fall";

  // At 90 of 100, and 85 after the hit, the low-health warning is off, so the red edges can only
  // come from the hit itself.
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
  // With nothing saved, both volumes must fall back to kVolumeStart.
  for (Case c : {Case{true, 0.25f, 0.75f}, Case{false, SavedKeys::kVolumeStart, SavedKeys::kVolumeStart}}) {
    // Each case loads its own world, so no volume lingers on a listener from the case before.
    LevelWorld world;
    world.AddComponentInFile("game", {{"type", "LevelSound"}});
    // Preferences outlast a world, so the first case's volumes would still be there in the second.
    // They are cleared and written before Launch, so that the starting level finds them.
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
