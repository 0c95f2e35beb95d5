// The synthesised sounds and the mixer that plays them: names resolved by keyword, every
// sound audible and in range, the music loop seamless, and mixing by volume, pitch and
// loop with positions that follow the game without stutter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "render/AudioMixer.h"
#include "render/SoundBank.h"

namespace render {
namespace {

const SoundBank& Bank() {
  static const SoundBank bank;
  return bank;
}

TEST(SoundBankTest, ClipNamesFindTheirSoundByNameOrKeyword) {
  struct Case {
    const char* clip;
    const char* sound;
  };
  for (Case c : {Case{"ShotPistol", "ShotPistol"}, {"shot_pistol", "ShotPistol"}, {"M4 Rifle Fire", "ShotRifle"},
                 {"HeadShot", "HeadShot"}, {"headshot_ding", "HeadShot"}, {"Shotgun blast", "ShotShotgun"},
                 {"footstep_03", "Footstep"}, {"BombBeep", "BombBeep"}, {"bomb_tick", "BombBeep"},
                 {"Explosion Big", "Explosion"}, {"UI Click", "Click"}, {"Menu Music", "Music"}, {"reload", "Reload"},
                 {"PlayerHurt", "Hit"}, {"PistolReload", "Reload"}, {"PistolShot", "ShotPistol"},
                 {"bomb_explode", "Explosion"}, {"MenuTheme", "Music"}, {"Birdsong", ""}, {"White noise", ""}, {"", ""}}) {
    EXPECT_EQ(Bank().Resolve(c.clip), c.sound) << c.clip;
    EXPECT_EQ(Bank().Find(c.clip) != nullptr, c.sound[0] != '\0') << c.clip;
  }
}

TEST(SoundBankTest, EverySoundIsAudibleAndInRange) {
  for (const std::string& name : Bank().names()) {
    auto samples = Bank().Find(name);
    ASSERT_TRUE(samples) << name;
    ASSERT_FALSE(samples->empty()) << name;
    float peak = 0;
    for (float s : *samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.2f) << name << " is too quiet to hear";
    EXPECT_LE(peak, 1.0f) << name;
    // No click at either end: the first and last samples are near silence.
    EXPECT_LT(std::abs(samples->front()), 0.02f) << name;
    EXPECT_LT(std::abs(samples->back()), 0.02f) << name;
  }
}

TEST(SoundBankTest, TheMusicLoopsWithoutASeam) {
  auto music = Bank().Find("Music");
  ASSERT_TRUE(music);
  EXPECT_NEAR(static_cast<double>(music->size()) / SoundBank::kSampleRate, 8.0, 0.01);
  // Across the loop point the signal steps no more than it does inside the loop.
  float largestStep = 0;
  for (size_t i = 1; i < music->size(); ++i) largestStep = std::max(largestStep, std::abs((*music)[i] - (*music)[i - 1]));
  EXPECT_LE(std::abs(music->front() - music->back()), largestStep);
}

std::shared_ptr<const Samples> Ramp(size_t length) {
  auto samples = std::make_shared<Samples>(length);
  for (size_t i = 0; i < length; ++i) (*samples)[i] = 0.5f;
  return samples;
}

TEST(AudioMixerTest, VoicesMixAtTheirVolumesOnEveryChannelAndClamp) {
  AudioMixer mixer(SoundBank::kSampleRate);
  auto tone = Ramp(1000);
  mixer.SetVoices({{1, tone, 0, 0.5f, 1, false}, {2, tone, 0, 1.0f, 1, false}});
  std::vector<float> out(2 * 10);
  mixer.Mix(out.data(), 10, 2);
  for (float s : out) EXPECT_FLOAT_EQ(s, 0.5f * 0.5f + 0.5f);
  mixer.SetVoices({{1, tone, 0, 1, 1, false}, {2, tone, 0, 1, 1, false}, {3, tone, 0, 1, 1, false}});
  mixer.Mix(out.data(), 10, 2);
  for (float s : out) EXPECT_FLOAT_EQ(s, 1.0f);  // 1.5 clamps
}

TEST(AudioMixerTest, AVoiceEndsLoopsAndFollowsPitch) {
  AudioMixer mixer(SoundBank::kSampleRate);
  auto tone = Ramp(100);
  std::vector<float> out(300);
  mixer.SetVoices({{1, tone, 0, 1, 1, false}, {2, tone, 0, 1, 1, true}, {3, tone, 0, 1, 2, false}});
  mixer.Mix(out.data(), 300, 1);
  EXPECT_NEAR(mixer.PositionOf(2) * SoundBank::kSampleRate, 0, 1e-6);  // 300 samples of a 100-sample loop: back at the start
  EXPECT_FLOAT_EQ(out[40], 1.0f);   // all three (clamped)
  EXPECT_FLOAT_EQ(out[60], 1.0f);   // the double-speed voice ended at 50; two remain
  EXPECT_FLOAT_EQ(out[150], 0.5f);  // only the loop plays past the end
  // An ended voice stays silent while the game still asks for it at the same place.
  mixer.SetVoices({{1, tone, 300.0 / SoundBank::kSampleRate, 1, 1, false}});
  mixer.Mix(out.data(), 10, 1);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST(AudioMixerTest, PositionsStayUnlessTheGameMovedThemFar) {
  AudioMixer mixer(SoundBank::kSampleRate);
  auto tone = Ramp(SoundBank::kSampleRate * 2);
  std::vector<float> out(13230);
  mixer.SetVoices({{7, tone, 0, 1, 1, false}});
  mixer.Mix(out.data(), 13230, 1);  // 0.3 s played
  // Frame jitter: the game says 0.33 s; the voice keeps its own 0.3 s.
  mixer.SetVoices({{7, tone, 0.33, 1, 1, false}});
  EXPECT_NEAR(mixer.PositionOf(7), 0.3, 1e-6);
  // A restart: the voice jumps back.
  mixer.SetVoices({{7, tone, 0.0, 1, 1, false}});
  EXPECT_NEAR(mixer.PositionOf(7), 0.0, 1e-6);
  // A source that stopped is no longer asked for and falls silent.
  mixer.SetVoices({});
  EXPECT_EQ(mixer.voiceCount(), 0u);
  EXPECT_EQ(mixer.PositionOf(7), -1);
}

}  // namespace
}  // namespace render
