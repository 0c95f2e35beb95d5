// The prefabs of a runtime by name: loaded from prefabs/<Name>.json of the asset folder
// on first use and checked once, or added from text by tests and tools. A prefab that
// names itself, directly or through others, is refused.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/SceneBuilder.h"

namespace engine {

class AssetFolder;
class JsonPrefab;
class Runtime;

class PrefabLibrary final : public SceneBuilder::PrefabSource {
 public:
  explicit PrefabLibrary(Runtime& runtime) : runtime_(runtime) {}

  /// Where prefab files are read from; forgets every prefab loaded so far.
  void SetFolder(const AssetFolder* folder);
  /// Checks a prefab given as text (its file is named label in messages) and keeps it
  /// under name, replacing one of that name. Throws SceneLoadError.
  std::shared_ptr<const JsonPrefab> Add(const std::string& name, std::string_view text, std::string label);
  /// The prefab of this name, loading and checking its file on first use. Throws
  /// PrefabNameError (no such prefab, a cycle) or SceneLoadError (a faulty file).
  std::shared_ptr<const JsonPrefab> Get(const std::string& name) override;
  /// Loaded prefabs, by name.
  const std::map<std::string, std::shared_ptr<const JsonPrefab>>& loaded() const { return loaded_; }

 private:
  std::shared_ptr<const JsonPrefab> Check(const std::string& name, std::string_view text, std::string label);

  Runtime& runtime_;
  const AssetFolder* folder_ = nullptr;
  std::map<std::string, std::shared_ptr<const JsonPrefab>> loaded_;
  std::vector<std::string> checking_;  // outermost first; a name met again is a cycle
};

}  // namespace engine
