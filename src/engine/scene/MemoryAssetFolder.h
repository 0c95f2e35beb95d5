// An asset folder held in memory: tests and tools put files in by path.
#pragma once

#include <map>
#include <string>

#include "engine/scene/AssetFolder.h"

namespace engine {

class MemoryAssetFolder final : public AssetFolder {
 public:
  /// Adds or replaces the file at a relative path ("prefabs/Popup.json").
  void Put(std::string path, std::string text) { files_[std::move(path)] = std::move(text); }

  std::optional<std::string> Read(const std::string& path, std::string& error) const override;
  std::vector<std::string> List(const std::string& subfolder) const override;
  std::string Describe(const std::string& path) const override { return path; }
  bool Exists(const std::string& path) const override { return files_.contains(path); }

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace engine
