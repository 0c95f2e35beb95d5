#include "engine/physics/LayerMask.h"

namespace engine {

namespace {

LayerMask::Names& Table() {
  static LayerMask::Names names = LayerMask::DefaultNames();
  return names;
}

}  // namespace

LayerMask::Names LayerMask::DefaultNames() {
  Names names;
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  names[8] = "Player";
  // The first-person view model: drawn by the view camera alone, over the world.
  names[9] = "ViewModel";
  names[10] = "Ground";
  // Colliders of objects that answer "Die" (enemies, the player): explosions look here.
  names[11] = "Characters";
  // The auto-fire ray is cast against "NPCs" only and then accepts a hit on layer 13,
  // so the name must denote layer 13 for auto fire to ever shoot.
  names[13] = "NPCs";
  // Loose props that time bombs throw about.
  names[15] = "Props";
  return names;
}

int LayerMask::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  const Names& names = Table();
  for (int layer = 0; layer < kLayerCount; ++layer)
    if (names[layer] == name) return layer;
  return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < kLayerCount ? Table()[layer] : none;
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (std::string_view name : names) mask |= Bit(NameToLayer(name));
  return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer >= 0 && layer < kLayerCount) Table()[layer] = std::move(name);
}

void LayerMask::SetLayerNames(const Names& names) { Table() = names; }

}  // namespace engine
