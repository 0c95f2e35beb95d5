/*
 * Tracks which clip is playing and how far along it is, without any per-frame work. Play records a
 * name and a start time, and the queries derive everything else from the game clock. The clip is
 * looked up by name at each query, so changes to the clips list take effect at once.
 */
#include "engine/media/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentType.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Game time is a sum of frame times in doubles, so a clip ends within ten microseconds of its length.
constexpr double kEndEpsilon = 1e-5;
}  // namespace

SP_REGISTER_COMPONENT(Animation) {
  type.Field("clips", &Animation::clips);
  type.Field("clip", &Animation::clip).NamesAsset(AssetKind::AnimationClip);
  type.Field("playAutomatically", &Animation::playAutomatically);
  // The casts pick one overload each, as the bare name would be ambiguous.
  type.Method("Play", static_cast<void (Animation::*)()>(&Animation::Play));
  type.Method("Play", static_cast<void (Animation::*)(std::string_view)>(&Animation::Play));
  type.Method("Stop", &Animation::Stop);
  type.NoFrameSteps();
}

double Animation::Now() const { return gameObject().runtime().time().time; }

// The first clip of that name wins. The pointer goes into the clips vector, so adding or removing
// clips can invalidate it.
const AnimationClip* Animation::GetClip(std::string_view name) const {
  for (const AnimationClip& candidate : clips)
    if (candidate.name == name) return &candidate;
  return nullptr;
}

void Animation::Play() {
  if (clip.empty()) {
    Log::Warning("Animation on \"" + gameObject().name() + "\" has no default clip to play");
    return;
  }
  Play(clip);
}

void Animation::Play(std::string_view name) {
  if (GetClip(name) == nullptr) {
    Log::Warning("Animation on \"" + gameObject().name() + "\" has no clip \"" + std::string(name) + "\"");
    return;
  }
  // Playing the current clip again restarts it, because the start time is always reset.
  current_ = std::string(name);
  playing_ = true;
  startedAt_ = Now();
}

// The name is kept, so currentClip still reports it, while time returns 0.
void Animation::Stop() { playing_ = false; }

bool Animation::isPlaying() const {
  const AnimationClip* playing = playing_ ? GetClip(current_) : nullptr;
  if (playing == nullptr) return false;
  // A 2 second clip counts as finished from 1.99999 seconds on. playing_ stays set at the end,
  // which lets time hold at the clip's length.
  return playing->loop || Now() - startedAt_ < playing->length - kEndEpsilon;
}

bool Animation::IsPlaying(std::string_view name) const { return current_ == name && isPlaying(); }

float Animation::time() const {
  const AnimationClip* playing = GetClip(current_);
  if (playing == nullptr || !playing_) return 0;
  double elapsed = Now() - startedAt_;
  // Looping wraps: 5 seconds into a 2 second clip reads 1. The length check avoids fmod by zero,
  // which gives NaN.
  if (playing->loop && playing->length > 0) return static_cast<float>(std::fmod(elapsed, playing->length));
  return static_cast<float>(std::min(elapsed, static_cast<double>(playing->length)));
}

void Animation::OnEnable() {
  // Checking first keeps an object without a usable default clip from logging a warning whenever
  // it is enabled.
  if (playAutomatically && GetClip(clip) != nullptr) Play(clip);
}

}  // namespace engine
