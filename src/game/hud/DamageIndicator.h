// Where the hits come from: each time the player takes damage an arrow on a ring round
// the centre of the screen points towards where the attacker stood, and keeps pointing
// there as the player turns, for a second and a half while it fades. A few hits from
// different sides show as many arrows.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace kit {
class Player;
}

namespace game {

class DamageIndicator : public engine::Component {
 public:
  /// Seconds an arrow stays.
  static constexpr float kShowSeconds = 1.5f;

  /// The arrow now shown for each slot: its angle clockwise from straight ahead in
  /// degrees, or none when the slot is idle.
  struct Shown {
    bool active = false;
    float degrees = 0;
    float alpha = 0;
  };
  Shown shown(size_t slot) const;

  void Awake() override;
  void LateUpdate() override;

  // --- Fields ----------------------------------------------------------------------------------
  engine::Ref<kit::Player> Player;
  /// The arrows, pointing up the screen as drawn; each is turned and moved round the ring.
  std::vector<engine::Ref<engine::Image>> Arrows;
  /// Canvas units from the centre to an arrow.
  float Radius = 170;

 private:
  struct Slot {
    glm::vec3 from{0};
    float left = 0;
    float degrees = 0;
  };
  std::vector<Slot> slots_;
  float seenDamageAt_ = -1;
  size_t next_ = 0;
};

}  // namespace game
