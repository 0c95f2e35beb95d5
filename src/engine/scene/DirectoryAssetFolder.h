// An asset folder on disk (the game's assets/, or the folder --check-assets is given).
#pragma once

#include <string>

#include "engine/scene/AssetFolder.h"

namespace engine {

class DirectoryAssetFolder final : public AssetFolder {
 public:
  explicit DirectoryAssetFolder(std::string root);

  std::optional<std::string> Read(const std::string& path, std::string& error) const override;
  std::vector<std::string> List(const std::string& subfolder) const override;
  std::string Describe(const std::string& path) const override;
  bool Exists(const std::string& path) const override;
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

}  // namespace engine
