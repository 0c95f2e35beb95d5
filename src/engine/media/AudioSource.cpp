/*
 * Computes playback from the clock on demand, with no per-frame step: the position is
 * basePosition_ plus the time since baseTime_ multiplied by |pitch|. Code that changes the pitch
 * or pauses must call Rebase first, to bank what was played so far. One-shots live in their own
 * list with the volume and pitch they started with, and ended ones are dropped when the list is
 * read or added to.
 */
#include "engine/media/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/Mathf.h"
#include "engine/core/Runtime.h"
#include "engine/media/MediaRegistry.h"

namespace engine {

SP_REGISTER_COMPONENT(AudioSource) {
  type.Field("clip", &AudioSource::clip);
  type.Property("volume", &AudioSource::volume, &AudioSource::SetVolume);
  type.Property("pitch", &AudioSource::pitch, &AudioSource::SetPitch);
  type.Field("loop", &AudioSource::loop);
  type.Field("mute", &AudioSource::mute);
  type.Field("playOnAwake", &AudioSource::playOnAwake);
  type.Field("bus", &AudioSource::bus);
  type.Field("spatialBlend", &AudioSource::spatialBlend);
  type.Field("minDistance", &AudioSource::minDistance);
  type.Field("maxDistance", &AudioSource::maxDistance);
  type.Method("SetVolume", &AudioSource::SetVolume);
  type.Method("Play", &AudioSource::Play);
  type.Method("Stop", &AudioSource::Stop);
  type.Method("Pause", &AudioSource::Pause);
  type.Method("UnPause", &AudioSource::UnPause);
  type.NoFrameSteps();
}

double AudioSource::Now() const {
  Runtime* runtime = Runtime::TryCurrent();
  return runtime ? runtime->time().unscaledTime : 0.0;
}

// From base 1 s at pitch 2, three seconds later this gives 1 + 3 * 2 = 7, even for a shorter clip;
// time() and isPlaying() apply the clip's length.
double AudioSource::PlayedSeconds() const {
  if (!playing_ || paused_) return basePosition_;
  return basePosition_ + (Now() - baseTime_) * std::abs(pitch_);
}

void AudioSource::Rebase() {
  // The position must be taken before baseTime_ moves, or the elapsed part would count as zero and
  // be lost.
  basePosition_ = PlayedSeconds();
  baseTime_ = Now();
}

void AudioSource::SetVolume(float volume) { volume_ = std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume); }

void AudioSource::SetPitch(float pitch) {
  // After 2 s at pitch 1 and 2 s at 0.5 the position is 3; without the rebase all 4 s would count
  // at 0.5 and give 2.
  Rebase();  // the part already played keeps the old speed
  pitch_ = std::isnan(pitch) ? 1.0f : pitch;
}

// Restarts from 0 even when paused or already playing.
void AudioSource::Play() {
  playing_ = static_cast<bool>(clip);
  paused_ = false;
  basePosition_ = 0;
  baseTime_ = Now();
}

// Affects the source's own clip; one-shots stay in their list.
void AudioSource::Stop() {
  playing_ = paused_ = false;
  basePosition_ = 0;
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  Rebase();
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // Pause has already banked the position, so restarting the clock here keeps the paused time out
  // of it.
  baseTime_ = Now();
}

bool AudioSource::isPlaying() const {
  if (!playing_ || paused_) return false;
  // playing_ stays true after a clip runs out, so the end is found from the time played. A loop of
  // zero length does not count as playing.
  return loop ? clip.length > 0 : PlayedSeconds() < clip.length - kTimeEpsilon;
}

float AudioSource::time() const {
  double played = PlayedSeconds();
  if (clip.length <= 0) return 0;
  // Looping a 2 s clip for 4.5 s gives 0.5, or 1.5 at a negative pitch, which counts back from the
  // end.
  double position = loop ? std::fmod(played, clip.length) : std::min(played, static_cast<double>(clip.length));
  return static_cast<float>(pitch_ < 0 ? clip.length - position : position);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  if (!oneShot) return;
  AddOneShot({oneShot, volume_ * Mathf::Clamp01(volumeScale), pitch_, Now()});
}

void AudioSource::PlayOneShotAt(const AudioClip& oneShot, const glm::vec3& position, float volumeScale) {
  if (!oneShot) return;
  AddOneShot({oneShot, volume_ * Mathf::Clamp01(volumeScale), pitch_, Now(), true, position});
}

void AudioSource::AddOneShot(OneShot sound) {
  // Ended sounds go first, so a sounding one is pushed out only when all 16 places are truly
  // taken. New ones are appended, which keeps the oldest at the front.
  DropEndedOneShots();
  if (oneShots_.capacity() == 0) oneShots_.reserve(kMaxOneShots);
  if (oneShots_.size() >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
  sound.serial = ++oneShotsStarted_;
  oneShots_.push_back(std::move(sound));
}

void AudioSource::DropEndedOneShots() {
  double now = Now();
  std::erase_if(oneShots_, [now](const OneShot& sound) {
    // A 0.4 s clip at pitch 2 ends after 0.2 s. At pitch 0 it has no end, and it stays until newer
    // ones push it out.
    return sound.pitch != 0 && now - sound.startedAt >= sound.clip.length / std::abs(sound.pitch) - kTimeEpsilon;
  });
}

const std::vector<AudioSource::OneShot>& AudioSource::activeOneShots() {
  DropEndedOneShots();
  return oneShots_;
}

void AudioSource::PlayClipAtPoint(const AudioClip& clip, glm::vec3 position, float volume) {
  if (!clip) return;
  Runtime& runtime = Runtime::Current();
  GameObject& object = runtime.CreateDetachedObject("One shot audio");
  auto* source = object.AddComponent<AudioSource>();
  source->clip = clip;
  // Off so that the explicit Play below starts the sound, after the clip, volume and position are
  // set.
  source->playOnAwake = false;
  source->SetVolume(volume);
  source->spatialBlend = 1;
  runtime.PlaceDetached(object, nullptr, position);
  source->Play();
  // Destroy counts game time; scaling the delay by the time scale ends it when the sound ends.
  double scale = std::max(runtime.time().timeScale, 0.01);
  runtime.Destroy(object, static_cast<float>(clip.length * scale));
}

void AudioSource::OnEnable() {
  gameObject().runtime().GetSystem<MediaRegistry>().Add(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  gameObject().runtime().GetSystem<MediaRegistry>().Remove(*this);
}

}  // namespace engine
