/*
 * Imports each model file on first request and keeps the outcome, either a model or an error text,
 * under the file's described path. Load and Find both go through Get: Load throws a stored error,
 * while Find logs it and returns null. Failures are kept like successes, so Get does not try a
 * file again while its entry exists.
 */
#include "engine/media/ModelLibrary.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/media/GltfImporter.h"
#include "engine/scene/AssetFolder.h"
#include "engine/scene/SceneLoadSystem.h"

namespace engine {

ModelLibrary& ModelLibrary::Current() { return Runtime::Current().GetSystem<ModelLibrary>(); }

const ModelLibrary::Entry& ModelLibrary::Get(const std::string& name) {
  const AssetFolder& folder = runtime_.GetSystem<SceneLoadSystem>().assetFolder();
  std::string path = PathOf(name);
  std::string file = folder.Describe(path);
  if (auto found = entries_.find(file); found != entries_.end()) return found->second;
  Entry entry;
  // Names come from scene files: never let one reach outside the asset folder.
  if (!IsValidAssetName(name)) {
    entry.error = "model \"" + name + "\" is not a valid asset name";
  } else {
    std::string error;
    std::optional<std::string> bytes = folder.Read(path, error);
    if (!bytes) {
      entry.error = file + ": " + error + " (model \"" + name + "\")";
    } else {
      try {
        auto exists = [&folder](const std::string& texture) { return folder.Exists(texture); };
        auto model = std::make_shared<Model>(GltfImporter::Import(*bytes, path, exists));
        model->file = file;
        entry.model = std::move(model);
      } catch (const ModelError& fault) {
        // The importer names the path inside the folder; messages name the whole file.
        std::string what = fault.what();
        // The rfind call tests whether the message starts with path; if so, that prefix is swapped
        // for file. "models/Crate.glb: reason" becomes the described file followed by ": reason".
        entry.error = what.rfind(path, 0) == 0 ? file + what.substr(path.size()) : what;
      }
    }
  }
  return entries_.emplace(file, std::move(entry)).first->second;
}

std::shared_ptr<const Model> ModelLibrary::Load(const std::string& name) {
  const Entry& entry = Get(name);
  if (!entry.model) throw ModelError(entry.error);
  return entry.model;
}

std::shared_ptr<const Model> ModelLibrary::Find(const std::string& name) {
  // Must be asked before Get, which adds the entry. A failure is thus logged only by the call that
  // first meets it, not on every later Find, and stays unlogged here if Load met it first.
  bool known = entries_.contains(runtime_.GetSystem<SceneLoadSystem>().assetFolder().Describe(PathOf(name)));
  const Entry& entry = Get(name);
  if (!entry.model && !known) Log::Error(entry.error);
  return entry.model;
}

}  // namespace engine
