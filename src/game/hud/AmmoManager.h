// The ammunition read-out: rounds in the wielded firearm's magazine, " / ", spare
// rounds. The kit's weapon hook writes both numbers every frame a firearm is wielded;
// they are process-wide, so a level that starts with a melee weapon shows what the last
// firearm left (0 / 0 after a fresh start).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class AmmoManager : public engine::Component {
 public:
  /// Rounds in the wielded firearm's magazine.
  static inline int AmmoLeft = 0;
  /// Spare rounds of the wielded firearm.
  static inline int TotalAmmo = 0;

  void Awake() override;
  void Update() override;

  // --- Fields ----------------------------------------------------------------------------------
  /// The read-out; the text on the component's own object when it has one.
  engine::Ref<engine::Text> AmmoText;

 private:
  // The numbers the text shows; it is rebuilt only when they change.
  int shownLeft_ = 0;
  int shownTotal_ = 0;
  bool shown_ = false;
};

}  // namespace game
