/*
 * Implements the parts of a scene object that need the full Runtime and Transform types.
 * Activation, attaching and method calls are handed to the runtime, while lookups by type walk the
 * object's own component list and hierarchy questions go through its transform. transform_ starts
 * null, so the hierarchy helpers need it set first.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  assert(layer >= 0 && layer < 32 && "layers are 0 to 31");
  // Where assert is compiled out, the value is clamped: 40 becomes 31 and -1 becomes 0.
  layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

void GameObject::SetActive(bool active) { runtime_->SetActive(*this, active); }

Component* GameObject::AddComponent(const ComponentType& type) {
  // GetComponent also matches subclasses, so an attached component derived from type blocks the
  // addition.
  if (type.singlePerObject() && GetComponent(type) != nullptr) return nullptr;
  std::unique_ptr<Component> component = type.Create();
  if (!component) return nullptr;
  return Attach(std::move(component), type);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
  return runtime_->Attach(*this, std::move(component), type);
}

Component* GameObject::GetComponent(const ComponentType& type) const {
  for (const auto& component : components_)
    for (const ComponentType* t = &component->type(); t != nullptr; t = t->base())
      if (t == &type) return component.get();
  return nullptr;
}

size_t GameObject::ChildCount() const { return transform_->childCount(); }
GameObject& GameObject::Child(size_t index) const { return transform_->GetChild(index).gameObject(); }
GameObject* GameObject::Parent() const {
  Transform* parent = transform_->parent();
  return parent ? &parent->gameObject() : nullptr;
}

bool GameObject::SendMessage(std::string_view method) { return SendMessage(method, MethodArg{}); }

bool GameObject::SendMessage(std::string_view method, const MethodArg& argument) {
  ArgKind kind = KindOf(argument);
  bool taken = false;
  // Indexing: a receiver may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    // The component lives on the heap, so this reference survives a reallocation of components_
    // during the call.
    Component& component = *components_[i];
    if (const MethodInfo* info = component.type().FindMethod(method, kind)) {
      runtime_->CallMethod(component, *info, argument, "SendMessage");
      taken = true;
    }
  }
  return taken;
}

}  // namespace engine
