/*
 * Start copies the icon template held by the MapManager instance, which must exist by then, and
 * hangs the copy on this object. DestroyCan deactivates that copy instead of destroying it.
 */
#include "game/hud/CreateMyIconOnMap.h"

#include "engine/core/Runtime.h"
#include "game/hud/MapManager.h"
#include "minimap/Marker.h"

namespace game {

SP_REGISTER_COMPONENT(CreateMyIconOnMap) {
  type.Field("CanvasToIns", &CreateMyIconOnMap::CanvasToIns);
  type.Method("DestroyCan", &CreateMyIconOnMap::DestroyCan);
}

void CreateMyIconOnMap::Start() {
  CanvasToIns = MapManager::instance->MapCanvas;
  engine::GameObject& copy = engine::Instantiate(CanvasToIns, glm::vec3(0), glm::quat(1, 0, 0, 0));
  MapCan = copy;
  // Parented first, because the height set next is measured in the parent's space.
  copy.transform().SetParent(&transform());
  copy.transform().SetLocalPosition({0, kIconHeight, 0});
}

void CreateMyIconOnMap::DestroyCan() {
  // An enemy killed before its first frame has no icon yet.
  if (engine::GameObject* copy = MapCan.get()) copy->SetActive(false);
  // Cleared separately from the icon, so the marker goes even when no copy was made.
  if (auto* marker = GetComponent<minimap::Marker>()) marker->active = false;
}

}  // namespace game
