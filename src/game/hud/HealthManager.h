// The player's health bar. The kit's player-damage hook pushes the hit points left after
// each hit and the player's full hit points; the bar shows the share left of that full
// amount, so a player with 370 hit points sees it fall from the first hit. Nothing else
// moves the bar: it is full until the first damage.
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

  /// Sets the bar to HealthPoints out of MaximumHealthPoints, across the slider's range.
  void ChangeHealth();

  void Awake() override;
  void Start() override;

  // --- Fields ----------------------------------------------------------------------------------
  float HealthPoints = 0;
  /// The player's full hit points, pushed with HealthPoints.
  float MaximumHealthPoints = 100;
  /// The bar; the slider on the component's own object when it has one.
  engine::Ref<engine::Slider> HealthSlider;
};

}  // namespace game
