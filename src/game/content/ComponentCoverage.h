// Which registered components no shipped scene or prefab carries. A component that is
// built and tested but placed nowhere is one that no player ever meets, so the asset
// check (strikepoint --check-assets) and the test suite report every such type.
#pragma once

#include <string>
#include <vector>

namespace engine {
class AssetFolder;
}

namespace game {

/// The registered, creatable component types of every layer (engine, kit, minimap, adnet,
/// game) that no scene of the folder's build list and no prefab of it carries, sorted by
/// name; engine helpers the content has no use for are left out, each for a stated reason.
std::vector<std::string> UncarriedComponents(const engine::AssetFolder& folder);

}  // namespace game
