// The component registry: each component type describes, once and next to its class,
// its name, factory, fields, named methods and named routines. Scene loading, event
// bindings, Invoke, SendMessage and routines by name all go through it.
//
//   SP_REGISTER_COMPONENT(Door) {
//     type.Field("openAngle", &Door::openAngle);
//     type.Method("Open", &Door::Open);
//     type.Routine("Swing", &Door::Swing);
//   }
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeName.h"

namespace engine {

class Component;
class GameObject;

/// The kinds of argument a named method may take.
enum class ArgKind { None, String, Int, Float, Bool, Object };
const char* ArgKindName(ArgKind kind);

/// An argument for a named method; monostate for none.
using MethodArg = std::variant<std::monostate, std::string, int, float, bool, GameObject*>;
ArgKind KindOf(const MethodArg& arg);

/// What a text field names, for the asset check: a sprite, a mesh, a sound or an
/// animation clip. Fields of the audio clip type name sounds without saying so.
enum class AssetKind { None, Sprite, Mesh, Sound, AnimationClip };

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<void(Component&, const JsonValue&, FieldReadContext&)> read;  // throws FieldError
  std::function<void(const Component&, nlohmann::json&)> writeTo;
  /// The field's value as JSON, for listings and tools.
  nlohmann::json write(const Component& component) const;
  AssetKind names = AssetKind::None;
};

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const MethodArg&)> call;
};

struct RoutineInfo {
  std::string name;
  std::function<Routine(Component&)> start;
};

class ComponentType {
 public:
  const std::string& name() const { return name_; }
  /// The C++ namespace of the class ("game", "kit", "engine"): which layer it belongs to.
  const std::string& nameSpace() const { return nameSpace_; }
  /// False for data-only components (transforms, colliders, widgets): they never get
  /// Start, Update, FixedUpdate or LateUpdate, which keeps them out of the frame lists.
  bool receivesFrameSteps() const { return receivesFrameSteps_; }
  /// True when an object may carry at most one component of this type.
  bool singlePerObject() const { return singlePerObject_; }
  bool registered() const { return registered_; }
  bool creatable() const { return static_cast<bool>(factory_); }

  std::unique_ptr<Component> Create() const;
  /// The registered base type whose fields, methods and routines this one inherits, or null.
  const ComponentType* base() const { return base_; }

  // Lookups search this type first, then its bases.
  const FieldInfo* FindField(std::string_view name) const;
  /// The method of this name taking an argument of this kind, or null.
  const MethodInfo* FindMethod(std::string_view name, ArgKind arg) const;
  /// Every method of this name, whatever its argument.
  std::vector<const MethodInfo*> FindMethods(std::string_view name) const;
  const RoutineInfo* FindRoutine(std::string_view name) const;
  /// Fields, methods and routines of this type and its bases, base first.
  std::vector<const FieldInfo*> AllFields() const;
  std::vector<const MethodInfo*> AllMethods() const;
  std::vector<const RoutineInfo*> AllRoutines() const;

 private:
  template <class T>
  friend class TypeBuilder;
  friend class ComponentRegistry;

  std::string name_;
  std::string nameSpace_;
  std::function<std::unique_ptr<Component>()> factory_;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
  std::vector<RoutineInfo> routines_;
  const ComponentType* base_ = nullptr;
  bool receivesFrameSteps_ = true;
  bool singlePerObject_ = false;
  bool registered_ = false;
};

namespace detail {
template <class A>
constexpr ArgKind ArgKindOf() {
  using Plain = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<Plain, std::string> || std::is_same_v<Plain, std::string_view>) return ArgKind::String;
  else if constexpr (std::is_same_v<Plain, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<Plain, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<Plain, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<Plain, GameObject*>) return ArgKind::Object;
  else static_assert(sizeof(A) == 0, "a named method takes a string, int, float, bool or GameObject*");
}
template <class A>
decltype(auto) ArgValue(const MethodArg& arg) {
  using Plain = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<Plain, std::string_view>) return std::string_view(std::get<std::string>(arg));
  else return std::get<Plain>(arg);
}
}  // namespace detail

/// Fills in one component type; handed to the describe function of SP_REGISTER_COMPONENT.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    type_.fields_.push_back(FieldInfo{
        std::move(name), std::string(FieldCodec<M>::TypeName()),
        [member](Component& c, const JsonValue& value, FieldReadContext& context) {
          FieldCodec<M>::Read(value, static_cast<T&>(c).*member, context);
        },
        [member](const Component& c, nlohmann::json& out) {
          FieldCodec<M>::Write(static_cast<const T&>(c).*member, out);
        }});
    return *this;
  }

  /// A field read and written through accessors, for values with an invariant (a slider's
  /// value, an image's fill amount). Plain values only: the setter gets the value at once.
  template <class R, class P>
  TypeBuilder& Property(std::string name, R (T::*getter)() const, void (T::*setter)(P)) {
    using V = std::remove_cvref_t<R>;
    type_.fields_.push_back(FieldInfo{
        std::move(name), std::string(FieldCodec<V>::TypeName()),
        [getter, setter](Component& c, const JsonValue& value, FieldReadContext& context) {
          T& self = static_cast<T&>(c);
          V read = (self.*getter)();
          FieldCodec<V>::Read(value, read, context);
          (self.*setter)(read);
        },
        [getter](const Component& c, nlohmann::json& out) {
          FieldCodec<V>::Write((static_cast<const T&>(c).*getter)(), out);
        }});
    return *this;
  }

  TypeBuilder& Method(std::string name, void (T::*method)()) {
    type_.methods_.push_back(
        {std::move(name), ArgKind::None, [method](Component& c, const MethodArg&) { (static_cast<T&>(c).*method)(); }});
    return *this;
  }

  template <class A>
  TypeBuilder& Method(std::string name, void (T::*method)(A)) {
    type_.methods_.push_back({std::move(name), detail::ArgKindOf<A>(), [method](Component& c, const MethodArg& arg) {
                                (static_cast<T&>(c).*method)(detail::ArgValue<A>(arg));
                              }});
    return *this;
  }

  TypeBuilder& Routine(std::string name, engine::Routine (T::*routine)()) {
    type_.routines_.push_back(
        {std::move(name), [routine](Component& c) { return (static_cast<T&>(c).*routine)(); }});
    return *this;
  }

  /// Takes over every field, method and routine of a registered base type.
  template <class Base>
  TypeBuilder& Inherits();

  /// The field just declared names an asset of this kind.
  TypeBuilder& NamesAsset(AssetKind kind) {
    type_.fields_.back().names = kind;
    return *this;
  }

  TypeBuilder& SinglePerObject() {
    type_.singlePerObject_ = true;
    return *this;
  }
  TypeBuilder& NoFrameSteps() {
    type_.receivesFrameSteps_ = false;
    return *this;
  }

 private:
  ComponentType& type_;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Global();

  /// The type of T; an unregistered T (a test's own component, say) gets a bare entry
  /// named after the class, with no fields or methods.
  template <class T>
  const ComponentType& Of() {
    return Entry(typeid(T), [] { return ShortTypeName<T>(); });
  }

  template <class T>
  bool Register(std::string name, void (*describe)(TypeBuilder<T>&)) {
    ComponentType& type = Entry(typeid(T), [&] { return name; });
    Rename(type, std::move(name));
    type.nameSpace_ = TypeNamespace(typeid(T));
    type.registered_ = true;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      type.factory_ = [] { return std::unique_ptr<Component>(new T()); };
    }
    TypeBuilder<T> builder(type);
    describe(builder);
    return true;
  }

  /// The registered type with this name, or null.
  const ComponentType* Find(std::string_view name) const;
  /// Every registered type, sorted by name.
  std::vector<const ComponentType*> All() const;

 private:
  ComponentType& Entry(std::type_index type, const std::function<std::string()>& defaultName);
  void Rename(ComponentType& type, std::string name);

  std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> byType_;
  std::map<std::string, ComponentType*, std::less<>> byName_;
};

template <class T>
template <class Base>
TypeBuilder<T>& TypeBuilder<T>::Inherits() {
  static_assert(std::is_base_of_v<Base, T>);
  // Linked, not copied: the base may register after T, since the order of static
  // initialisers across files is unspecified. Its accessors cast a Component to Base,
  // which is valid for a T.
  type_.base_ = &ComponentRegistry::Global().Of<Base>();
  return *this;
}

}  // namespace engine

/// Registers a component class (written inside its namespace, in its .cpp) and opens the
/// body of its describe function, which receives `type`, a TypeBuilder.
#define SP_REGISTER_COMPONENT(Class)                                                       \
  static void SpDescribe##Class(::engine::TypeBuilder<Class>& type);                       \
  [[maybe_unused]] static const bool spRegistered##Class =                                 \
      ::engine::ComponentRegistry::Global().Register<Class>(#Class, &SpDescribe##Class);   \
  static void SpDescribe##Class([[maybe_unused]] ::engine::TypeBuilder<Class>& type)
