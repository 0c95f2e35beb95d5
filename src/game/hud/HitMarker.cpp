/*
 * Turns hit reports into a short timed flash with sound. Show picks the kind, restarts the
 * countdown and paints the first frame; Update then runs the countdown down and repaints from the
 * share of time left. Both go through Paint, which reads kind_ and the images and frame that Awake
 * gathered.
 */
#include "game/hud/HitMarker.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

SP_REGISTER_COMPONENT(HitMarker) {
  type.Field("Marker", &HitMarker::Marker);
  type.Field("HitColor", &HitMarker::HitColor);
  type.Field("HeadShotColor", &HitMarker::HeadShotColor);
  type.Field("KillColor", &HitMarker::KillColor);
  type.Field("HitSound", &HitMarker::HitSound);
  type.Field("HeadShotSound", &HitMarker::HeadShotSound);
  type.Field("KillSound", &HitMarker::KillSound);
  type.Field("Audio", &HitMarker::Audio);
  type.Field("ShowSeconds", &HitMarker::ShowSeconds);
}

void HitMarker::Awake() {
  instance = this;
  if (!Audio) Audio = GetComponent<engine::AudioSource>();
  if (engine::GameObject* marker = Marker.get()) {
    images_ = marker->GetComponentsInChildren<engine::Image>(true);
    frame_ = marker->GetComponent<engine::RectTransform>();
    // Only the width is kept, because Paint sizes the mark as a square.
    if (frame_ != nullptr) baseSize_ = frame_->sizeDelta.x;
    marker->SetActive(false);
  }
}

void HitMarker::Show(bool head, bool killed) {
  // A kill outranks a head shot, which outranks a hit, while the mark is up.
  Kind kind = killed ? Kind::Kill : (head ? Kind::HeadShot : Kind::Hit);
  // This relies on Kind being declared in rising rank. A body hit during a kill's mark keeps the
  // kill's look but still restarts its time.
  if (showing() == Kind::None || kind >= kind_) kind_ = kind;
  length_ = left_ = ShowSeconds * (kind_ == Kind::Kill ? 2.0f : 1.0f);
  if (engine::AudioSource* audio = Audio.get()) {
    if (head) audio->PlayOneShot(HeadShotSound, killed ? 1.0f : 0.6f);
    if (killed) audio->PlayOneShot(KillSound);
    if (!head && !killed) audio->PlayOneShot(HitSound);
  }
  if (engine::GameObject* marker = Marker.get()) marker->SetActive(true);
  Paint(1, 1);
}

void HitMarker::Update() {
  if (left_ <= 0) return;
  // Real time: the mark reads the same in a slow-motion kill.
  left_ -= engine::Time::unscaledDeltaTime();
  if (left_ <= 0) {
    if (engine::GameObject* marker = Marker.get()) marker->SetActive(false);
    return;
  }
  float share = left_ / std::max(length_, 1e-3f);
  // Full opacity holds until 40% of the time is left, then fades in a line: a share of 0.2 gives
  // 0.5.
  Paint(std::min(1.0f, share * 2.5f), share);
}

void HitMarker::Paint(float alpha, float grow) {
  engine::Color colour = kind_ == Kind::Kill ? KillColor : (kind_ == Kind::HeadShot ? HeadShotColor : HitColor);
  colour.a *= alpha;
  for (engine::Image* image : images_) image->color = colour;
  // It pops out and settles: larger at first, and larger still for a kill.
  if (frame_ != nullptr && baseSize_ > 0) {
    // From a base of 100, a hit starts at 135 and shrinks towards 100; a kill starts at 175.5 and
    // shrinks towards 130.
    float size = baseSize_ * (1 + 0.35f * grow * grow) * (kind_ == Kind::Kill ? 1.3f : 1.0f);
    frame_->sizeDelta = {size, size};
  }
}

}  // namespace game
