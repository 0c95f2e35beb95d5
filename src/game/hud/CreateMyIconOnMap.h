// Gives a marked object (an enemy, an objective) its own copy of the level's map icon,
// three of the object's own units above its origin so that it follows the object.
// DestroyCan hides the icon for good and takes the object off the mini-map.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Ref.h"

namespace game {

class CreateMyIconOnMap : public engine::Component {
 public:
  /// Where the icon sits, in the object's own space.
  static constexpr float kIconHeight = 3;

  /// Hides this object's icon and clears its mini-map marker (when it has one).
  void DestroyCan();
  /// The icon copy, once made before the first frame.
  engine::GameObject* icon() const { return MapCan.get(); }

  void Start() override;

  // --- Fields ----------------------------------------------------------------------------------
  /// The template in use; replaced by the map holder's before the first frame.
  engine::PrefabRef CanvasToIns;

 private:
  engine::Ref<engine::GameObject> MapCan;
};

}  // namespace game
