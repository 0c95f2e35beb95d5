#include "kit/ShotEffects.h"

#include "engine/core/Runtime.h"
#include "engine/media/AudioSource.h"

namespace kit {

SP_REGISTER_COMPONENT(ShotEffects) {
  type.Field("surfaceSound", &ShotEffects::surfaceSound);
  type.Field("bodySound", &ShotEffects::bodySound);
  type.Field("audioSource", &ShotEffects::audioSource);
  type.Field("enemyImpactVolume", &ShotEffects::enemyImpactVolume);
  type.SinglePerObject();
  type.NoFrameSteps();
}

void ShotEffects::Awake() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
}

void ShotEffects::OnEnable() { Battlefield::Of().SetEffects(this); }

void ShotEffects::OnDisable() {
  auto* battlefield = engine::Runtime::Current().FindSystem<Battlefield>();
  if (battlefield != nullptr && battlefield->effects() == this) battlefield->SetEffects(nullptr);
}

void ShotEffects::Show(const ShotTrace& trace) {
  engine::AudioSource* source = audioSource.get();
  if (source == nullptr) return;
  float volume = trace.byPlayer ? 1.0f : enemyImpactVolume;
  switch (trace.end) {
    case ShotEnd::Surface: source->PlayOneShotAt(surfaceSound, trace.to, volume); break;
    case ShotEnd::Body:
    case ShotEnd::Head: source->PlayOneShotAt(bodySound, trace.to, volume); break;
    case ShotEnd::Nothing:
    case ShotEnd::Player: break;
  }
}

}  // namespace kit
