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
  if (!Filler) Filler = GetComponent<FlagFiller>();
  if (!Audio) Audio = GetComponent<engine::AudioSource>();
}

void FillerSound::OnEnable() { completed_ = false; }

void FillerSound::Update() {
  FlagFiller* filler = Filler.get();
  engine::AudioSource* audio = Audio.get();
  if (filler == nullptr || audio == nullptr) return;
  float fill = filler->fillAmount();
  bool filling = fill < FlagFiller::kFullAt && engine::Time::timeScale() > 0;
  if (filling && !audio->isPlaying()) audio->Play();
  if (!filling && audio->isPlaying()) audio->Stop();
  if (filling) audio->SetPitch(0.8f + 0.8f * fill);
  if (!completed_ && fill >= FlagFiller::kFullAt) {
    completed_ = true;
    audio->SetPitch(1);
    audio->PlayOneShot(CompleteSound);
  }
}

}  // namespace game
