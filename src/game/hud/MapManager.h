// Holds the level's map icon template, which every marked object copies above itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Ref.h"

namespace game {

class MapManager : public engine::Component {
 public:
  /// The map holder of the current scene; set when it wakes.
  static inline engine::Ref<MapManager> instance;

  void Awake() override;

  // --- Fields ----------------------------------------------------------------------------------
  /// The icon template copied onto each marked object.
  engine::PrefabRef MapCanvas;
  engine::Ref<engine::GameObject> TargetEnemyOnScreen;  // carried for the scene; nothing reads it
  engine::Ref<engine::GameObject> ArrowEnemyOffScreen;  // carried for the scene; nothing reads it
};

}  // namespace game
