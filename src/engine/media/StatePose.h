// A pose its object eases into while an animator plays a state, over the state's length,
// and leaves for its rest pose when another state plays: how a door's leaf slides open as
// the door's animator enters "Door_open". The object itself moves, headless as in a
// window, so a collider on it moves too.
#pragma once

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator;

class StatePose final : public Component {
 public:
  void Awake() override;
  void Update() override;

  // --- Fields ------------------------------------------------------------------------------
  Ref<Animator> animator;
  std::string state;
  /// The pose, from where the object rests: an offset of its local position, in its
  /// parent's axes, and a turn in local Euler degrees.
  glm::vec3 moveBy{0};
  glm::vec3 turnBy{0};

 private:
  glm::vec3 restPosition_{0};
  glm::quat restRotation_{1, 0, 0, 0};
  float applied_ = 0;  // how far into the pose the object stands, 0 to 1
};

}  // namespace engine
