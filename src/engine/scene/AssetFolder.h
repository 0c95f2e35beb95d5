// Where scene, prefab and build-list files come from: a folder laid out as
//   build.json  scenes/<Name>.json  prefabs/<Name>.json
// on disk, or in memory for tests.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Several times the largest scene of the game: a file past it is no scene or prefab of ours.
inline constexpr std::size_t kMaxAssetFileBytes = 64 << 20;

class AssetFolder {
 public:
  virtual ~AssetFolder() = default;

  /// The text of the file at a path relative to the folder ("scenes/Level1.json"), or
  /// nullopt with the reason in error.
  virtual std::optional<std::string> Read(const std::string& path, std::string& error) const = 0;
  /// The relative paths of the .json files anywhere under a subfolder ("prefabs"), sorted.
  virtual std::vector<std::string> List(const std::string& subfolder) const = 0;
  /// The path as messages show it.
  virtual std::string Describe(const std::string& path) const = 0;
  /// Whether a file is at the path (by reading it, unless the folder knows better).
  virtual bool Exists(const std::string& path) const {
    std::string error;
    return Read(path, error).has_value();
  }
};

/// True for a name that can only name a file inside its asset folder: segments
/// separated by "/", each of letters, digits, spaces, "_", "-" and ".", none empty and
/// none starting with ".". Scene and prefab names come from files, so a name such as
/// "../../x" must never reach the file system.
bool IsValidAssetName(std::string_view name);

}  // namespace engine
