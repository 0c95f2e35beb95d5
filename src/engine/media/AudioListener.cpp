/*
 * Exposes the two bus volumes as component fields and lists the listener in the runtime's
 * MediaRegistry from OnEnable until OnDisable, which is how other code can find it.
 */
#include "engine/media/AudioListener.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Runtime.h"
#include "engine/media/MediaRegistry.h"

namespace engine {

SP_REGISTER_COMPONENT(AudioListener) {
  type.Field("effectsVolume", &AudioListener::effectsVolume);
  type.Field("musicVolume", &AudioListener::musicVolume);
  type.SinglePerObject();
  type.NoFrameSteps();
}

void AudioListener::OnEnable() { gameObject().runtime().GetSystem<MediaRegistry>().Add(*this); }
void AudioListener::OnDisable() { gameObject().runtime().GetSystem<MediaRegistry>().Remove(*this); }

}  // namespace engine
