// What a runtime's audio sources ask to hear this frame, as the mixer's voices: each
// source's clip and one-shots found in the sound bank, placed relative to the listener
// (the fall with distance, the pan between the ears, the highs lost far away and
// behind), then thinned to each sound's voice limit and to kMaxVoices in all, keeping
// the loudest. The audio output runs it once a frame; tests run it to record a level
// without a sound card.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "render/AudioMixer.h"
#include "render/SoundBank.h"

namespace engine {
class AudioSource;
class Runtime;
}  // namespace engine

namespace render {

class AudioScene {
 public:
  /// Voices sounding at once at most; the quietest go first.
  static constexpr size_t kMaxVoices = 32;

  explicit AudioScene(const SoundBank& bank) : bank_(bank) {}

  /// Fills requests (cleared first) with this frame's voices.
  void Gather(engine::Runtime& runtime, std::vector<VoiceRequest>& requests);
  /// The listener's volume settings found by the last Gather (1 without a listener).
  float effectsVolume() const { return effectsVolume_; }
  float musicVolume() const { return musicVolume_; }

 private:
  struct Ear {
    bool placed = false;  // false: no listener, every sound plays as 2D
    glm::vec3 position{0};
    glm::vec3 right{1, 0, 0};
    glm::vec3 forward{0, 0, 1};
  };
  struct Candidate {
    VoiceRequest request;
    const Sound* sound;
    float priority;
  };

  const Sound* SoundFor(const std::string& clipName);
  void Place(const engine::AudioSource& source, const glm::vec3& where, float volume, VoiceRequest& request) const;
  void Limit(std::vector<VoiceRequest>& requests);

  const SoundBank& bank_;
  Ear ear_;
  float effectsVolume_ = 1;
  float musicVolume_ = 1;
  std::unordered_map<std::string, const Sound*> byClip_;  // clip name -> sound (null: none)
  std::vector<Candidate> candidates_;                     // reused every frame
};

}  // namespace render
