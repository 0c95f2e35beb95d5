// A template read from a prefab file. It is checked once, by building it, when it is
// loaded; each copy is then built afresh from the same JSON.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Prefab.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {

class JsonPrefab final : public Prefab {
 public:
  /// Checks a prefab file by building it once (and discarding the copy); throws
  /// SceneLoadError. The templates it names come from prefabs.
  static std::shared_ptr<const JsonPrefab> Check(Runtime& runtime, std::string name,
                                                 std::shared_ptr<const SceneFile> document,
                                                 SceneBuilder::PrefabSource& prefabs);

  /// A copy, unattached; objectsById, when given, receives its objects by id key.
  /// Throws SceneLoadError, which a checked template does not.
  GameObject& BuildChecked(Runtime& runtime, std::unordered_map<std::string, GameObject*>* objectsById = nullptr) const;
  /// Prefab: a copy; should it fail after all, the fault is logged and the copy is an
  /// empty object named after the template.
  GameObject& Build(Runtime& runtime) const override;

  const SceneFile& document() const { return *document_; }

 private:
  using Uses = std::map<std::string, std::shared_ptr<const JsonPrefab>>;
  JsonPrefab(std::string name, std::shared_ptr<const SceneFile> document, Uses uses);

  std::shared_ptr<const SceneFile> document_;
  Uses uses_;  // the templates this one names, fixed when it was checked
};

}  // namespace engine
