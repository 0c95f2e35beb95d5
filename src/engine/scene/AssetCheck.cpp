/*
 * Runs the asset files through the same parsing and building code that loads them, and turns the
 * errors thrown on the way into fault messages. CheckAssetFolder takes the scenes of the build
 * list first, then the prefabs, catching errors file by file so that one bad file does not hide
 * the next. CheckReferences compares the names in each file that loaded with the catalogue.
 * CarriedComponentTypes takes a separate, lenient path over raw JSON, which skips what it cannot
 * read.
 */
#include "engine/scene/AssetCheck.h"

#include <nlohmann/json.hpp>

#include "engine/scene/AssetFolder.h"
#include "engine/scene/AssetReferences.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneLoadError.h"

namespace engine {

namespace {
// A failed read becomes a SceneLoadError with an empty JSON pointer, so callers handle a missing
// file in the same catch as a malformed one.
std::string ReadText(const AssetFolder& folder, const std::string& path) {
  std::string error;
  std::optional<std::string> text = folder.Read(path, error);
  if (!text) throw SceneLoadError(folder.Describe(path), "", error);
  return std::move(*text);
}
// The parsed document is a temporary that lives until the end of this statement; BuildList copies
// the names out of it, so nothing dangles.
BuildList ReadBuildList(const AssetFolder& folder) {
  return BuildList::Parse(*JsonDocument::Parse(folder.Describe("build.json"), ReadText(folder, "build.json")));
}
std::shared_ptr<const SceneFile> ReadScene(const AssetFolder& folder, const std::string& path) {
  return SceneFile::Parse(folder.Describe(path), ReadText(folder, path));
}

std::string Counted(size_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Without a catalogue nothing is recorded, so names stays empty too.
void CheckReferences(const SceneFile& document, const AssetCatalog* catalog, AssetCheckResult& result) {
  if (catalog == nullptr) return;
  for (const AssetReference& reference : FindAssetReferences(document)) {
    // Recorded before the lookup, so missing names count in the summary as well. A missing sprite
    // named by two objects gives two faults but one entry here.
    result.names[reference.kind].insert(reference.name);
    if (catalog->Provides(reference.kind, reference.name)) continue;
    result.faults.push_back(document.file + ": " + reference.path + ": no " + AssetKindName(reference.kind) + " \"" +
                            reference.name + "\" (expected " + catalog->Sources(reference.kind) + ")");
  }
}

}  // namespace

std::string AssetCheckResult::Summary() const {
  auto count = [this](AssetKind kind) {
    // A lookup with find adds no entry, which a const method could not do; a kind that was never
    // named counts as 0.
    auto found = names.find(kind);
    return found == names.end() ? size_t{0} : found->second.size();
  };
  return "checked " + Counted(static_cast<size_t>(scenes), "scene", "scenes") + ", " +
         Counted(static_cast<size_t>(prefabs), "prefab", "prefabs") + ", " + Counted(count(AssetKind::Sprite), "sprite", "sprites") +
         ", " + Counted(count(AssetKind::Mesh), "mesh", "meshes") + ", " + Counted(count(AssetKind::Sound), "sound", "sounds") +
         " and " + Counted(count(AssetKind::AnimationClip), "animation clip", "animation clips");
}

AssetCheckResult CheckAssetFolder(Runtime& runtime, const AssetFolder& folder, const AssetCatalog* catalog) {
  AssetCheckResult result;
  // One library serves both passes. It is given a pointer to folder, which outlives it here.
  PrefabLibrary prefabs(runtime);
  prefabs.SetFolder(&folder);

  // This outer try covers build.json itself: if that fails there is one fault, scenes stays 0 and
  // the prefabs are still checked.
  try {
    BuildList list = ReadBuildList(folder);
    for (const BuildEntry& entry : list.entries()) {
      ++result.scenes;
      try {
        std::shared_ptr<const SceneFile> document = ReadScene(folder, entry.path());
        // Built and discarded with the builder: nothing wakes.
        SceneBuilder builder(runtime, document, SceneBuilder::Kind::Scene, prefabs);
        builder.BuildAll();
        // Reached only when building succeeded, so a scene that fails to load gives its load fault
        // and no name faults.
        CheckReferences(*document, catalog, result);
      } catch (const SceneLoadError& error) {
        result.faults.push_back(error.what());
      }
    }
  } catch (const SceneLoadError& error) {
    result.faults.push_back(error.what());
  }

  const std::string prefix = "prefabs/";
  const std::string suffix = ".json";
  for (const std::string& path : folder.List("prefabs")) {
    ++result.prefabs;
    // Cuts the path down to the prefab's name: "prefabs/enemies/Drone.json" loses 8 characters in
    // front and 5 behind, leaving "enemies/Drone". This relies on List returning paths with that
    // prefix and suffix, since the length is unsigned and would wrap on a shorter path.
    std::string name = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    try {
      // Called for the errors it throws; the result is not used, and the next line parses the file
      // itself to walk its references.
      prefabs.Get(name);
      CheckReferences(*ReadScene(folder, path), catalog, result);
    } catch (const SceneLoadError& error) {
      result.faults.push_back(error.what());
    } catch (const PrefabNameError& error) {
      // This error is reported with what was expected of the name, so the file is put in front
      // here.
      result.faults.push_back(folder.Describe(path) + ": expected " + error.expected);
    }
  }
  return result;
}

std::vector<std::string> CheckAssets(Runtime& runtime, const AssetFolder& folder) {
  return CheckAssetFolder(runtime, folder, nullptr).faults;
}

namespace {
// Every object of a file lists its components the same way, however deep it lies and
// whether it is a scene object, a prefab's or the added child of an instance.
void CollectTypes(const nlohmann::json& node, std::set<std::string>& types) {
  if (node.is_array()) {
    for (const nlohmann::json& item : node) CollectTypes(item, types);
    return;
  }
  if (!node.is_object()) return;
  auto components = node.find("components");
  // The JSON is raw and unchecked here, so each step is tested before it is used; a component
  // without a text "type" is passed over.
  if (components != node.end() && components->is_array())
    for (const nlohmann::json& component : *components)
      if (component.is_object() && component.contains("type") && component["type"].is_string())
        types.insert(component["type"].get<std::string>());
  // Components are not searched any deeper, so a "components" key inside a component's field data
  // is not taken for an object's list.
  for (const auto& [key, value] : node.items())
    if (key != "components") CollectTypes(value, types);
}

void CollectFileTypes(const AssetFolder& folder, const std::string& path, std::set<std::string>& types) {
  std::string error;
  std::optional<std::string> text = folder.Read(path, error);
  if (!text) return;
  // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
  nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_discarded()) CollectTypes(json, types);
}
}  // namespace

std::set<std::string> CarriedComponentTypes(const AssetFolder& folder) {
  std::set<std::string> types;
  try {
    BuildList list = ReadBuildList(folder);
    for (const BuildEntry& entry : list.entries()) CollectFileTypes(folder, entry.path(), types);
  } catch (const SceneLoadError&) {
    // No build list: no scenes to look in.
  }
  for (const std::string& path : folder.List("prefabs")) CollectFileTypes(folder, path, types);
  return types;
}

}  // namespace engine
