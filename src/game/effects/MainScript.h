// Plays one of three animation states of its object's animator on a key press: up arrow
// "anim_idle", space "anim_open", down arrow "anim_fall" (checked in that order, so the
// last of several keys pressed in one frame wins).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/Animator.h"

namespace game {

class MainScript : public engine::Component {
 public:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Animator> animator;  // this object's, looked up before the first frame
};

}  // namespace game
