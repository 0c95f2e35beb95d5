// Scene loading for one runtime: the asset folder, the build list, the prefab library,
// and the load in progress. A load request is applied at the end of the frame, all at
// once or, for an asynchronous one, one step per frame; the old scene stays until the
// new one is fully built, so a faulty file leaves it as it was. SceneManager is the
// facade game code uses.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/PrefabLibrary.h"

namespace engine {

class AssetFolder;
class GameObject;
class MemoryAssetFolder;
class Runtime;
class SceneBuilder;

class SceneLoadSystem final : public System {
 public:
  explicit SceneLoadSystem(Runtime& runtime);
  ~SceneLoadSystem() override;

  // --- Assets ------------------------------------------------------------------------------
  /// Reads build.json, scenes and prefabs from this folder from now on (default: "assets"
  /// in the working directory); forgets the build list and the loaded prefabs.
  void SetAssetFolder(std::unique_ptr<AssetFolder> folder);
  const AssetFolder& assetFolder() const { return *folder_; }
  /// An in-memory folder for tests, switched to (empty) if another folder is in use.
  MemoryAssetFolder& memoryAssets();
  /// The build list, read on first use; null when build.json is missing or faulty
  /// (buildListError() says why).
  const BuildList* buildList();
  const std::string& buildListError() const { return buildListError_; }
  PrefabLibrary& prefabs() { return prefabs_; }

  // --- Loading -------------------------------------------------------------------------------
  using SceneId = std::variant<int, std::string>;
  /// Loads a scene of the build list in place of the active one, at the end of this
  /// frame, or over the coming frames when async. A later request replaces one not yet
  /// applied. A scene missing from the build list is refused with a log line.
  AsyncOperation Load(const SceneId& scene, bool async);
  /// Loads scene JSON at once in place of the active scene (tests and tools; between
  /// frames). Throws SceneLoadError, leaving the scene as it was.
  void LoadNow(std::string_view text, std::string label, const std::string& sceneName, int buildIndex = -1);
  /// Loads a scene of the build list at once in place of the active scene (between
  /// frames). False with the reason in error, the scene left as it was.
  bool LoadNow(const SceneId& scene, std::string& error);
  /// Objects built per frame by an asynchronous load, and components whose fields are read.
  void SetAsyncSliceSize(size_t objectsPerFrame) { sliceSize_ = objectsPerFrame > 0 ? objectsPerFrame : 1; }
  bool loading() const { return pending_ != nullptr; }

  /// The object that has this id in the scene file loaded last (id keys as
  /// SceneBuilder::IdKey makes them); null when none or destroyed.
  GameObject* FindObjectById(const std::string& idKey) const;
  /// The message of the last failed load; empty after a successful one.
  const std::string& lastError() const { return lastError_; }

  void EndFrame() override;

 private:
  struct PendingLoad;

  void Advance(PendingLoad& load);
  void Finish(SceneBuilder& builder, const std::string& sceneName, int buildIndex);
  void Fail(PendingLoad& load, const std::string& message);

  Runtime& runtime_;
  std::unique_ptr<AssetFolder> folder_;
  std::optional<BuildList> buildList_;
  std::string buildListError_;
  bool buildListRead_ = false;
  PrefabLibrary prefabs_;
  std::unique_ptr<PendingLoad> pending_;
  size_t sliceSize_ = 200;
  std::unordered_map<std::string, Ref<GameObject>> sceneIds_;
  std::string lastError_;
};

}  // namespace engine
