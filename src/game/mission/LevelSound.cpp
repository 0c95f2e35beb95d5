/*
 * Copies the two saved volumes onto a listener once, at Start; nothing here follows later changes
 * to them.
 */
#include "game/mission/LevelSound.h"

#include "engine/core/Runtime.h"
#include "engine/media/AudioListener.h"
#include "engine/prefs/Prefs.h"
#include "game/state/SavedKeys.h"

namespace game {

SP_REGISTER_COMPONENT(LevelSound) { type.Field("Listener", &LevelSound::Listener); }

namespace {

// Testing for the key first keeps a saved volume of 0 silent, distinct from one never saved.
float SavedVolume(std::string_view key) {
  return engine::Prefs::HasKey(key) ? engine::Prefs::GetFloat(key) : SavedKeys::kVolumeStart;
}

}  // namespace

void LevelSound::Start() {
  if (!Listener) Listener = engine::Runtime::Current().FindObjectOfType<engine::AudioListener>();
  engine::AudioListener* listener = Listener.get();
  if (listener == nullptr) return;
  listener->effectsVolume = SavedVolume(SavedKeys::Sound);
  listener->musicVolume = SavedVolume(SavedKeys::Music);
}

}  // namespace game
