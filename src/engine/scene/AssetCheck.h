// The check behind strikepoint --check-assets: every scene of the build list and every
// prefab of an asset folder is loaded, without anything waking, and every fault found
// is reported; with a catalogue of what the game provides, so is every sprite, mesh,
// sound and animation clip that a scene or prefab names and nothing provides.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"

namespace engine {

class AssetFolder;
class Runtime;

/// What the game provides of each kind of asset (the renderer's sprites and meshes, the
/// sound bank's sounds); the app fills it in, tests give a list.
class AssetCatalog {
 public:
  virtual ~AssetCatalog() = default;
  virtual bool Provides(AssetKind kind, const std::string& name) const = 0;
  /// Where a name of this kind would come from, for the message when it does not
  /// ("a built-in sprite or sprites/<name>.png").
  virtual std::string Sources(AssetKind kind) const = 0;
};

struct AssetCheckResult {
  /// One message per faulty file, and one per name nothing provides (file, JSON path, name).
  std::vector<std::string> faults;
  int scenes = 0;
  int prefabs = 0;
  /// The distinct names checked, by kind.
  std::map<AssetKind, std::set<std::string>> names;

  /// "checked 4 scenes, 32 prefabs, 21 sprites, 14 meshes, 30 sounds and 3 animation clips"
  std::string Summary() const;
};

/// Loads every scene and prefab of folder; checks the names they give against catalog
/// when there is one.
AssetCheckResult CheckAssetFolder(Runtime& runtime, const AssetFolder& folder, const AssetCatalog* catalog);
/// One message per faulty file (build.json, a scene or a prefab); empty when all load.
std::vector<std::string> CheckAssets(Runtime& runtime, const AssetFolder& folder);

/// The names of the component types that the scenes of the build list and the prefabs
/// carry. Files that do not read or parse add nothing (CheckAssets reports them).
std::set<std::string> CarriedComponentTypes(const AssetFolder& folder);

}  // namespace engine
