// The registered component types as JSON, for scene authors and tools
// (strikepoint --list-components):
//   {"components": [{"name": "Door", "fields": [{"name": "openAngle", "type": "float",
//                    "default": 90.0}], "methods": ["Open"]}]}
#pragma once

#include <string>

namespace engine {

/// Every registered type, by name, with its fields (base type's first), their defaults
/// as a fresh component holds them (null for a type that cannot be created), and the
/// names of its methods, as JSON text indented by two. Keys keep the order above, for
/// people reading it.
std::string ListComponents();

}  // namespace engine
