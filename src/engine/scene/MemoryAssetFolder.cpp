/*
 * Answers asset lookups from a sorted map of path to text.
 */
#include "engine/scene/MemoryAssetFolder.h"

namespace engine {

std::optional<std::string> MemoryAssetFolder::Read(const std::string& path, std::string& error) const {
  auto found = files_.find(path);
  if (found == files_.end()) {
    error = "no such file";
    return std::nullopt;
  }
  return found->second;
}

std::vector<std::string> MemoryAssetFolder::List(const std::string& subfolder) const {
  std::vector<std::string> found;
  std::string prefix = subfolder + "/";
  // Paths with the same prefix lie side by side in the map, so the walk stops at the first that
  // differs. The slash keeps "scenes2/A.json" out of "scenes".
  for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it) {
    if (it->first.size() > 5 && it->first.ends_with(".json")) found.push_back(it->first);
  }
  return found;
}

}  // namespace engine
