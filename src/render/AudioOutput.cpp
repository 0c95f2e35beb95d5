/*
 * Opens a playback device and feeds it from the mixer. Open tries SDL's default driver first, then
 * the dummy one; if both fail, device_ stays 0 and Update and SetPaused do nothing. Two threads
 * share mixer_: Update changes its voices under the device lock, and Callback mixes from it on
 * SDL's audio thread.
 */
#include "render/AudioOutput.h"


#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace render {

AudioOutput::AudioOutput() {
  if (!Open()) {
    engine::Log::Warning("no audio device could be opened; the game runs silent");
    driver_ = "none";
  }
}

bool AudioOutput::Open() {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      engine::Log::Warning(std::string("audio: ") + SDL_GetError());
    } else {
      ownsSubsystem_ = true;
    }
  }
  auto openDevice = [this]() -> bool {
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = SoundBank::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    // SDL may change the rate and channel count here but not the format, so Callback can treat the
    // stream as floats. The device opens paused, so channels_ and mixer_ are set before a callback
    // reads them.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) return false;
    channels_ = have.channels;
    mixer_ = AudioMixer(have.freq);
    return true;
  };
  if (ownsSubsystem_ || SDL_WasInit(SDL_INIT_AUDIO) != 0) {
    if (openDevice()) {
      driver_ = SDL_GetCurrentAudioDriver();
      SDL_PauseAudioDevice(device_, 0);
      return true;
    }
    engine::Log::Info(std::string("audio: no device (") + SDL_GetError() + "); trying the dummy driver");
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
  }
  // A machine without a sound card: initialisation succeeds, opening fails. The dummy
  // driver still pulls samples at the right pace, so playback logic runs unchanged.
  if (SDL_AudioInit("dummy") != 0) return false;
  ownsSubsystem_ = true;
  if (!openDevice()) return false;
  driver_ = "dummy";
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

AudioOutput::~AudioOutput() {
  // Closing the device ends the callbacks, so it must come before mixer_ is destroyed.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (ownsSubsystem_) {
    if (driver_ == "dummy") SDL_AudioQuit();
    else SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void AudioOutput::SetPaused(bool paused) {
  if (device_ == 0 || paused == paused_) return;
  paused_ = paused;
  SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioOutput::Callback(void* self, Uint8* stream, int bytes) {
  auto& output = *static_cast<AudioOutput*>(self);
  int frames = bytes / static_cast<int>(sizeof(float)) / output.channels_;
  output.mixer_.Mix(reinterpret_cast<float*>(stream), frames, output.channels_);
}

void AudioOutput::Update(engine::Runtime& runtime) {
  if (device_ == 0) return;
  scene_.Gather(runtime, requests_);
  // SetVoices swaps the voice list that Mix walks, so it needs the lock. Gather stays outside, so
  // the audio thread does not wait for it.
  SDL_LockAudioDevice(device_);
  mixer_.SetVoices(requests_);
  mixer_.SetBusVolumes(scene_.effectsVolume(), scene_.musicVolume());
  SDL_UnlockAudioDevice(device_);
}

}  // namespace render
