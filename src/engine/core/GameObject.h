// A scene object: a name, tag and layer, an active flag, a transform and components.
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class Runtime;
class Scene;
class Transform;

class GameObject : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// 0 to 31.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  /// Active itself, every parent active, and part of a scene.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Wakes, enables or disables the components of this object and its children at once.
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  /// The scene the object belongs to, or null while it is being built.
  Scene* scene() const { return scene_; }
  Runtime& runtime() const { return *runtime_; }
  /// True once Destroy was called on it; it is freed at the end of the frame.
  bool destroyed() const { return destroyed_; }

  // --- Components ------------------------------------------------------------------------
  /// Adds a component; on an active object it wakes and enables at once. Null when the
  /// type allows one per object and the object has one.
  template <class T>
  T* AddComponent();
  /// Adds a component of a registered type (used by scene loading).
  Component* AddComponent(const ComponentType& type);

  template <class T>
  T* GetComponent() const;
  Component* GetComponent(const ComponentType& type) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// Depth first, this object included; only active objects unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  size_t componentCount() const { return components_.size(); }
  Component& componentAt(size_t index) const { return *components_[index]; }

  // --- Messages --------------------------------------------------------------------------
  /// Runs the named method without argument on every component that registers one; does
  /// nothing when none does. True when some component took it.
  bool SendMessage(std::string_view method);
  bool SendMessage(std::string_view method, const MethodArg& argument);

 private:
  friend class Runtime;
  friend class Transform;
  GameObject(Runtime& runtime, std::string name);
  Component* Attach(std::unique_ptr<Component> component, const ComponentType& type);
  // Hierarchy walks for the templates below, which cannot see Transform.
  size_t ChildCount() const;
  GameObject& Child(size_t index) const;
  GameObject* Parent() const;
  template <class T, class Visit>
  bool VisitComponentsInChildren(bool includeInactive, Visit& visit) const;
  /// The component as a T, or null.
  template <class T>
  static T* As(Component* component);

  Runtime* runtime_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool dying_ = false;  // being torn down by the destruction phase
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;  // also components_[0]
  std::vector<std::unique_ptr<Component>> components_;
  size_t poolIndex_ = 0;  // position in the runtime's object list
};


template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  const ComponentType& type = ComponentRegistry::Global().Of<T>();
  if (type.singlePerObject() && GetComponent(type) != nullptr) return nullptr;
  return static_cast<T*>(Attach(std::make_unique<T>(), type));
}

template <class T>
T* GameObject::As(Component* component) {
  // A final class has no subclasses, so its exact type decides; comparing the dynamic
  // type is several times cheaper than dynamic_cast, which walks the class hierarchy.
  if constexpr (std::is_final_v<T>)
    return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
  else
    return dynamic_cast<T*>(component);
}

template <class T>
T* GameObject::GetComponent() const {
  if constexpr (std::is_same_v<T, Transform>) {
    return transform_;
  } else {
    for (const auto& component : components_)
      if (auto* found = As<T>(component.get())) return found;
    return nullptr;
  }
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_)
    if (auto* match = As<T>(component.get())) found.push_back(match);
  return found;
}

// Visits matches depth first until visit returns false; false when it stopped early.
template <class T, class Visit>
bool GameObject::VisitComponentsInChildren(bool includeInactive, Visit& visit) const {
  if (!includeInactive && !activeInHierarchy_) return true;
  for (const auto& component : components_)
    if (auto* match = As<T>(component.get()))
      if (!visit(match)) return false;
  for (size_t i = 0; i < ChildCount(); ++i)
    if (!Child(i).VisitComponentsInChildren<T>(includeInactive, visit)) return false;
  return true;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  auto visit = [&found](T* match) {
    found = match;
    return false;
  };
  VisitComponentsInChildren<T>(includeInactive, visit);
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  auto visit = [&found](T* match) {
    found.push_back(match);
    return true;
  };
  VisitComponentsInChildren<T>(includeInactive, visit);
  return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* object = this; object != nullptr; object = object->Parent())
    if (T* found = object->GetComponent<T>()) return found;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
