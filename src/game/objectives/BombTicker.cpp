/*
 * Paces beeps by how far the bomb's countdown has fallen since the last one, not by a clock of its
 * own, so a countdown that stands still stays silent.
 */
#include "game/objectives/BombTicker.h"

#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "game/objectives/BombManager.h"

namespace game {

SP_REGISTER_COMPONENT(BombTicker) {
  type.Field("BeepSound", &BombTicker::BeepSound);
  type.Field("Bomb", &BombTicker::Bomb);
  type.Field("Audio", &BombTicker::Audio);
}

float BombTicker::IntervalAt(float timeLeft) {
  if (timeLeft <= 3) return 0.25f;
  if (timeLeft <= 10) return 0.5f;
  return 1;
}

void BombTicker::Awake() {
  if (!Bomb) Bomb = GetComponent<BombManager>();
  if (!Audio) Audio = GetComponent<engine::AudioSource>();
}

void BombTicker::Update() {
  BombManager* bomb = Bomb.get();
  engine::AudioSource* audio = Audio.get();
  if (bomb == nullptr || audio == nullptr) return;
  float left = bomb->TimeToExplode;
  if (left <= 0 || bomb->hasDisposed || engine::Time::timeScale() <= 0) return;
  // Beeps at once if none has sounded or the time left has been raised; otherwise after 9.5 the
  // next is due at 9.0.
  if (lastBeepAt_ < 0 || left > lastBeepAt_ || lastBeepAt_ - left >= IntervalAt(left)) {
    lastBeepAt_ = left;
    audio->PlayOneShot(BeepSound);
  }
}

}  // namespace game
