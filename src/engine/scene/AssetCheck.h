// The check behind strikepoint --check-assets: every scene of the build list and every
// prefab of an asset folder is loaded, without anything waking, and every fault found
// is reported.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace engine {

class AssetFolder;
class Runtime;

/// One message per faulty file (build.json, a scene or a prefab); empty when all load.
std::vector<std::string> CheckAssets(Runtime& runtime, const AssetFolder& folder);

/// The names of the component types that the scenes of the build list and the prefabs
/// carry. Files that do not read or parse add nothing (CheckAssets reports them).
std::set<std::string> CarriedComponentTypes(const AssetFolder& folder);

}  // namespace engine
