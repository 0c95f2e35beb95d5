// Field codecs that need the loader (included at the end of FieldCodec.h):
//
//   Ref<GameObject>       null or {"ref": 12}, optionally {"ref": 12, "path": "Gun/Muzzle"}
//   Ref<T>, T a component  as above, optionally with "component": "BoxCollider"; the object
//                          must carry such a component
//   PrefabRef              null or {"prefab": "Explosion"}
//   an enum                its name as a string, once the enum's names are registered
//                          next to it with SP_ENUM_NAMES
//   EventBinding           a list of calls: {"target": {"ref": 3}, "component": "Menu",
//                          "method": "Click", "argument": "Play"}; "argument" is a string,
//                          number, bool or object reference, or absent for a method
//                          without one; "passEventValue": true passes the event's value
//
// A reference names an object of the same file; it is resolved once every object of
// the file exists, and one that names nothing stops the load.
#pragma once

#include <span>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/scene/FieldReadContext.h"
#include "engine/scene/PrefabRef.h"

namespace engine {

class EventBinding;
class GameObject;
class Object;

// --- Enum names ------------------------------------------------------------------------

template <class E>
struct EnumName {
  E value;
  const char* name;
};

/// Registers an enum's names for scene files, in the enum's own namespace (for an enum
/// inside a class: in the class's namespace, after the class):
///   SP_ENUM_NAMES(ForceMode, {ForceMode::Force, "Force"}, {ForceMode::Impulse, "Impulse"})
#define SP_ENUM_NAMES(Enum, ...)                                                   \
  [[maybe_unused]] inline std::span<const ::engine::EnumName<Enum>> SpEnumNames(Enum) { \
    static constexpr ::engine::EnumName<Enum> names[] = {__VA_ARGS__};             \
    return names;                                                                  \
  }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E value) { SpEnumNames(value); };

namespace detail {
/// What a reference field's Write shows: null, or the target's object name.
nlohmann::json DescribeTarget(const Object* target);

template <class T>
ComponentQuery QueryFor() {
  return {typeid(T), [](Component& candidate) -> void* { return dynamic_cast<T*>(&candidate); }};
}
}  // namespace detail

// --- References --------------------------------------------------------------------------

template <class T>
struct FieldCodec<Ref<T>> {
  static std::string TypeName() { return "ref<" + ShortTypeName<T>() + ">"; }
  static void Read(const nlohmann::json& value, Ref<T>& out, FieldReadContext& context) {
    if constexpr (std::is_same_v<T, GameObject>) {
      out = Ref<T>(context.ResolveObject(value));
    } else {
      out = Ref<T>(static_cast<T*>(context.ResolveComponent(value, detail::QueryFor<T>())));
    }
  }
  static nlohmann::json Write(const Ref<T>& value) { return detail::DescribeTarget(value.get()); }
};

template <>
struct FieldCodec<PrefabRef> {
  static const char* TypeName() { return "prefab"; }
  static void Read(const nlohmann::json& value, PrefabRef& out, FieldReadContext& context) {
    out = PrefabRef(context.ResolvePrefab(value));
  }
  static nlohmann::json Write(const PrefabRef& value);
};

// --- Enums -------------------------------------------------------------------------------

template <class E>
  requires std::is_enum_v<E>
struct FieldCodec<E, void> {
  static_assert(NamedEnum<E>, "register the enum's names next to it with SP_ENUM_NAMES");

  static std::string TypeName() {
    std::string name = "enum " + ShortTypeName<E>() + " {";
    bool first = true;
    for (const auto& entry : SpEnumNames(E{})) {
      name += (first ? "" : ", ") + std::string(entry.name);
      first = false;
    }
    return name + "}";
  }
  static void Read(const nlohmann::json& value, E& out, FieldReadContext&) {
    if (value.is_string()) {
      const auto& text = value.get_ref<const std::string&>();
      for (const auto& entry : SpEnumNames(E{})) {
        if (text == entry.name) {
          out = entry.value;
          return;
        }
      }
    }
    throw FieldError{"one of the names of " + TypeName()};
  }
  static nlohmann::json Write(const E& value) {
    for (const auto& entry : SpEnumNames(E{}))
      if (entry.value == value) return entry.name;
    return static_cast<long long>(value);  // a value without a name
  }
};

// --- Event bindings ----------------------------------------------------------------------

template <>
struct FieldCodec<EventBinding> {
  static const char* TypeName() { return "event"; }
  static void Read(const nlohmann::json& value, EventBinding& out, FieldReadContext& context);
  static nlohmann::json Write(const EventBinding& value);
};

}  // namespace engine
