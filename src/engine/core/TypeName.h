// Readable C++ type names for messages.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

/// The demangled name of a type, without its namespace ("engine::Transform" -> "Transform").
std::string ShortTypeName(const std::type_info& type);

/// The namespace a type is declared in ("engine::Transform" -> "engine"); "" for the global one.
std::string TypeNamespace(const std::type_info& type);

template <class T>
const std::string& ShortTypeName() {
  static const std::string name = ShortTypeName(typeid(T));
  return name;
}

}  // namespace engine
