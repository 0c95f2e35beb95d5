/*
 * Polls the player each frame and derives two signals: a lasting strength from the hit points and
 * a brief flash from a changed damage time. The vignette shows the stronger of the two, while the
 * heartbeat follows strength alone.
 */
#include "game/hud/LowHealthWarning.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Image.h"
#include "kit/Player.h"

namespace game {

SP_REGISTER_COMPONENT(LowHealthWarning) {
  type.Field("Player", &LowHealthWarning::Player);
  type.Field("Vignette", &LowHealthWarning::Vignette);
  type.Field("Heartbeat", &LowHealthWarning::Heartbeat);
  type.Field("Threshold", &LowHealthWarning::Threshold);
  type.Field("MaximumAlpha", &LowHealthWarning::MaximumAlpha);
}

void LowHealthWarning::Update() {
  kit::Player* player = Player.get();
  if (player == nullptr) return;
  float full = std::max(player->maximumHitPoints, 1.0f);
  float share = std::clamp(player->hitPoints / full, 0.0f, 1.0f);
  // With a threshold of 0.35, a share of 0.14 gives 0.21 / 0.35 = 0.6. Testing the threshold first
  // avoids dividing by zero.
  strength_ = player->dead() || Threshold <= 0 ? 0.0f : std::clamp((Threshold - share) / Threshold, 0.0f, 1.0f);
  if (player->lastDamageTime() != seenDamageAt_) {
    flash_ = 1;
    seenDamageAt_ = player->lastDamageTime();
  }
  // Falling by 3 a second, a flash is gone after a third of a second of real time.
  flash_ = std::max(0.0f, flash_ - engine::Time::unscaledDeltaTime() * 3);

  if (engine::Image* vignette = Vignette.get()) {
    float alpha = std::max(strength_ * MaximumAlpha, flash_ * 0.45f);
    vignette->color.a = alpha;
    vignette->SetEnabled(alpha > 0.01f);
  }
  if (engine::AudioSource* heart = Heartbeat.get()) {
    bool beating = strength_ > 0 && engine::Time::timeScale() > 0;
    if (beating && !heart->isPlaying()) heart->Play();
    if (!beating && heart->isPlaying()) heart->Stop();
    heart->SetVolume(0.35f + 0.65f * strength_);
    // Faster as death nears.
    heart->SetPitch(1.0f + 0.35f * strength_);
  }
}

}  // namespace game
