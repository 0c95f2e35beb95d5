/*
 * Loads, checks and caches prefabs by name. Get returns a cached prefab or reads its file; Check
 * builds it, and the builder calls Get again for templates that the file names, so nested prefabs
 * load by recursion. checking_ holds the names along that path and so reveals a cycle.
 */
#include "engine/scene/PrefabLibrary.h"

#include <algorithm>

#include "engine/scene/AssetFolder.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/JsonPrefab.h"
#include "engine/scene/SceneLoadError.h"

namespace engine {

void PrefabLibrary::SetFolder(const AssetFolder* folder) {
  folder_ = folder;
  // The cached prefabs belong to the old folder. Shared pointers already handed out keep theirs
  // alive.
  loaded_.clear();
}

std::shared_ptr<const JsonPrefab> PrefabLibrary::Add(const std::string& name, std::string_view text, std::string label) {
  if (!IsValidAssetName(name))
    throw SceneLoadError(label, "", "expected a prefab name of letters, digits, spaces, _, - and .; found \"" + name + "\"");
  auto prefab = Check(name, text, std::move(label));
  // Templates checked earlier keep the version they were checked with, in their own uses_.
  loaded_[name] = prefab;
  return prefab;
}

std::shared_ptr<const JsonPrefab> PrefabLibrary::Get(const std::string& name) {
  // Tested before the cache, because a prefab being replaced through Add is still there in its old
  // version. If A names B and B names A, the chain reads "A -> B -> A".
  if (std::find(checking_.begin(), checking_.end(), name) != checking_.end()) {
    std::string cycle;
    for (auto it = std::find(checking_.begin(), checking_.end(), name); it != checking_.end(); ++it) cycle += *it + " -> ";
    throw PrefabNameError{"a prefab that does not contain itself; " + cycle + name};
  }
  if (auto found = loaded_.find(name); found != loaded_.end()) return found->second;
  if (!IsValidAssetName(name)) throw PrefabNameError{"a valid prefab name"};
  std::string path = "prefabs/" + name + ".json";
  std::string error;
  std::optional<std::string> text = folder_ ? folder_->Read(path, error) : std::nullopt;
  if (!text) {
    std::string where = folder_ ? folder_->Describe(path) : path;
    throw PrefabNameError{"the name of a prefab; " + where + ": " + (folder_ ? error : "no asset folder is set")};
  }
  auto prefab = Check(name, *text, folder_->Describe(path));
  // Stored only after Check succeeds, so a faulty file is read again on the next request.
  loaded_[name] = prefab;
  return prefab;
}

std::shared_ptr<const JsonPrefab> PrefabLibrary::Check(const std::string& name, std::string_view text, std::string label) {
  auto document = SceneFile::Parse(std::move(label), text);
  checking_.push_back(name);
  // The name must come off on failure too, or a later Get of it would be reported as a cycle.
  try {
    auto prefab = JsonPrefab::Check(runtime_, name, document, *this);
    checking_.pop_back();
    return prefab;
  } catch (...) {
    checking_.pop_back();
    throw;
  }
}

}  // namespace engine
