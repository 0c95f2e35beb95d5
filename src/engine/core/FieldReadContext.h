// What a component field needs from the loader beyond its own JSON value: the objects,
// components and templates that references in the file name. Scene and prefab loading
// provide it; every object of the file exists by the time fields are read.
#pragma once

#include <memory>
#include <typeinfo>

namespace engine {

class Component;
class GameObject;
class JsonValue;
class Prefab;

/// The component class a reference field holds, so the loader can check a candidate.
struct ComponentQuery {
  const std::type_info& type;
  /// The candidate as that class (the adjusted pointer), or null when it is not one.
  void* (*cast)(Component& candidate);
};

class FieldReadContext {
 public:
  virtual ~FieldReadContext() = default;

  /// The object a reference names: null for JSON null, else {"ref": id} with an optional
  /// "path" to a descendant ("Gun/Muzzle"). Throws FieldError when it names nothing.
  virtual GameObject* ResolveObject(const JsonValue& value) = 0;
  /// The component a reference names: as ResolveObject, with an optional "component"
  /// type name; without one, the object's first component that query accepts. Returns
  /// the pointer from query.cast; null for JSON null. Throws FieldError.
  virtual void* ResolveComponent(const JsonValue& value, const ComponentQuery& query) = 0;
  /// The checked template that {"prefab": "Name"} names; null for JSON null. Throws FieldError.
  virtual std::shared_ptr<const Prefab> ResolvePrefab(const JsonValue& value) = 0;
};

}  // namespace engine
