// The harness's scene helpers: scenes and prefabs from JSON text, and objects by file id.
#include <nlohmann/json.hpp>

#include "engine/scene/JsonPrefab.h"
#include "engine/scene/MemoryAssetFolder.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneLoadError.h"
#include "engine/scene/SceneLoadSystem.h"
#include "engine/testing/Harness.h"

namespace engine::testing {

namespace {
SceneLoadSystem& Loader(Runtime& runtime) { return runtime.GetSystem<SceneLoadSystem>(); }
}  // namespace

bool Harness::LoadSceneFromString(std::string_view json, const std::string& sceneName) {
  try {
    // The name serves as both label and scene name; the build index keeps its default of -1, as
    // the text comes from no build list.
    Loader(*runtime_).LoadNow(json, sceneName, sceneName);
    return true;
  } catch (const SceneLoadError& error) {
    // The file label is the scene name already.
    runtime_->logger().Write(LogLevel::Error, std::string("cannot load scene ") + error.what());
    return false;
  }
}

PrefabRef Harness::LoadPrefabFromString(const std::string& name, std::string_view json) {
  try {
    // The name is both the library key and the label. Only a SceneLoadError becomes an empty
    // reference; other exceptions reach the test.
    return PrefabRef(Loader(*runtime_).prefabs().Add(name, json, name));
  } catch (const SceneLoadError& error) {
    runtime_->logger().Write(LogLevel::Error, std::string("cannot load prefab ") + error.what());
    return {};
  }
}

void Harness::AddAsset(std::string path, std::string text) {
  Loader(*runtime_).memoryAssets().Put(std::move(path), std::move(text));
}

GameObject* Harness::FindObjectById(int id) const {
  // The id takes the way through JSON so that IdKey makes its key from a JSON value: 7 becomes the
  // text 7, parsed as a number.
  return Loader(*runtime_).FindObjectById(SceneBuilder::IdKey(JsonTape::Parse(std::to_string(id)).root()));
}

GameObject* Harness::FindObjectById(std::string_view id) const {
  // dump() adds quotes and escapes, so the id "7" is parsed as a JSON string and not as the number
  // 7.
  return Loader(*runtime_).FindObjectById(SceneBuilder::IdKey(JsonTape::Parse(nlohmann::json(std::string(id)).dump()).root()));
}

const std::string& Harness::sceneError() const { return Loader(*runtime_).lastError(); }

}  // namespace engine::testing
