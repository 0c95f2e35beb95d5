// How a component field's value reads from and writes to JSON. Scene loading sets fields
// through these, and the component listing prints their types and defaults.
#pragma once

#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

/// Context for reading fields whose values need more than the JSON value itself
/// (references resolved after every object exists). Scene loading provides it.
class FieldReadContext;

/// A field value that does not fit its field: what was expected, for the loader's message.
struct FieldError {
  std::string expected;
  /// Where inside the field's value the fault is, as a JSON pointer ("/2/ref"); empty for the value itself.
  std::string where = {};
};

template <class T, class Enable = void>
struct FieldCodec;  // specialised for each supported field type

namespace detail {
/// A number that fits a float. Beyond that range it would read as infinity, which
/// poisons whatever does arithmetic with it; 1e39 in a file is a typo.
inline bool FitsFloat(const nlohmann::json& value) {
  return value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}
inline float ReadNumber(const nlohmann::json& value) {
  if (!value.is_number()) throw FieldError{"a number"};
  if (!FitsFloat(value)) throw FieldError{"a number within float range"};
  return value.get<float>();
}
template <size_t N>
std::array<float, N> ReadFloats(const nlohmann::json& value, const char* expected) {
  if (!value.is_array() || value.size() != N) throw FieldError{expected};
  std::array<float, N> out{};
  for (size_t i = 0; i < N; ++i) {
    if (!value[i].is_number()) throw FieldError{expected};
    // Named by its place: the list's shape is right, this one number is not.
    if (!FitsFloat(value[i])) throw FieldError{"a number within float range (about 3.4e38 either way)", "/" + std::to_string(i)};
    out[i] = value[i].get<float>();
  }
  return out;
}
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static const char* TypeName() { return "bool"; }
  static void Read(const nlohmann::json& value, bool& out, FieldReadContext&) {
    if (!value.is_boolean()) throw FieldError{"true or false"};
    out = value.get<bool>();
  }
  static nlohmann::json Write(const bool& value) { return value; }
};

template <>
struct FieldCodec<int> {
  static const char* TypeName() { return "int"; }
  static void Read(const nlohmann::json& value, int& out, FieldReadContext&) {
    if (!value.is_number_integer()) throw FieldError{"an integer"};
    auto wide = value.get<long long>();
    if (wide < INT32_MIN || wide > INT32_MAX) throw FieldError{"an integer that fits 32 bits"};
    out = static_cast<int>(wide);
  }
  static nlohmann::json Write(const int& value) { return value; }
};

template <>
struct FieldCodec<float> {
  static const char* TypeName() { return "float"; }
  static void Read(const nlohmann::json& value, float& out, FieldReadContext&) { out = detail::ReadNumber(value); }
  static nlohmann::json Write(const float& value) { return value; }
};

template <>
struct FieldCodec<std::string> {
  static const char* TypeName() { return "string"; }
  static void Read(const nlohmann::json& value, std::string& out, FieldReadContext&) {
    if (!value.is_string()) throw FieldError{"a string"};
    out = value.get<std::string>();
  }
  static nlohmann::json Write(const std::string& value) { return value; }
};

template <>
struct FieldCodec<glm::vec2> {
  static const char* TypeName() { return "vector2"; }
  static void Read(const nlohmann::json& value, glm::vec2& out, FieldReadContext&) {
    auto v = detail::ReadFloats<2>(value, "an array of 2 numbers");
    out = {v[0], v[1]};
  }
  static nlohmann::json Write(const glm::vec2& value) { return {value.x, value.y}; }
};

template <>
struct FieldCodec<glm::vec3> {
  static const char* TypeName() { return "vector3"; }
  static void Read(const nlohmann::json& value, glm::vec3& out, FieldReadContext&) {
    auto v = detail::ReadFloats<3>(value, "an array of 3 numbers");
    out = {v[0], v[1], v[2]};
  }
  static nlohmann::json Write(const glm::vec3& value) { return {value.x, value.y, value.z}; }
};

template <>
struct FieldCodec<glm::vec4> {
  static const char* TypeName() { return "vector4"; }
  static void Read(const nlohmann::json& value, glm::vec4& out, FieldReadContext&) {
    auto v = detail::ReadFloats<4>(value, "an array of 4 numbers");
    out = {v[0], v[1], v[2], v[3]};
  }
  static nlohmann::json Write(const glm::vec4& value) { return {value.x, value.y, value.z, value.w}; }
};

/// Quaternions are written as Euler angles in degrees, the way a level designer thinks.
template <>
struct FieldCodec<glm::quat> {
  static const char* TypeName() { return "rotation"; }
  static void Read(const nlohmann::json& value, glm::quat& out, FieldReadContext&);
  static nlohmann::json Write(const glm::quat& value);
};

/// Colours are [r, g, b] or [r, g, b, a] with components in 0..1.
template <>
struct FieldCodec<Color> {
  static const char* TypeName() { return "color"; }
  static void Read(const nlohmann::json& value, Color& out, FieldReadContext&) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) throw FieldError{"an array of 3 or 4 numbers"};
    for (const auto& c : value)
      if (!detail::FitsFloat(c)) throw FieldError{"an array of 3 or 4 numbers"};
    out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
           value.size() == 4 ? value[3].get<float>() : 1.0f};
  }
  static nlohmann::json Write(const Color& value) { return {value.r, value.g, value.b, value.a}; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string TypeName() { return std::string("list<") + FieldCodec<T>::TypeName() + ">"; }
  static void Read(const nlohmann::json& value, std::vector<T>& out, FieldReadContext& context) {
    if (!value.is_array()) throw FieldError{std::string("a list of ") + FieldCodec<T>::TypeName()};
    out.clear();
    out.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      try {
        FieldCodec<T>::Read(value[i], out[i], context);
      } catch (FieldError& error) {
        error.expected = "at index " + std::to_string(i) + ": " + error.expected;
        error.where = "/" + std::to_string(i) + error.where;
        throw;
      }
    }
  }
  static nlohmann::json Write(const std::vector<T>& value) {
    auto array = nlohmann::json::array();
    for (const auto& item : value) array.push_back(FieldCodec<T>::Write(item));
    return array;
  }
};

}  // namespace engine

// Codecs that need the loader: references, templates, enums and event bindings.
#include "engine/scene/LoaderFieldCodecs.h"
