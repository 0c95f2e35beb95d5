// What the renderer and the sound bank provide, for the asset check: the built-in sprites
// and sprite files, the mesh files, and every sound a clip name reaches (by name or by a
// keyword in it). Needs no window: nothing is loaded, files are only looked for.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/AssetCheck.h"

namespace render {

class SoundBank;

class ShippedAssets final : public engine::AssetCatalog {
 public:
  explicit ShippedAssets(std::string assetsDir);
  ~ShippedAssets() override;

  bool Provides(engine::AssetKind kind, const std::string& name) const override;
  std::string Sources(engine::AssetKind kind) const override;

 private:
  bool FileExists(const std::string& relative) const;

  std::string assetsDir_;
  std::unique_ptr<SoundBank> sounds_;
};

}  // namespace render
