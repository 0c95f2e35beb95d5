// Builds the objects of one scene or prefab file as unattached trees, in steps that a
// load may spread over frames: first every object with its components (in file order,
// parents before children), then every component's fields, so that references find
// every object of the file. Nothing wakes: the caller places the trees when all is done.
//
// Scene file:  {"objects": [object, ...]}
// Prefab file: {"root": object}
// Object:      {"id": 1, "name": "Door", "tag": "Untagged", "layer": "Default" or 0,
//               "active": true, "transform": {"position": [x, y, z],
//               "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z]},
//               "components": [{"type": "Door", "enabled": true, "fields": {...}}],
//               "children": [object, ...]}
// Instance:    {"id": 2, "prefab": "Enemy", and optionally name, tag, layer, active,
//               transform (each replaces the template's), components and children (added),
//               "overrides": [{"id": 3 or "path": "Gun", "component": "Weapon",
//                              "enabled": true, "fields": {...}}]}
//               An override without id or path changes the instance's root; its ids are
//               those of the prefab file, its field values name objects of this file.
// Ids are integers or strings, unique in the file; "id" and, outside instances, "name"
// are required. A fault throws SceneLoadError naming the file, the JSON pointer and
// what was expected; whatever was built is then discarded with the builder.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/FieldReadContext.h"
#include "engine/core/JsonTape.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneFile.h"

namespace engine {

class Component;
class ComponentType;
class GameObject;
class JsonPrefab;
class Runtime;

/// A prefab name that cannot be used (no such file, a bad name, a cycle): what was expected.
struct PrefabNameError {
  std::string expected;
};

class SceneBuilder final : private FieldReadContext {
 public:
  /// Supplies the templates that a file names: the prefab library while loading, a
  /// template's own dependencies when it is copied later.
  class PrefabSource {
   public:
    virtual ~PrefabSource() = default;
    /// The checked template; throws PrefabNameError, or SceneLoadError for a faulty file.
    virtual std::shared_ptr<const JsonPrefab> Get(const std::string& name) = 0;
  };

  enum class Kind { Scene, Prefab };

  SceneBuilder(Runtime& runtime, std::shared_ptr<const SceneFile> document, Kind kind, PrefabSource& prefabs);
  /// Discards every tree that was built and not taken.
  ~SceneBuilder() override;
  SceneBuilder(const SceneBuilder&) = delete;
  SceneBuilder& operator=(const SceneBuilder&) = delete;

  // --- Steps (each throws SceneLoadError) ---------------------------------------------------
  /// Builds up to budget objects (a prefab instance counts as one); true once all are built.
  bool BuildObjects(size_t budget);
  /// Reads the fields of up to budget components; true once all are read. Call after
  /// BuildObjects has finished.
  bool ReadFields(size_t budget);
  /// Both steps to the end.
  void BuildAll();

  // --- Progress ------------------------------------------------------------------------------
  /// The objects the file describes, counted before building.
  size_t objectCount() const { return objectCount_; }
  size_t objectsBuilt() const { return objectsBuilt_; }
  /// The components whose fields are to be read; complete once every object is built.
  size_t fieldBlockCount() const { return fields_.size(); }
  size_t fieldBlocksRead() const { return nextFields_; }

  // --- Results ---------------------------------------------------------------------------------
  /// The built roots in file order; the builder no longer discards them.
  std::vector<GameObject*> TakeRoots();
  /// Every object of the file by its id key (see IdKey).
  const std::unordered_map<std::string, GameObject*>& objectsById() const { return ids_; }
  /// The templates the file named, by name.
  const std::map<std::string, std::shared_ptr<const JsonPrefab>>& prefabsUsed() const { return prefabsUsed_; }
  const SceneFile& document() const { return *document_; }

  /// The key of an id in objectsById: its JSON text (12 -> "12", "door" -> "\"door\""),
  /// or empty when the value is no valid id.
  static std::string IdKey(const JsonValue& id);

 private:
  // Pointers are worked out only for messages: a load of thousands of objects should
  // not build thousands of strings it never shows.
  static constexpr size_t kNoParent = static_cast<size_t>(-1);
  struct PendingObject {
    JsonValue entry;
    size_t parentEntry;  // index in objects_, or kNoParent for a root
    size_t index;        // in the parent's children, or in the file's objects
    GameObject* parent;
  };
  struct PendingFields {
    Component* component;
    JsonValue fields;
    size_t objectEntry;     // index in objects_
    const char* list;       // "components" or "overrides"
    size_t index;           // in that list
  };

  void CountObjects();
  std::string PointerOf(size_t objectEntry) const;
  std::string PointerOf(const PendingFields& fields) const;
  struct ObjectEntry;

  void BuildObject(const PendingObject& pending);
  GameObject& BuildInstance(const PendingObject& pending, const ObjectEntry& entry, const std::string& pointer);
  void Attach(GameObject& object, GameObject* parent);
  void ApplyCommon(GameObject& object, const ObjectEntry& entry, const std::string& pointer);
  void ApplyTransform(GameObject& object, const JsonValue& transform, const std::string& pointer);
  void AddComponents(GameObject& object, const JsonValue& components, const std::string& pointer);
  void QueueOverrides(GameObject& root, const std::string& prefabName,
                      const std::unordered_map<std::string, GameObject*>& instanceIds,
                      const JsonValue& overrides, const std::string& pointer);
  // pointer names the entry (component or override) for messages about it.
  void QueueFields(Component& component, const JsonValue& entry, const char* list, size_t index,
                   const std::string& pointer);
  void QueueChildren(GameObject& object, const JsonValue& children, const std::string& pointer);
  void ReadFieldBlock(const PendingFields& pending);
  std::shared_ptr<const JsonPrefab> GetPrefab(const std::string& name);
  [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const;

  // FieldReadContext
  GameObject* ResolveObject(const JsonValue& value) override;
  void* ResolveComponent(const JsonValue& value, const ComponentQuery& query) override;
  std::shared_ptr<const Prefab> ResolvePrefab(const JsonValue& value) override;
  GameObject* ResolveTarget(const JsonValue& value, bool allowComponent);

  Runtime& runtime_;
  std::shared_ptr<const SceneFile> document_;
  PrefabSource& prefabs_;

  std::vector<PendingObject> objects_;  // grows as children are reached
  size_t nextObject_ = 0;
  size_t objectCount_ = 0;
  size_t objectsBuilt_ = 0;
  std::vector<PendingFields> fields_;
  size_t nextFields_ = 0;

  std::vector<Ref<GameObject>> roots_;  // weak: a runtime shutting down frees them first
  std::unordered_map<std::string, GameObject*> ids_;
  size_t current_ = 0;  // the entry being built
  std::map<std::string, std::shared_ptr<const JsonPrefab>> prefabsUsed_;
  std::vector<JsonMember> sortedFields_;  // ReadFieldBlock's, kept for its capacity
};

}  // namespace engine
