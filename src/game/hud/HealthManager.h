// The player's health bar. The kit's player-damage hook pushes the hit points left after
// each hit; nothing else moves the bar, so it shows 100 until the first damage.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}

namespace game {

class HealthManager : public engine::Component {
 public:
  /// The health read-out of the current level scene; set when it wakes.
  static inline engine::Ref<HealthManager> Instance;

  /// Sets the bar to HealthPoints.
  void ChangeHealth();

  void Awake() override;
  void Start() override;

  // --- Fields ----------------------------------------------------------------------------------
  float HealthPoints = 0;
  /// The bar; the slider on the component's own object when it has one.
  engine::Ref<engine::Slider> HealthSlider;
};

}  // namespace game
