/*
 * Keeps the component listed in the MediaRegistry while it is enabled, and works out which clips
 * its model shows. playback reads the Animator or Animation on the same object afresh at each call
 * and stores nothing, so the answer follows their state at that moment.
 */
#include "engine/media/ModelRenderer.h"

#include <algorithm>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/media/Animation.h"
#include "engine/media/Animator.h"
#include "engine/media/MediaRegistry.h"

namespace engine {

SP_REGISTER_COMPONENT(ModelRenderer) {
  type.Field("model", &ModelRenderer::model);
  type.Field("material", &ModelRenderer::material);
  type.Field("castShadows", &ModelRenderer::castShadows);
  type.Field("attachTo", &ModelRenderer::attachTo);
  type.SinglePerObject();
  type.NoFrameSteps();
}

void ModelRenderer::OnEnable() { gameObject().runtime().GetSystem<MediaRegistry>().Add(*this); }
void ModelRenderer::OnDisable() { gameObject().runtime().GetSystem<MediaRegistry>().Remove(*this); }

// An Animator with a current state wins; the Animation is asked only when there is no such
// Animator. With neither, the clip name stays empty.
ModelRenderer::Playback ModelRenderer::playback() const {
  Playback playback;
  if (const Animator* animator = gameObject().GetComponent<Animator>(); animator != nullptr && !animator->currentStateName().empty()) {
    const AnimatorState* state = animator->FindState(animator->currentStateName());
    playback.clip = animator->currentStateName();
    playback.time = animator->stateTime();
    // A state that cannot be found by name counts as looping, whereas an Animation's missing clip
    // does not loop.
    playback.loop = state == nullptr || state->loop;
    float fade = animator->fadeSeconds();
    // Only while the fade lasts is fromClip filled in. With a fade of 0.2 seconds and 0.05 spent
    // in the state, blend is 0.25; afterwards it keeps its default of 1.
    if (!animator->previousStateName().empty() && fade > 0 && animator->stateTime() < fade) {
      const AnimatorState* from = animator->FindState(animator->previousStateName());
      playback.fromClip = animator->previousStateName();
      // The clip blended out goes on playing while it fades.
      playback.fromTime = animator->previousStateTime() + animator->stateTime();
      playback.fromLoop = from == nullptr || from->loop;
      playback.blend = std::clamp(animator->stateTime() / fade, 0.0f, 1.0f);
    }
    return playback;
  }
  if (const Animation* animation = gameObject().GetComponent<Animation>(); animation != nullptr && !animation->currentClip().empty()) {
    const AnimationClip* clip = animation->GetClip(animation->currentClip());
    playback.clip = animation->currentClip();
    playback.time = animation->time();
    playback.loop = clip != nullptr && clip->loop;
  }
  return playback;
}

}  // namespace engine
