#include "engine/scene/AssetCheck.h"

#include "engine/scene/AssetFolder.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneLoadError.h"

namespace engine {

namespace {
std::string ReadText(const AssetFolder& folder, const std::string& path) {
  std::string error;
  std::optional<std::string> text = folder.Read(path, error);
  if (!text) throw SceneLoadError(folder.Describe(path), "", error);
  return std::move(*text);
}
}  // namespace

std::vector<std::string> CheckAssets(Runtime& runtime, const AssetFolder& folder) {
  std::vector<std::string> faults;
  PrefabLibrary prefabs(runtime);
  prefabs.SetFolder(&folder);

  try {
    BuildList list = BuildList::Parse(*JsonDocument::Parse(folder.Describe("build.json"), ReadText(folder, "build.json")));
    for (const BuildEntry& entry : list.entries()) {
      try {
        // Built and discarded with the builder: nothing wakes.
        const std::string path = entry.path();
        SceneBuilder builder(runtime, SceneFile::Parse(folder.Describe(path), ReadText(folder, path)), SceneBuilder::Kind::Scene, prefabs);
        builder.BuildAll();
      } catch (const SceneLoadError& error) {
        faults.push_back(error.what());
      }
    }
  } catch (const SceneLoadError& error) {
    faults.push_back(error.what());
  }

  const std::string prefix = "prefabs/";
  const std::string suffix = ".json";
  for (const std::string& path : folder.List("prefabs")) {
    std::string name = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    try {
      prefabs.Get(name);
    } catch (const SceneLoadError& error) {
      faults.push_back(error.what());
    } catch (const PrefabNameError& error) {
      faults.push_back(folder.Describe(path) + ": expected " + error.expected);
    }
  }
  return faults;
}

}  // namespace engine
