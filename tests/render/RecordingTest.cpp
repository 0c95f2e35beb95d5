// A recording of a real mission without a sound card: mission 2 started as the menu
// starts it, a player firing bursts at the ground ahead, reloading and switching to the
// knife, while every frame's voices go through the same scene and mixer the audio device
// uses. What a player would hear: the shots, the reload, the impacts and the music, and
// never a clipped sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/KeyCode.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/scene/SceneLoadSystem.h"
#include "engine/testing/Harness.h"
#include "game/GameHooks.h"
#include "game/menu/MissionLaunch.h"
#include "kit/Hooks.h"
#include "kit/Player.h"
#include "kit/WeaponSet.h"
#include "render/AudioMixer.h"
#include "render/AudioScene.h"
#include "render/SoundBank.h"

namespace render {
namespace {

TEST(RecordingTest, MissionTwoWithShotsIsHeardAndNeverClips) {
  kit::Hooks::Get() = kit::Hooks{};
  game::GameHooks::Install();
  engine::testing::Harness harness;
  harness.runtime().GetSystem<engine::SceneLoadSystem>().SetAssetFolder(
      std::make_unique<engine::DirectoryAssetFolder>(SP_SOURCE_DIR "/assets"));
  std::string error;
  ASSERT_TRUE(game::LaunchMission(harness.runtime(), 2, harness.frameSeconds(), error)) << error;

  static const SoundBank bank;
  std::map<const Samples*, std::string> names;
  for (const std::string& name : bank.names())
    for (const Samples& take : bank.Find(name)->takes) names[&take] = name;
  AudioScene scene(bank);
  AudioMixer mixer(SoundBank::kSampleRate);
  std::vector<VoiceRequest> voices;
  const int blockFrames = static_cast<int>(std::lround(SoundBank::kSampleRate * harness.frameSeconds()));
  std::vector<float> block(static_cast<size_t>(blockFrames) * 2);

  std::set<std::string> heard;
  float peak = 0;
  double energy = 0;
  long samples = 0;
  auto& input = harness.input();
  auto frame = [&] {
    harness.Step();
    scene.Gather(harness.runtime(), voices);
    for (const VoiceRequest& voice : voices) heard.insert(names[voice.samples]);
    mixer.SetVoices(voices);
    mixer.SetBusVolumes(scene.effectsVolume(), scene.musicVolume());
    mixer.Mix(block.data(), blockFrames, 2);
    for (float s : block) {
      ASSERT_FALSE(std::isnan(s));
      peak = std::max(peak, std::abs(s));
      energy += static_cast<double>(s) * s;
      ++samples;
    }
  };
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) frame();
  };

  frames(30);
  input.Press(engine::KeyCode::W);  // a few steps forward
  frames(60);
  input.Release(engine::KeyCode::W);
  input.SetAxis("Look Y", -1);  // and a look down at the ground a few metres ahead
  frames(8);
  input.ClearAxis("Look Y");
  for (int burst = 0; burst < 3; ++burst) {
    input.MouseDown(0);
    frames(40);
    input.MouseUp(0);
    frames(20);
  }
  input.Tap(engine::KeyCode::R);
  frames(150);
  kit::Player* player = harness.runtime().FindObjectOfType<kit::Player>();
  ASSERT_NE(player, nullptr);
  player->weaponSet()->weaponAt(1)->carried = true;
  input.Tap(engine::KeyCode::Q);  // to the knife
  frames(40);
  input.MouseDown(0);
  frames(30);
  input.MouseUp(0);
  frames(60);

  double rms = std::sqrt(energy / static_cast<double>(samples));
  EXPECT_LE(peak, AudioMixer::kCeiling + 1e-6f) << "the master never clips";
  EXPECT_GT(peak, 0.2f);
  EXPECT_GT(20 * std::log10(rms), -40.0) << "a mission with shots is not near silence";
  for (const char* sound : {"PistolShot", "PistolReload", "BulletImpact", "Footstep", "WeaponDraw", "KnifeSwing", "LevelBed"})
    EXPECT_TRUE(heard.count(sound)) << sound << " was never heard";
  EXPECT_FALSE(heard.count("")) << "a voice played samples the bank does not hold";
}

}  // namespace
}  // namespace render
