// How a component field's value reads from a scene file and writes out as JSON. Scene
// loading sets fields through these, from values of the file's JsonTape; the component
// listing and the QA runner write them. Writing goes through nlohmann-json, which only
// the engine's .cpp files see: headers know its forward declarations alone, so the codecs
// cost a component's translation unit nothing of it. Besides numbers, strings, vectors,
// colours and lists:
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

#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Color.h"
#include "engine/core/FieldReadContext.h"
#include "engine/core/JsonTape.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

namespace engine {

class EventBinding;
class GameObject;
class Object;

/// A field value that does not fit its field: what was expected, for the loader's message.
struct FieldError {
  std::string expected;
  /// Where inside the field's value the fault is, as a JSON pointer ("/2/ref"); empty for the value itself.
  std::string where = {};
};

/// Specialised for each supported field type T:
///   static TypeName()                    the type as listings show it
///   static void Read(const JsonValue&, T&, FieldReadContext&)    throws FieldError
///   static void Write(const T&, nlohmann::json& out)
template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
/// A number that fits a float. Beyond that range it would read as infinity, which
/// poisons whatever does arithmetic with it; 1e39 in a file is a typo.
inline bool FitsFloat(const JsonValue& value) {
  return value.isNumber() && std::abs(value.number()) <= std::numeric_limits<float>::max();
}
inline float ReadNumber(const JsonValue& value) {
  if (!value.isNumber()) throw FieldError{"a number"};
  if (!FitsFloat(value)) throw FieldError{"a number within float range"};
  return static_cast<float>(value.number());
}
template <size_t N>
std::array<float, N> ReadFloats(const JsonValue& value, const char* expected) {
  if (!value.isArray() || value.size() != N) throw FieldError{expected};
  std::array<float, N> out{};
  size_t i = 0;
  for (JsonValue item : value.items()) {
    if (!item.isNumber()) throw FieldError{expected};
    // Named by its place: the list's shape is right, this one number is not.
    if (!FitsFloat(item)) throw FieldError{"a number within float range (about 3.4e38 either way)", "/" + std::to_string(i)};
    out[i++] = static_cast<float>(item.number());
  }
  return out;
}

// The writers' JSON work, out of line (FieldCodec.cpp).
void WriteBool(nlohmann::json& out, bool value);
void WriteInteger(nlohmann::json& out, long long value);
void WriteNumber(nlohmann::json& out, float value);
void WriteNumbers(nlohmann::json& out, std::span<const float> values);  // a list
void WriteString(nlohmann::json& out, std::string_view value);
/// Makes out an empty list; AppendTo adds an element to it and returns the element.
void WriteList(nlohmann::json& out);
nlohmann::json& AppendTo(nlohmann::json& list);
/// What a reference field writes: null, or the target's object name (and component type).
void DescribeTarget(const Object* target, nlohmann::json& out);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static const char* TypeName() { return "bool"; }
  static void Read(const JsonValue& value, bool& out, FieldReadContext&) {
    if (!value.isBool()) throw FieldError{"true or false"};
    out = value.boolean();
  }
  static void Write(const bool& value, nlohmann::json& out) { detail::WriteBool(out, value); }
};

template <>
struct FieldCodec<int> {
  static const char* TypeName() { return "int"; }
  static void Read(const JsonValue& value, int& out, FieldReadContext&) {
    if (!value.isInteger()) throw FieldError{"an integer"};
    if (value.isUnsigned() || value.integer() < INT32_MIN || value.integer() > INT32_MAX)
      throw FieldError{"an integer that fits 32 bits"};
    out = static_cast<int>(value.integer());
  }
  static void Write(const int& value, nlohmann::json& out) { detail::WriteInteger(out, value); }
};

template <>
struct FieldCodec<float> {
  static const char* TypeName() { return "float"; }
  static void Read(const JsonValue& value, float& out, FieldReadContext&) { out = detail::ReadNumber(value); }
  static void Write(const float& value, nlohmann::json& out) { detail::WriteNumber(out, value); }
};

template <>
struct FieldCodec<std::string> {
  static const char* TypeName() { return "string"; }
  static void Read(const JsonValue& value, std::string& out, FieldReadContext&) {
    if (!value.isString()) throw FieldError{"a string"};
    out = value.string();
  }
  static void Write(const std::string& value, nlohmann::json& out) { detail::WriteString(out, value); }
};

template <>
struct FieldCodec<glm::vec2> {
  static const char* TypeName() { return "vector2"; }
  static void Read(const JsonValue& value, glm::vec2& out, FieldReadContext&) {
    auto v = detail::ReadFloats<2>(value, "an array of 2 numbers");
    out = {v[0], v[1]};
  }
  static void Write(const glm::vec2& value, nlohmann::json& out) {
    float values[] = {value.x, value.y};
    detail::WriteNumbers(out, values);
  }
};

template <>
struct FieldCodec<glm::vec3> {
  static const char* TypeName() { return "vector3"; }
  static void Read(const JsonValue& value, glm::vec3& out, FieldReadContext&) {
    auto v = detail::ReadFloats<3>(value, "an array of 3 numbers");
    out = {v[0], v[1], v[2]};
  }
  static void Write(const glm::vec3& value, nlohmann::json& out) {
    float values[] = {value.x, value.y, value.z};
    detail::WriteNumbers(out, values);
  }
};

template <>
struct FieldCodec<glm::vec4> {
  static const char* TypeName() { return "vector4"; }
  static void Read(const JsonValue& value, glm::vec4& out, FieldReadContext&) {
    auto v = detail::ReadFloats<4>(value, "an array of 4 numbers");
    out = {v[0], v[1], v[2], v[3]};
  }
  static void Write(const glm::vec4& value, nlohmann::json& out) {
    float values[] = {value.x, value.y, value.z, value.w};
    detail::WriteNumbers(out, values);
  }
};

/// Quaternions are written as Euler angles in degrees, the way a level designer thinks.
template <>
struct FieldCodec<glm::quat> {
  static const char* TypeName() { return "rotation"; }
  static void Read(const JsonValue& value, glm::quat& out, FieldReadContext&);
  static void Write(const glm::quat& value, nlohmann::json& out);
};

/// Colours are [r, g, b] or [r, g, b, a] with components in 0..1.
template <>
struct FieldCodec<Color> {
  static const char* TypeName() { return "color"; }
  static void Read(const JsonValue& value, Color& out, FieldReadContext&) {
    constexpr const char* kExpected = "an array of 3 or 4 numbers";
    if (!value.isArray() || (value.size() != 3 && value.size() != 4)) throw FieldError{kExpected};
    float c[4] = {0, 0, 0, 1};
    size_t i = 0;
    for (JsonValue item : value.items()) {
      if (!detail::FitsFloat(item)) throw FieldError{kExpected};
      c[i++] = static_cast<float>(item.number());
    }
    out = {c[0], c[1], c[2], c[3]};
  }
  static void Write(const Color& value, nlohmann::json& out) {
    float values[] = {value.r, value.g, value.b, value.a};
    detail::WriteNumbers(out, values);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string TypeName() { return std::string("list<") + FieldCodec<T>::TypeName() + ">"; }
  static void Read(const JsonValue& value, std::vector<T>& out, FieldReadContext& context) {
    if (!value.isArray()) throw FieldError{std::string("a list of ") + FieldCodec<T>::TypeName()};
    out.clear();
    out.resize(value.size());
    size_t i = 0;
    for (JsonValue item : value.items()) {
      try {
        FieldCodec<T>::Read(item, out[i], context);
      } catch (FieldError& error) {
        error.expected = "at index " + std::to_string(i) + ": " + error.expected;
        error.where = "/" + std::to_string(i) + error.where;
        throw;
      }
      ++i;
    }
  }
  static void Write(const std::vector<T>& value, nlohmann::json& out) {
    detail::WriteList(out);
    for (const auto& item : value) FieldCodec<T>::Write(item, detail::AppendTo(out));
  }
};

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
template <class T>
ComponentQuery QueryFor() {
  return {typeid(T), [](Component& candidate) -> void* { return dynamic_cast<T*>(&candidate); }};
}
}  // namespace detail

// --- References --------------------------------------------------------------------------

template <class T>
struct FieldCodec<Ref<T>> {
  static std::string TypeName() { return "ref<" + ShortTypeName<T>() + ">"; }
  static void Read(const JsonValue& value, Ref<T>& out, FieldReadContext& context) {
    if constexpr (std::is_same_v<T, GameObject>) {
      out = Ref<T>(context.ResolveObject(value));
    } else {
      out = Ref<T>(static_cast<T*>(context.ResolveComponent(value, detail::QueryFor<T>())));
    }
  }
  static void Write(const Ref<T>& value, nlohmann::json& out) { detail::DescribeTarget(value.get(), out); }
};

template <>
struct FieldCodec<PrefabRef> {
  static const char* TypeName() { return "prefab"; }
  static void Read(const JsonValue& value, PrefabRef& out, FieldReadContext& context) {
    out = PrefabRef(context.ResolvePrefab(value));
  }
  static void Write(const PrefabRef& value, nlohmann::json& out);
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
  static void Read(const JsonValue& value, E& out, FieldReadContext&) {
    if (value.isString()) {
      std::string_view text = value.string();
      for (const auto& entry : SpEnumNames(E{})) {
        if (text == entry.name) {
          out = entry.value;
          return;
        }
      }
    }
    throw FieldError{"one of the names of " + TypeName()};
  }
  static void Write(const E& value, nlohmann::json& out) {
    for (const auto& entry : SpEnumNames(E{})) {
      if (entry.value == value) {
        detail::WriteString(out, entry.name);
        return;
      }
    }
    detail::WriteInteger(out, static_cast<long long>(value));  // a value without a name
  }
};

// --- Event bindings ----------------------------------------------------------------------

template <>
struct FieldCodec<EventBinding> {
  static const char* TypeName() { return "event"; }
  static void Read(const JsonValue& value, EventBinding& out, FieldReadContext& context);
  static void Write(const EventBinding& value, nlohmann::json& out);
};

}  // namespace engine
