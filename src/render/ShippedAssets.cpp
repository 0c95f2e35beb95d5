/*
 * Tells an asset check whether a name can be found, and in words where such names come from.
 * Sprites and meshes are looked for as files under the assets folder, built-in sprites before
 * that, and sounds are asked of a SoundBank owned by the object. Provides and Sources switch over
 * the same kinds, so a new kind needs a case in both.
 */
#include "render/ShippedAssets.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "engine/scene/AssetFolder.h"
#include "render/MeshLibrary.h"
#include "render/SoundBank.h"
#include "render/SpriteLibrary.h"

namespace render {

ShippedAssets::ShippedAssets(std::string assetsDir) : assetsDir_(std::move(assetsDir)), sounds_(std::make_unique<SoundBank>()) {}

// Defaulted here, where SoundBank is a complete type; the header only declares it, and unique_ptr
// could not delete it there.
ShippedAssets::~ShippedAssets() = default;

bool ShippedAssets::FileExists(const std::string& relative) const {
  // With an error_code, a path that cannot be examined gives false instead of an exception.
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::path(assetsDir_) / relative, error);
}

bool ShippedAssets::Provides(engine::AssetKind kind, const std::string& name) const {
  switch (kind) {
    case engine::AssetKind::Sprite:
      if (std::any_of(std::begin(SpriteLibrary::kBuiltIn), std::end(SpriteLibrary::kBuiltIn),
                      [&](const char* builtIn) { return name == builtIn; }))
        return true;
      // The name is checked before it becomes part of a path.
      return engine::IsValidAssetName(name) && FileExists(SpriteLibrary::FileFor(name));
    case engine::AssetKind::Mesh: return engine::IsValidAssetName(name) && FileExists(MeshLibrary::FileFor(name));
    case engine::AssetKind::Sound: return !sounds_->Resolve(name).empty();
    case engine::AssetKind::AnimationClip:  // a component's own clips provide them; nothing else does yet
    case engine::AssetKind::None: break;
  }
  return false;
}

std::string ShippedAssets::Sources(engine::AssetKind kind) const {
  switch (kind) {
    case engine::AssetKind::Sprite: return "a built-in sprite or " + SpriteLibrary::FileFor("<name>");
    case engine::AssetKind::Mesh: return MeshLibrary::FileFor("<name>");
    case engine::AssetKind::Sound: return "a sound of the sound bank, by its name or a keyword in it";
    case engine::AssetKind::AnimationClip: return "a clip in the component's own list of clips";
    case engine::AssetKind::None: break;
  }
  return "nothing";
}

}  // namespace render
