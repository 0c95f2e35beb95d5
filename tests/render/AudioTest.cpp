// The synthesised sounds, the mixer that plays them and the scene that places them:
// names resolved by keyword, every sound audible and in range, the music loops
// seamless, every clip the game's files name has its sound; mixing by gain, pitch and
// loop with positions that follow the game without stutter, a master that never clips,
// music ducked under explosions, stopped voices fading out; sources placed by distance
// and side, and thinned to their voice limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/testing/Harness.h"
#include "render/AudioMixer.h"
#include "render/AudioScene.h"
#include "render/SoundBank.h"

namespace render {
namespace {

// Built on the first call and shared by the tests until the program ends, so pointers to its
// sounds and takes stay valid from one call to the next.
const SoundBank& Bank() {
  static const SoundBank bank;
  return bank;
}

// The largest swing either side of zero, or 0 for an empty buffer.
float Peak(const Samples& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

// --- The bank ------------------------------------------------------------------------------

const char* const kLoops[] = {"MenuTheme", "LevelBed", "Heartbeat", "CaptureProgress"};

// Loops are excused from two rules below: starting and ending near silence, and fitting inside
// their clip's length.
bool IsLoop(const std::string& name) {
  return std::find(std::begin(kLoops), std::end(kLoops), name) != std::end(kLoops);
}

TEST(SoundBankTest, ClipNamesFindTheirSoundByNameOrKeyword) {
  struct Case {
    const char* clip;
    const char* sound;
  };
  // The first row spells out Case because the loop takes the list's element type from it. An empty
  // sound means that nothing may match. The keywords have to be weighed against each other:
  // "bomb_tick" is the beep but "bomb_explode" is the explosion, so "bomb" alone does not settle
  // it.
  for (Case c : {Case{"PistolShot", "PistolShot"}, {"pistol_shot", "PistolShot"}, {"M4 Rifle Fire", "RifleShot"},
                 {"HeadShot", "HeadShot"}, {"headshot_ding", "HeadShot"}, {"Shotgun blast", "ShotgunShot"},
                 {"footstep_03", "Footstep"}, {"BombBeep", "BombBeep"}, {"bomb_tick", "BombBeep"},
                 {"Explosion Big", "Explosion"}, {"UI Click", "Click"}, {"Menu Music", "MenuTheme"},
                 {"reload", "RifleReload"}, {"PlayerHurt", "PlayerHurt"}, {"Pain", "PlayerHurt"},
                 {"bomb_explode", "Explosion"}, {"MenuTheme", "MenuTheme"}, {"Pickup", "AmmoPickup"},
                 {"Birdsong", ""}, {"White noise", ""}, {"", ""}}) {
    EXPECT_EQ(Bank().Resolve(c.clip), c.sound) << c.clip;
    // Find must agree with Resolve: null exactly where the expected name is empty.
    EXPECT_EQ(Bank().Find(c.clip) != nullptr, c.sound[0] != '\0') << c.clip;
  }
}

TEST(SoundBankTest, EveryTakeOfEverySoundIsAudibleInRangeAndStartsAndEndsQuietly) {
  for (const std::string& name : Bank().names()) {
    const Sound* sound = Bank().Find(name);
    ASSERT_NE(sound, nullptr) << name;
    ASSERT_FALSE(sound->takes.empty()) << name;
    EXPECT_GE(sound->maxVoices, 1) << name;
    for (const Samples& take : sound->takes) {
      // An assertion rather than an expectation, because front() and back() below need at least
      // one sample.
      ASSERT_FALSE(take.empty()) << name;
      EXPECT_GT(Peak(take), 0.2f) << name << " is too quiet to hear";
      EXPECT_LE(Peak(take), 1.0f) << name;
      if (IsLoop(name)) continue;  // a loop need only meet itself (below)
      // A one-shot starts from silence and ends in it, so a first or last sample far from zero
      // would be heard as a click.
      EXPECT_LT(std::abs(take.front()), 0.02f) << name;
      EXPECT_LT(std::abs(take.back()), 0.02f) << name;
    }
  }
}

TEST(SoundBankTest, TakesOfASoundDifferSoARunNeverRepeatsOneRecording) {
  for (const char* name : {"RifleShot", "Footstep", "BulletImpact", "EnemyRifleShot"}) {
    const Sound* sound = Bank().Find(name);
    ASSERT_NE(sound, nullptr);
    ASSERT_GE(sound->takes.size(), 3u) << name;
    // This compares the samples themselves, while the next line compares addresses: neighbouring
    // indices must pick different takes. The last check asks for one index twice, so that the
    // choice depends on the index and not on earlier calls.
    EXPECT_NE(sound->takes[0], sound->takes[1]) << name;
    EXPECT_NE(&sound->Take(0), &sound->Take(1)) << name;
    EXPECT_EQ(&sound->Take(7), &sound->Take(7)) << name;
  }
}

TEST(SoundBankTest, EveryGunHasItsOwnShotReloadAndEmptyClick) {
  std::vector<const Samples*> shots;
  for (const char* gun : {"Pistol", "Rifle", "Shotgun", "SMG", "Sniper", "LMG"}) {
    for (const char* what : {"Shot", "Reload", "Empty"}) {
      std::string name = std::string(gun) + what;
      // A gun sound that was missing could still resolve by keyword to another gun's, so the name
      // must come back unchanged.
      EXPECT_EQ(Bank().Resolve(name), name) << "no sound of its own for " << name;
    }
    shots.push_back(&Bank().Find(std::string(gun) + "Shot")->takes[0]);
  }
  // The samples are compared pair by pair, 15 pairs for six guns, so two names cannot share one
  // recording.
  for (size_t i = 0; i < shots.size(); ++i)
    for (size_t j = i + 1; j < shots.size(); ++j) EXPECT_NE(*shots[i], *shots[j]);
  EXPECT_EQ(Bank().Resolve("KnifeSwing"), "KnifeSwing");
}

TEST(SoundBankTest, TheLoopsPlayWithoutASeam) {
  EXPECT_GE(Bank().Find("MenuTheme")->seconds(), 15.0);
  EXPECT_GE(Bank().Find("LevelBed")->seconds(), 15.0);
  for (const char* name : kLoops) {
    const Samples& music = Bank().Find(name)->takes[0];
    // Across the loop point the signal steps no more than it does inside the loop.
    float largestStep = 0;
    // The largest step inside the loop is the yardstick for the jump from the last sample back to
    // the first. If neighbours differ by up to 0.05, a jump of 0.04 passes and one of 0.2 fails.
    for (size_t i = 1; i < music.size(); ++i) largestStep = std::max(largestStep, std::abs(music[i] - music[i - 1]));
    EXPECT_LE(std::abs(music.front() - music.back()), largestStep) << name;
  }
}

// Every audio clip the scenes and prefabs name: {"name": ..., "length": ...}.
void CollectClips(const nlohmann::json& value, const std::string& file, std::vector<std::pair<std::string, nlohmann::json>>& clips) {
  if (value.is_object()) {
    if (value.value("type", "") == "Animation") return;  // its clips are motions, not sounds
    // A clip is recognised by shape alone: exactly these two fields, with a numeric length. An
    // object with a third field is not collected, though the walk still goes into it.
    if (value.size() == 2 && value.contains("name") && value.contains("length") && value["length"].is_number())
      clips.emplace_back(file, value);
    for (const auto& item : value.items()) CollectClips(item.value(), file, clips);
  } else if (value.is_array()) {
    for (const auto& item : value) CollectClips(item, file, clips);
  }
}

TEST(SoundBankTest, EveryClipTheGameNamesHasASoundOfThatNameAndLastsAsLongAsIt) {
  std::vector<std::pair<std::string, nlohmann::json>> clips;
  // The folder comes from a macro that must expand to a string literal, since it is joined to
  // "/assets" at compile time.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SP_SOURCE_DIR "/assets")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    CollectClips(nlohmann::json::parse(in), entry.path().filename().string(), clips);
  }
  // Without this, a scan that found no clips would pass, because the loop below would have nothing
  // to check.
  ASSERT_GT(clips.size(), 20u);
  for (const auto& [file, clip] : clips) {
    std::string name = clip["name"];
    EXPECT_EQ(Bank().Resolve(name), name) << file << " names \"" << name << "\", which no sound of its own plays";
    const Sound* sound = Bank().Find(name);
    // A missing sound has been reported by the line above, and a loop outlasts its clip's length
    // by repeating.
    if (sound == nullptr || IsLoop(name)) continue;
    // A one-shot ends when its clip says: a shorter clip would cut the sound off.
    EXPECT_GE(clip["length"].get<double>(), sound->seconds() - 0.02) << file << ": " << name;
  }
}

// --- The mixer -----------------------------------------------------------------------------

const Samples& Level(size_t length, float level = 0.5f) {
  // Voice requests hold plain pointers to samples, so each buffer is kept until the program ends.
  // The vector owns them through unique_ptr, so when it grows only the pointers move and
  // references handed out earlier stay good.
  static std::vector<std::unique_ptr<Samples>> kept;
  kept.push_back(std::make_unique<Samples>(length, level));
  return *kept.back();
}

// The key is what identifies a voice from one SetVoices call to the next. Only the address of the
// samples is stored, so they must outlive the request. The position keeps its default unless a
// test sets it.
VoiceRequest Voice(std::uint64_t key, const Samples& samples, float gain = 1, float pitch = 1, bool loop = false) {
  VoiceRequest request;
  request.key = key;
  request.samples = &samples;
  request.left = request.right = gain;
  request.pitch = pitch;
  request.loop = loop;
  return request;
}

// Returns interleaved samples, left then right for two channels, so frame i starts at i *
// channels. Each call moves the mixer on by that many frames, which is why some tests call it only
// to let time pass.
std::vector<float> MixFrames(AudioMixer& mixer, int frames, int channels = 2) {
  std::vector<float> out(static_cast<size_t>(frames * channels));
  mixer.Mix(out.data(), frames, channels);
  return out;
}

TEST(AudioMixerTest, VoicesSumByTheirGainsPerEarWithHeadroom) {
  AudioMixer mixer(SoundBank::kSampleRate);
  const Samples& tone = Level(1000);
  VoiceRequest panned = Voice(2, tone);
  panned.left = 0.2f;
  panned.right = 0.6f;
  mixer.SetVoices({Voice(1, tone, 0.5f), panned});
  auto out = MixFrames(mixer, 10);
  // The tone is 0.5 throughout, so voice 1 gives 0.5 * 0.5 = 0.25 to both ears and the panned one
  // 0.5 * 0.2 = 0.1 to the left and 0.5 * 0.6 = 0.3 to the right. The very first frame is checked,
  // so a new voice must start at its full gain.
  EXPECT_NEAR(out[0], (0.25f + 0.1f) * AudioMixer::kHeadroom, 1e-5);
  EXPECT_NEAR(out[1], (0.25f + 0.3f) * AudioMixer::kHeadroom, 1e-5);
  auto mono = MixFrames(mixer, 10, 1);
  // Mono is the mean of the two ears, not their sum.
  EXPECT_NEAR(mono[0], 0.5f * (0.35f + 0.55f) * AudioMixer::kHeadroom, 1e-5);
}

TEST(AudioMixerTest, ThirtyTwoFullScaleVoicesNeverPassTheCeiling) {
  AudioMixer mixer(48000);
  std::vector<Samples> loud;
  for (int v = 0; v < 32; ++v) {
    Samples s(44100);
    // Square waves of differing pitch. At i = 0 the sine is 0, which is not above zero, so all 32
    // waves start at -1 together: 32 * 1.4 = 44.8 before headroom, on the first frame. The limiter
    // therefore gets no time to warm up.
    for (size_t i = 0; i < s.size(); ++i) s[i] = std::sin(0.01f * static_cast<float>(i) * static_cast<float>(v + 1)) > 0 ? 1.0f : -1.0f;
    loud.push_back(std::move(s));
  }
  std::vector<VoiceRequest> voices;
  // The requests are made only once all the buffers are in place, because they point into the
  // vector and its growth could move them.
  for (int v = 0; v < 32; ++v) voices.push_back(Voice(static_cast<std::uint64_t>(v + 1), loud[static_cast<size_t>(v)], 1.4f));
  mixer.SetVoices(voices);
  float peak = 0;
  for (int block = 0; block < 20; ++block)
    for (float s : MixFrames(mixer, 480)) peak = std::max(peak, std::abs(s));
  EXPECT_LE(peak, AudioMixer::kCeiling + 1e-6f);
  // The ceiling must not be kept by turning everything nearly silent.
  EXPECT_GT(peak, 0.8f);
  EXPECT_LT(mixer.limiterGain(), 0.5f);
}

TEST(AudioMixerTest, AVoiceEndsLoopsAndFollowsPitch) {
  AudioMixer mixer(SoundBank::kSampleRate);
  const Samples& tone = Level(100);
  // Three ways through the same 100 samples: voice 1 plays once and ends at frame 100, voice 2
  // loops, and voice 3 at double pitch ends at frame 50.
  mixer.SetVoices({Voice(1, tone, 0.5f, 1), Voice(2, tone, 0.5f, 1, true), Voice(3, tone, 0.5f, 2)});
  auto out = MixFrames(mixer, 300, 1);
  EXPECT_NEAR(mixer.PositionOf(2) * SoundBank::kSampleRate, 0, 1e-6);  // 300 samples of a 100-sample loop: back at the start
  float one = 0.25f * AudioMixer::kHeadroom;
  EXPECT_NEAR(out[40], 3 * one, 1e-5);   // all three
  EXPECT_NEAR(out[60], 2 * one, 1e-5);   // the double-speed voice ended at 50
  EXPECT_NEAR(out[150], one, 1e-5);      // only the loop plays past the end
  // An ended voice stays silent while the game still asks for it at the same place.
  VoiceRequest ended = Voice(1, tone, 0.5f);
  // The game's clock has gone on to sample 300, well past the end at 100. The mixer must not take
  // this as a reason to start the sound again.
  ended.position = 300.0 / SoundBank::kSampleRate;
  mixer.SetVoices({ended});
  MixFrames(mixer, 256, 1);  // the two no longer asked for fade out
  mixer.SetVoices({ended});
  out = MixFrames(mixer, 10, 1);
  EXPECT_NEAR(out[0], 0.0f, 1e-6);
  // The finished voice is still counted while it is asked for: that is how the mixer knows it has
  // already played.
  EXPECT_EQ(mixer.voiceCount(), 1u);
}

TEST(AudioMixerTest, PositionsStayUnlessTheGameMovedThemFar) {
  AudioMixer mixer(SoundBank::kSampleRate);
  const Samples& tone = Level(SoundBank::kSampleRate * 2);
  auto at = [&](double seconds) {
    VoiceRequest v = Voice(7, tone);
    v.position = seconds;
    return v;
  };
  mixer.SetVoices({at(0)});
  MixFrames(mixer, 13230, 1);  // 0.3 s played
  // The request is 0.03 s ahead of the voice, which counts as jitter; the 0.3 s jump back below
  // counts as a move. Following small differences would make the sound stutter every frame.
  mixer.SetVoices({at(0.33)});  // frame jitter: the voice keeps its own 0.3 s
  EXPECT_NEAR(mixer.PositionOf(7), 0.3, 1e-6);
  mixer.SetVoices({at(0.0)});  // a restart: the voice jumps back
  EXPECT_NEAR(mixer.PositionOf(7), 0.0, 1e-6);
  mixer.SetVoices({});  // no longer asked for: it fades and goes
  // The position is gone as soon as the voice is no longer asked for, even though its fade has yet
  // to be mixed.
  EXPECT_EQ(mixer.PositionOf(7), -1);
  MixFrames(mixer, 256, 1);
  mixer.SetVoices({});
  EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(AudioMixerTest, AStoppedVoiceFadesOutInsteadOfClicking) {
  AudioMixer mixer(SoundBank::kSampleRate);
  const Samples& tone = Level(SoundBank::kSampleRate, 1.0f);
  mixer.SetVoices({Voice(1, tone, 0.8f)});
  auto before = MixFrames(mixer, 256);
  mixer.SetVoices({});
  auto after = MixFrames(mixer, 256);
  // The last left sample: in a stereo buffer it is the one before the last.
  float last = before[before.size() - 2];
  EXPECT_GT(last, 0.3f);
  // No step between neighbouring samples larger than a small share of the level.
  float previous = last;
  for (size_t i = 0; i < after.size(); i += 2) {
    // With steps under 2% of the level, the fade has to last more than 50 frames, and the check
    // after the loop wants it finished within 256.
    EXPECT_LT(std::abs(after[i] - previous), last * 0.02f) << i;
    previous = after[i];
  }
  EXPECT_NEAR(after[after.size() - 2], 0.0f, 1e-6);
}

TEST(AudioMixerTest, ExplosionsDuckTheMusicAndItComesBack) {
  AudioMixer mixer(SoundBank::kSampleRate);
  const Samples& music = Level(SoundBank::kSampleRate * 4, 0.4f);
  // The blast is much quieter than the music, so the ducking must come from its flag and not from
  // its loudness.
  const Samples& blast = Level(SoundBank::kSampleRate / 2, 0.1f);
  VoiceRequest song = Voice(1, music, 1, 1, true);
  song.bus = engine::AudioBus::Music;
  VoiceRequest boom = Voice(2, blast);
  boom.ducksMusic = true;
  mixer.SetVoices({song});
  MixFrames(mixer, 4410);
  EXPECT_NEAR(mixer.musicDuck(), 1.0f, 1e-3);
  mixer.SetVoices({song, boom});
  MixFrames(mixer, 8820);  // 0.2 s into the blast
  EXPECT_LT(mixer.musicDuck(), AudioMixer::kDuckedMusic + 0.05f);
  // The blast is still in the request list all this time, so the music must return because the
  // sound has ended, not because the game dropped it. 40 blocks of 4410 frames make four seconds.
  for (int block = 0; block < 40; ++block) MixFrames(mixer, 4410);  // the blast ended; four seconds on
  EXPECT_GT(mixer.musicDuck(), 0.95f);
}

TEST(AudioMixerTest, BusVolumesScaleEffectsAndMusicApart) {
  AudioMixer mixer(SoundBank::kSampleRate);
  const Samples& tone = Level(4000);
  VoiceRequest song = Voice(1, tone);
  song.bus = engine::AudioBus::Music;
  // Effects come first, music second.
  mixer.SetBusVolumes(1, 0);
  mixer.SetVoices({song});
  // The level is read only after 512 frames, which leaves a change of volume time to settle. In
  // all about 1,050 frames of the 4000-sample tone are used, so silence cannot come from its
  // running out.
  MixFrames(mixer, 512);
  EXPECT_NEAR(MixFrames(mixer, 16)[0], 0.0f, 1e-6);
  mixer.SetBusVolumes(0, 1);
  mixer.SetVoices({song, Voice(2, tone)});
  MixFrames(mixer, 512);
  // Both voices play, but only the song's 0.5 may remain. With the effect let through it would be
  // twice that.
  EXPECT_NEAR(MixFrames(mixer, 16)[0], 0.5f * AudioMixer::kHeadroom, 1e-5);
}

// --- The scene ------------------------------------------------------------------------------

struct Listening : ::testing::Test {
  engine::testing::Harness harness;
  AudioScene scene{Bank()};
  std::vector<VoiceRequest> voices;

  // The harness owns the object, so the reference holds while the fixture lives. Play on awake is
  // off, so the only voices are those a test starts. A blend of 1 places the sound in space, 0
  // plays it flat.
  engine::AudioSource& Source(glm::vec3 at, float blend = 1) {
    auto& object = harness.CreateObject("source");
    object.transform().SetPosition(at);
    auto* source = object.AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->spatialBlend = blend;
    source->minDistance = 2;
    source->maxDistance = 200;
    return *source;
  }
  // Called by each test for itself, because one of them needs to gather first with no listener in
  // the scene.
  void Listener() {
    auto& ear = harness.CreateObject("ear");
    ear.SetTag("MainCamera");
    ear.AddComponent<engine::Camera>();
    ear.AddComponent<engine::AudioListener>();
  }
};

TEST_F(Listening, ThreeDSoundsFallWithDistanceAndPanToTheirSide) {
  Listener();
  Source({10, 0, 0}).PlayOneShot({"RifleShot", 0.7f});    // to the right
  Source({-40, 0, 0}).PlayOneShot({"RifleShot", 0.7f});   // far to the left
  Source({0, 0, 1}, 0).PlayOneShot({"PistolShot", 0.55f});  // 2D: the player's own
  scene.Gather(harness.runtime(), voices);
  ASSERT_EQ(voices.size(), 3u);
  const VoiceRequest* right = nullptr;
  const VoiceRequest* left = nullptr;
  const VoiceRequest* flat = nullptr;
  for (const VoiceRequest& v : voices) {
    // The voices are told apart by their panning, so the test does not rely on the order Gather
    // lists them in. With exactly three voices, all three pointers being set means one of each
    // kind.
    if (v.left == v.right) flat = &v;
    else if (v.right > v.left) right = &v;
    else left = &v;
  }
  ASSERT_TRUE(right && left && flat);
  EXPECT_FLOAT_EQ(flat->left, 1.0f);
  EXPECT_FLOAT_EQ(flat->muffle, 0.0f);
  EXPECT_GT(right->right, 2 * right->left);
  EXPECT_GT(left->left, 2 * left->right);
  EXPECT_LT(std::max(left->left, left->right), std::max(right->left, right->right) / 3);  // 40 m against 10 m
  EXPECT_GT(left->muffle, right->muffle);
}

TEST_F(Listening, EachSoundKeepsToItsVoiceLimitAndTheNewestPlay) {
  Listener();
  auto& source = Source({0, 0, 5});
  int limit = Bank().Find("SniperShot")->maxVoices;
  // One shot per frame, three more than the limit. The clip of 1.9 s keeps the early ones from
  // simply ending.
  for (int shot = 0; shot < limit + 3; ++shot) {
    source.PlayOneShot({"SniperShot", 1.9f});
    harness.Step();
  }
  scene.Gather(harness.runtime(), voices);
  ASSERT_EQ(static_cast<int>(voices.size()), limit);
  // The newest shot is at most one frame old, so the newest "limit" shots are at most "limit"
  // frames in. A position beyond that would mean an older shot had been kept in place of a newer
  // one.
  for (const VoiceRequest& v : voices) EXPECT_LT(v.position, limit * harness.frameSeconds() + 1e-6);
}

TEST_F(Listening, NoMoreThanTheMixersVoicesAndTheLoudestWin) {
  Listener();
  // Near: as many voices as these sounds allow (30), with the player's own shot 31.
  int near = 0;
  for (const char* name : {"EnemyRifleShot", "EnemyHeavyShot", "BulletImpact", "FootstepHeavy"}) {
    int limit = Bank().Find(name)->maxVoices;
    // The counter also spaces the sources 0.1 m apart, from 0 to 2.9 m to the side. Each sound is
    // used exactly up to its own limit, so none of these is thinned out before the overall limit
    // applies.
    for (int i = 0; i < limit; ++i) Source({0.1f * static_cast<float>(near++), 0, 3}).PlayOneShot({name, 0.75f});
  }
  // The totals below rest on this sum of the bank's limits, so changing maxVoices for one of these
  // four sounds means recounting here.
  ASSERT_EQ(near, 30);
  Source({0, 0, 1}, 0).PlayOneShot({"RifleShot", 0.7f});
  // Far: eight more, of other sounds.
  for (const char* name : {"BodyHit", "BodyHit", "BodyHit", "BodyHit", "KnifeSwing", "KnifeSwing", "Click", "Click"})
    Source({0, 0, 120}).PlayOneShot({name, 0.3f});
  scene.Gather(harness.runtime(), voices);
  EXPECT_EQ(voices.size(), AudioScene::kMaxVoices);
  // A gain of 0.2 divides the near voices from those at 120 m. In all 31 + 8 = 39 voices ask to
  // play, and the far ones only fill the places left over.
  auto nearVoices = std::count_if(voices.begin(), voices.end(), [](const VoiceRequest& v) { return std::max(v.left, v.right) > 0.2f; });
  EXPECT_EQ(nearVoices, 31) << "every near voice and the player's own shot play; the far ones give way";
}

TEST_F(Listening, TheListenersVolumesAndAMissingListener) {
  Source({0, 0, 20}).PlayOneShot({"RifleShot", 0.7f});
  scene.Gather(harness.runtime(), voices);
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_FLOAT_EQ(voices[0].left, 1.0f) << "without a listener every sound plays as 2D";
  Listener();
  // The volumes are fields of the listener, and Gather copies them to the scene, where they are
  // read below.
  auto* ear = harness.runtime().FindObjectOfType<engine::AudioListener>();
  ear->effectsVolume = 0.25f;
  ear->musicVolume = 0.75f;
  scene.Gather(harness.runtime(), voices);
  EXPECT_FLOAT_EQ(scene.effectsVolume(), 0.25f);
  EXPECT_FLOAT_EQ(scene.musicVolume(), 0.75f);
  // The same shot now falls off over its 20 m. The list was not cleared in between, so Gather has
  // to replace its old contents: the first entry was 1.0 before.
  EXPECT_LT(voices[0].left, 0.2f);
}

TEST_F(Listening, OneSourcePlaysSoundsAtManyPoints) {
  Listener();
  // The source stands at the origin, so the panning can only come from the points given with each
  // shot.
  auto& source = Source({0, 0, 0});
  source.PlayOneShotAt({"BulletImpact", 0.55f}, {30, 0, 0});
  source.PlayOneShotAt({"BulletImpact", 0.55f}, {-30, 0, 0});
  scene.Gather(harness.runtime(), voices);
  ASSERT_EQ(voices.size(), 2u);
  // Both shots share a source and a clip. With equal keys the mixer could not tell them apart as
  // two voices.
  EXPECT_NE(voices[0].key, voices[1].key);
  // One must lean right and the other not, whichever comes first.
  EXPECT_NE(voices[0].right > voices[0].left, voices[1].right > voices[1].left);
}

}  // namespace
}  // namespace render
