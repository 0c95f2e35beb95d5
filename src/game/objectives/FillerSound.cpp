/*
 * Polls the bar every frame and turns its state into a loop, a pitch and a chime.
 */
#include "game/objectives/FillerSound.h"

#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"
#include "game/objectives/FlagFiller.h"

namespace game {

SP_REGISTER_COMPONENT(FillerSound) {
  type.Field("Filler", &FillerSound::Filler);
  type.Field("Audio", &FillerSound::Audio);
  type.Field("CompleteSound", &FillerSound::CompleteSound);
}

void FillerSound::Awake() {
  if (!Audio) Audio = GetComponent<engine::AudioSource>();
}

void FillerSound::Update() {
  // The bar sets instance when it first wakes, possibly after this object, so the lookup repeats
  // until it succeeds.
  if (!Filler) Filler = FlagFiller::instance;
  FlagFiller* filler = Filler.get();
  engine::AudioSource* audio = Audio.get();
  if (filler == nullptr || audio == nullptr) return;
  bool filling = filler->isActiveAndEnabled() && filler->isBeingFilled && engine::Time::timeScale() > 0;
  if (filling && !audio->isPlaying()) audio->Play();
  if (!filling && audio->isPlaying()) audio->Stop();
  // Runs from 0.8 when empty to 1.6 when full; half full gives 1.2.
  if (filling) audio->SetPitch(0.8f + 0.8f * filler->fillAmount());
  // A count survives the bar emptying itself on completion.
  if (filler->completedFills() > chimed_) {
    chimed_ = filler->completedFills();
    audio->SetPitch(1);
    audio->PlayOneShot(CompleteSound);
  }
}

}  // namespace game
