/*
 * Demangles type names through the C++ ABI and splits them at the last scope separator into a bare
 * name and a namespace.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {

std::string Demangled(const std::type_info& type) {
  int status = 0;
  // The demangler allocates with malloc, so free must release the buffer.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? demangled.get() : type.name();
}

// Where the scope of a name ends, template arguments left out of the search.
size_t LastScope(const std::string& name) { return name.rfind("::", name.find('<')); }

}  // namespace

// The search stops at the first '<', so "engine::Box<engine::Item>" becomes "Box<engine::Item>".
std::string ShortTypeName(const std::type_info& type) {
  std::string name = Demangled(type);
  size_t lastScope = LastScope(name);
  if (lastScope != std::string::npos) name.erase(0, lastScope + 2);
  return name;
}

std::string TypeNamespace(const std::type_info& type) {
  std::string name = Demangled(type);
  size_t lastScope = LastScope(name);
  return lastScope == std::string::npos ? "" : name.substr(0, lastScope);
}

}  // namespace engine
