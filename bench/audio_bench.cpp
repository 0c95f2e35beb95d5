// The sound's costs: mixing one 10 ms block of 32 voices (the audio thread's whole work
// for that block: resampling to a 48 kHz device, the two buses, ducking and the limiter;
// goal under 0.2 ms), handing the mixer a frame's 32 voices, and making every sound at
// start-up. Also counts heap allocations per block in steady state, which should be none.
#include <benchmark/benchmark.h>

#include <vector>

#include "render/AudioMixer.h"
#include "render/SoundBank.h"

#include "AllocationCounter.h"

namespace {

constexpr int kVoices = 32;
constexpr int kDeviceRate = 48000;
constexpr int kBlockFrames = kDeviceRate / 100;  // 10 ms

const render::SoundBank& Bank() {
  static const render::SoundBank bank;
  return bank;
}

// A busy moment: shots, impacts, footsteps, an explosion and the music, all sounding.
std::vector<render::VoiceRequest> BusyVoices() {
  const char* sounds[] = {"RifleShot", "EnemyRifleShot", "EnemyHeavyShot", "BulletImpact", "FootstepHeavy",
                          "BodyHit", "Explosion", "ShotgunShot"};
  std::vector<render::VoiceRequest> voices;
  for (int i = 0; i < kVoices; ++i) {
    render::VoiceRequest voice;
    voice.key = static_cast<std::uint64_t>(i + 1);
    const render::Sound* sound = Bank().Find(i == 0 ? "LevelBed" : sounds[i % 8]);
    voice.samples = &sound->Take(voice.key);
    voice.loop = true;  // every voice keeps sounding for the whole run
    voice.bus = i == 0 ? engine::AudioBus::Music : engine::AudioBus::Effects;
    voice.ducksMusic = sound->ducksMusic;
    voice.left = 0.3f + 0.02f * static_cast<float>(i);
    voice.right = 0.9f - 0.02f * static_cast<float>(i);
    voice.pitch = 1.0f + 0.01f * static_cast<float>(i % 5);
    voice.muffle = 0.1f * static_cast<float>(i % 4);
    voices.push_back(voice);
  }
  return voices;
}

void BM_MixTenMillisecondsOf32Voices(benchmark::State& state) {
  render::AudioMixer mixer(kDeviceRate);
  mixer.SetVoices(BusyVoices());
  std::vector<float> block(static_cast<size_t>(kBlockFrames) * 2);
  mixer.Mix(block.data(), kBlockFrames, 2);
  long before = bench::allocations.load();
  for (auto _ : state) {
    mixer.Mix(block.data(), kBlockFrames, 2);
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["voices"] = static_cast<double>(mixer.voiceCount());
  state.counters["allocs_per_block"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MixTenMillisecondsOf32Voices)->Unit(benchmark::kMicrosecond);

void BM_SetAFramesVoices(benchmark::State& state) {
  render::AudioMixer mixer(kDeviceRate);
  std::vector<render::VoiceRequest> voices = BusyVoices();
  mixer.SetVoices(voices);
  long before = bench::allocations.load();
  for (auto _ : state) {
    for (auto& voice : voices) voice.position += 1.0 / 60;
    mixer.SetVoices(voices);
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SetAFramesVoices)->Unit(benchmark::kMicrosecond);

void BM_MakeEverySound(benchmark::State& state) {
  for (auto _ : state) {
    render::SoundBank bank;
    benchmark::DoNotOptimize(&bank);
  }
}
BENCHMARK(BM_MakeEverySound)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
