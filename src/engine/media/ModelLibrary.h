// The runtime's models by asset name: models/<Name>.glb in the scene's asset folder, read
// on first use and kept for the runtime's life (every later scene shares them). A model
// that cannot be read is reported once, with the file and the fault, and stays missing.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/System.h"
#include "engine/media/Model.h"

namespace engine {

class Runtime;

class ModelLibrary final : public System {
 public:
  explicit ModelLibrary(Runtime& runtime) : runtime_(runtime) {}

  /// The current runtime's library.
  static ModelLibrary& Current();

  /// The model of this asset name; throws ModelError naming the file and the fault.
  std::shared_ptr<const Model> Load(const std::string& name);
  /// As Load, but null for a model that cannot be had, whose fault is logged (once).
  std::shared_ptr<const Model> Find(const std::string& name);
  /// The path of a model's file inside the asset folder.
  static std::string PathOf(const std::string& name) { return "models/" + name + ".glb"; }

 private:
  struct Entry {
    std::shared_ptr<const Model> model;
    std::string error;
  };
  const Entry& Get(const std::string& name);

  Runtime& runtime_;
  std::map<std::string, Entry> entries_;  // by the file as the folder describes it
};

}  // namespace engine
