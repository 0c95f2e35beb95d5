// Sound out of SDL2's audio device: every frame it tells the mixer which audio sources
// are playing, and the device's thread mixes them. Without a sound card it falls back on
// SDL's dummy driver, and to silence when even that cannot open; the game runs the same.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "render/AudioMixer.h"
#include "render/AudioScene.h"
#include "render/SoundBank.h"

namespace engine {
class Runtime;
}

namespace render {

class AudioOutput {
 public:
  /// Opens the device (or decides on silence); never throws.
  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  /// Sends the runtime's playing sources to the mixer; call once a frame.
  void Update(engine::Runtime& runtime);
  /// Holds every sound where it is (the window is minimised) or lets it go on.
  void SetPaused(bool paused);

  /// "alsa", "pulseaudio", "dummy", or "none" when silent.
  const std::string& driver() const { return driver_; }
  bool silent() const { return device_ == 0; }
  const SoundBank& sounds() const { return bank_; }

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  bool Open();

  SoundBank bank_;
  AudioScene scene_{bank_};
  AudioMixer mixer_{SoundBank::kSampleRate};
  SDL_AudioDeviceID device_ = 0;
  int channels_ = 2;
  bool ownsSubsystem_ = false;
  bool paused_ = false;
  std::string driver_ = "none";
  std::vector<VoiceRequest> requests_;  // reused every frame
};

}  // namespace render
