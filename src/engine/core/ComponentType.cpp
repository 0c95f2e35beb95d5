/*
 * Holds one ComponentType per C++ class asked for and answers lookups by name. Registration runs
 * from static initialisers: Entry finds or makes the record, Rename publishes it under its name,
 * and a TypeBuilder then fills it in. A derived type is only linked to its base, so a lookup walks
 * the base_ chain at the time of the call and sees a base that was registered later.
 */
#include "engine/core/ComponentType.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"

namespace engine {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::String: return "string";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::Bool: return "bool";
    case ArgKind::Object: return "object";
  }
  return "?";
}

ArgKind KindOf(const MethodArg& arg) {
  // Indexed by the variant's position, so the order must match MethodArg's alternatives: a float
  // is alternative 3 and kinds[3] is Float.
  static constexpr ArgKind kinds[] = {ArgKind::None, ArgKind::String, ArgKind::Int,
                                      ArgKind::Float, ArgKind::Bool, ArgKind::Object};
  return kinds[arg.index()];
}

std::unique_ptr<Component> ComponentType::Create() const {
  // A type without a factory, such as an abstract class or a bare entry, gives null.
  return factory_ ? factory_() : nullptr;
}

const FieldInfo* ComponentType::FindField(std::string_view name) const {
  for (const ComponentType* type = this; type != nullptr; type = type->base_)
    for (const auto& field : type->fields_)
      if (field.name == name) return &field;
  return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view name, ArgKind arg) const {
  // Name and kind must both match, so a derived Open(string) does not hide a base Open(), and an
  // int argument does not find a float method.
  for (const ComponentType* type = this; type != nullptr; type = type->base_)
    for (const auto& method : type->methods_)
      if (method.name == name && method.arg == arg) return &method;
  return nullptr;
}

std::vector<const MethodInfo*> ComponentType::FindMethods(std::string_view name) const {
  std::vector<const MethodInfo*> found;
  for (const ComponentType* type = this; type != nullptr; type = type->base_)
    for (const auto& method : type->methods_)
      if (method.name == name) found.push_back(&method);
  return found;
}

const RoutineInfo* ComponentType::FindRoutine(std::string_view name) const {
  for (const ComponentType* type = this; type != nullptr; type = type->base_)
    for (const auto& routine : type->routines_)
      if (routine.name == name) return &routine;
  return nullptr;
}

namespace {
// Base types first, so a listing reads from the general to the particular.
template <class Info, class Member>
std::vector<const Info*> Collect(const ComponentType* type, Member member) {
  std::vector<const ComponentType*> chain;
  for (; type != nullptr; type = type->base()) chain.push_back(type);
  std::vector<const Info*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& info : member(**it)) out.push_back(&info);
  return out;
}
}  // namespace

std::vector<const FieldInfo*> ComponentType::AllFields() const {
  // The lambda is written inside a member because fields_ is private and Collect is a free
  // function. Returning auto& makes the pointers refer to the type's own fields, not to a copy.
  return Collect<FieldInfo>(this, [](const ComponentType& t) -> auto& { return t.fields_; });
}
std::vector<const MethodInfo*> ComponentType::AllMethods() const {
  return Collect<MethodInfo>(this, [](const ComponentType& t) -> auto& { return t.methods_; });
}
std::vector<const RoutineInfo*> ComponentType::AllRoutines() const {
  return Collect<RoutineInfo>(this, [](const ComponentType& t) -> auto& { return t.routines_; });
}

ComponentRegistry& ComponentRegistry::Global() {
  // Built on the first call, so registration works in whatever order the files' static
  // initialisers run.
  static ComponentRegistry registry;
  return registry;
}

ComponentType& ComponentRegistry::Entry(std::type_index type, const std::function<std::string()>& defaultName) {
  auto found = byType_.find(type);
  if (found != byType_.end()) return *found->second;
  auto entry = std::make_unique<ComponentType>();
  entry->name_ = defaultName();
  // base_ and byName_ keep plain pointers to entries. The entry lives on the heap, so its address
  // holds when the map rehashes.
  ComponentType& ref = *entry;
  byType_.emplace(type, std::move(entry));
  return ref;
}

void ComponentRegistry::Rename(ComponentType& type, std::string name) {
  auto found = byName_.find(type.name_);
  // The current name may have no key yet, or one that belongs to another type, so the key goes
  // only if it points at this type.
  if (found != byName_.end() && found->second == &type) byName_.erase(found);
  type.name_ = std::move(name);
  // Two classes registered under one name is a programming error that scene files
  // could not tell apart.
  assert(byName_.find(type.name_) == byName_.end() && "two component types registered under one name");
  byName_[type.name_] = &type;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : found->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
  std::vector<const ComponentType*> out;
  for (const auto& [name, type] : byName_) out.push_back(type);
  return out;
}

}  // namespace engine
