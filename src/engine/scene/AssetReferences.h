// The assets a scene or prefab file names: sprites, meshes, sounds and animation clips,
// each with the JSON path of the field that names it, so the asset check can report a
// name nothing provides as exactly as it reports a load fault.
#pragma once

#include <string>
#include <vector>

#include "engine/core/ComponentType.h"

namespace engine {

struct SceneFile;

struct AssetReference {
  AssetKind kind = AssetKind::None;
  std::string name;
  /// The JSON pointer of the value that holds the name ("/objects/3/components/1/fields/sprite").
  std::string path;
};

/// Every non-empty asset name in the document's components and prefab overrides: fields
/// registered as naming an asset, and fields of the audio clip type (sounds). A clip that
/// an Animation's own list of clips defines is provided by it and left out. Components of
/// unknown types are passed over: loading the file reports them.
std::vector<AssetReference> FindAssetReferences(const SceneFile& document);

/// "sprite", "mesh", "sound", "animation clip".
const char* AssetKindName(AssetKind kind);

}  // namespace engine
