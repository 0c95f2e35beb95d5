// Spins a UI element (a radar's sweep line) clockwise on screen by a fixed angle every
// frame, so its speed follows the frame rate.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace game {

class Radar : public engine::Component {
 public:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::RectTransform> line;  // this element's own rectangle; none: nothing turns
  float rotationSpeed = 2.0f;               // degrees per frame
};

}  // namespace game
