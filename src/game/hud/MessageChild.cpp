#include "game/hud/MessageChild.h"

#include "engine/core/Runtime.h"
#include "engine/media/Animation.h"
#include "engine/ui/Text.h"

namespace game {

SP_REGISTER_COMPONENT(MessageChild) {
  type.Field("MessageText", &MessageChild::MessageText);
  type.Field("Anim", &MessageChild::Anim);
  type.NoFrameSteps();
}

void MessageChild::OnEnable() {
  // The look is the template's: a pop-up without an animation still goes on time.
  if (engine::Animation* animation = Anim.get()) animation->Play();
  engine::Destroy(&gameObject(), kLifetime);
}

}  // namespace game
