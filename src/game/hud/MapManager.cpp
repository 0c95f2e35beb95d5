/*
 * Publishes the waking component through a static reference, so other code can reach the scene's
 * icon template without searching for it; the cross-scene hook clears it.
 */
#include "game/hud/MapManager.h"

#include "engine/core/Runtime.h"
#include "game/state/CrossSceneState.h"

namespace game {

SP_CROSS_SCENE_STATE(MapManager) { MapManager::instance = nullptr; }

SP_REGISTER_COMPONENT(MapManager) {
  type.Field("MapCanvas", &MapManager::MapCanvas);
  type.Field("TargetEnemyOnScreen", &MapManager::TargetEnemyOnScreen);
  type.Field("ArrowEnemyOffScreen", &MapManager::ArrowEnemyOffScreen);
  type.NoFrameSteps();
}

void MapManager::Awake() { instance = this; }

}  // namespace game
