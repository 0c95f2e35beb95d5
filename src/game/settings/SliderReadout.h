// A slider's value in words beside it, as a share of its range ("50%"): the volume
// sliders, whose values are saved keys rather than settings.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

class SliderReadout : public engine::Component {
 public:
  /// The slider read; the one on this object when unset.
  engine::Ref<engine::Slider> Source;
  engine::Ref<engine::Text> Value;

  void Awake() override;
  void Update() override;
};

}  // namespace game
