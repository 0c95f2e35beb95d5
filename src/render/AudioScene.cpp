/*
 * Turns the audio sources of a runtime into a list of voice requests, rebuilt from nothing on each
 * call. Gather first settles the ear and the volume settings, then makes one candidate for a
 * source's playing clip and one for each of its one-shots, with Place working out gains and
 * muffling. It ranks the candidates once they are all collected, and Limit drops the surplus and
 * writes the rest to requests. Clip lookups are the only results that carry over between calls.
 */
#include "render/AudioScene.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/media/AudioListener.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/MediaRegistry.h"

namespace render {

namespace {

// Combines a source's key with a one-shot's serial, so shots from one source get separate keys
// that stay the same from frame to frame.
std::uint64_t Mix64(std::uint64_t a, std::uint64_t b) { return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2)); }

// A sound straight ahead reaches both ears at full gain; one to the side is louder in
// its ear and never quite silent in the other (as a head hears). Equal power between.
void Pan(float side, float& left, float& right) {
  // The 0.8 stops the pan short of either end. Side 0 gives 45 degrees and a gain of 1 in both
  // ears; side 1 gives 81 degrees, about 0.22 left and 1.40 right.
  float angle = (std::clamp(side, -1.0f, 1.0f) * 0.8f + 1.0f) * 0.25f * 3.14159265f;
  left = std::cos(angle) * 1.41421356f;
  right = std::sin(angle) * 1.41421356f;
}

}  // namespace

// A failed lookup is cached as null too, so the warning appears once per clip name and not every
// frame. The cached pointers come from bank_, which must outlive this object.
const Sound* AudioScene::SoundFor(const std::string& clipName) {
  auto found = byClip_.find(clipName);
  if (found != byClip_.end()) return found->second;
  const Sound* sound = bank_.Find(clipName);
  if (sound == nullptr) engine::Log::Warning("audio: no sound for the clip \"" + clipName + "\"; it plays silent");
  byClip_.emplace(clipName, sound);
  return sound;
}

void AudioScene::Place(const engine::AudioSource& source, const glm::vec3& where, float volume, VoiceRequest& request) const {
  request.left = request.right = volume;
  request.muffle = 0;
  float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  if (blend <= 0 || !ear_.placed) return;
  glm::vec3 toSound = where - ear_.position;
  float distance = glm::length(toSound);
  float nearest = std::max(source.minDistance, 0.01f);
  // Keeping farthest at or above nearest, itself at least 0.01, means the fade below never divides
  // by zero.
  float farthest = std::max(source.maxDistance, nearest);
  // Inverse-distance fall beyond the nearest distance, fading to silence at the farthest.
  float fall = distance <= nearest ? 1.0f : nearest / distance;
  // The fade covers the last fifth of the range. With nearest 2, farthest 20 and distance 18, the
  // fall is 2 / 18 = 0.11, halved by (20 - 18) / 4 to about 0.06.
  fall *= std::clamp((farthest - distance) / (0.2f * farthest), 0.0f, 1.0f);
  float left = 1, right = 1, muffle = 0;
  // At the ear itself there is no direction to normalise, so the sound stays centred and clear.
  if (distance > 1e-3f) {
    glm::vec3 direction = toSound / distance;
    Pan(glm::dot(direction, ear_.right), left, right);
    float ahead = glm::dot(direction, ear_.forward);
    muffle = std::clamp((distance - nearest) / 80.0f, 0.0f, 0.6f) + (ahead < 0 ? -ahead * 0.25f : 0.0f);
  }
  // Moves each gain from its flat value of 1 towards the placed one, so a half-blended source
  // keeps at least half its volume at any distance.
  auto blended = [blend](float flat, float placed) { return flat + (placed - flat) * blend; };
  request.left = volume * blended(1, left * fall);
  request.right = volume * blended(1, right * fall);
  request.muffle = muffle * blend;
}

void AudioScene::Gather(engine::Runtime& runtime, std::vector<VoiceRequest>& requests) {
  requests.clear();
  candidates_.clear();
  effectsVolume_ = musicVolume_ = 1;
  // Resetting the ear and volumes first keeps a listener that has gone from still shaping the
  // sound.
  ear_ = Ear{};
  auto* registry = runtime.FindSystem<engine::MediaRegistry>();
  if (registry == nullptr) return;
  const engine::Transform* earObject = nullptr;
  if (const engine::AudioListener* listener = registry->activeListener()) {
    earObject = &listener->transform();
    effectsVolume_ = listener->effectsVolume;
    musicVolume_ = listener->musicVolume;
  } else if (const engine::Camera* camera = engine::Camera::main()) {
    earObject = &camera->transform();
  }
  if (earObject != nullptr) ear_ = {true, earObject->position(), earObject->right(), earObject->forward()};

  double now = runtime.time().unscaledTime;
  for (engine::AudioSource* source : registry->audioSources()) {
    if (source->mute || !source->isActiveAndEnabled()) continue;
    auto sourceKey = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(source));
    glm::vec3 at = source->transform().position();
    // A paused or stopped clip makes no request, and the mixer fades out voices that are not
    // requested. One-shots below are gathered regardless of this test.
    if (source->isPlaying() && !source->isPaused() && source->clip) {
      if (const Sound* sound = SoundFor(source->clip.name)) {
        VoiceRequest request;
        request.key = sourceKey;
        // The mixer recognises a running voice by key and samples together, so a different buffer
        // under the same key would start a new voice and fade the old one.
        request.samples = &sound->Take(sourceKey);
        request.position = source->time();
        request.pitch = source->pitch();
        request.loop = source->loop;
        request.bus = source->bus;
        request.ducksMusic = sound->ducksMusic;
        Place(*source, at, source->volume(), request);
        candidates_.push_back({request, sound, 0});
      }
    }
    for (const auto& shot : source->activeOneShots()) {
      const Sound* sound = SoundFor(shot.clip.name);
      if (sound == nullptr) continue;
      VoiceRequest request;
      request.key = Mix64(sourceKey, shot.serial);
      request.samples = &sound->Take(request.key);
      double position = (now - shot.startedAt) * std::abs(shot.pitch);
      if (shot.pitch < 0) position = static_cast<double>(request.samples->size()) / SoundBank::kSampleRate - position;
      request.position = position;
      request.pitch = shot.pitch;
      request.bus = source->bus;
      request.ducksMusic = sound->ducksMusic;
      Place(*source, shot.placed ? shot.position : at, shot.volume, request);
      candidates_.push_back({request, sound, 0});
    }
  }
  for (Candidate& candidate : candidates_) {
    const VoiceRequest& request = candidate.request;
    // A loop at loudness 0.5 scores 2.0, while a one-shot at 0.8 that is half a second in scores
    // 0.8 * 0.37, about 0.29.
    float loudness = std::max(request.left, request.right);
    // A fresh sound matters more than the tail of an old one; music and loops most.
    candidate.priority = request.loop ? loudness * 4 : loudness * static_cast<float>(std::exp(-request.position * 2));
  }
  Limit(requests);
}

void AudioScene::Limit(std::vector<VoiceRequest>& requests) {
  // Each sound's own limit: of its voices, the newest play.
  std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
    // Sorting by sound puts its voices side by side for the count below; std::less gives unrelated
    // pointers a consistent order.
    if (a.sound != b.sound) return std::less<const Sound*>{}(a.sound, b.sound);
    if (a.request.position != b.request.position) return a.request.position < b.request.position;
    return a.priority > b.priority;
  });
  int run = 0;
  for (size_t i = 0; i < candidates_.size(); ++i) {
    run = i > 0 && candidates_[i].sound == candidates_[i - 1].sound ? run + 1 : 0;
    // With maxVoices 2, a third voice of the same sound has run 2 and is marked -1 for removal.
    if (run >= candidates_[i].sound->maxVoices) candidates_[i].priority = -1;
  }
  std::erase_if(candidates_, [](const Candidate& candidate) { return candidate.priority < 0; });
  // Then the mixer's limit: the loudest play.
  if (candidates_.size() > kMaxVoices) {
    // Only splits the loudest kMaxVoices from the rest, without ordering either part. The order
    // does not matter to the mixer, which looks voices up by key.
    std::nth_element(candidates_.begin(), candidates_.begin() + kMaxVoices, candidates_.end(),
                     [](const Candidate& a, const Candidate& b) { return a.priority > b.priority; });
    candidates_.resize(kMaxVoices);
  }
  for (const Candidate& candidate : candidates_) requests.push_back(candidate.request);
}

}  // namespace render
