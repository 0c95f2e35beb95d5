/*
 * Builds a JSON text describing the registered component types, making a fresh instance of each
 * type that can be created and asking its fields for the values they hold.
 */
#include "engine/scene/ComponentListing.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"

namespace engine {

std::string ListComponents() {
  using ordered = nlohmann::ordered_json;
  auto components = ordered::array();
  for (const ComponentType* type : ComponentRegistry::Global().All()) {
    std::unique_ptr<Component> instance = type->Create();
    auto fields = ordered::array();
    for (const FieldInfo* field : type->AllFields()) {
      ordered value;  // null unless a fresh component says otherwise
      if (instance) {
        try {
          // The written value goes through text to become the ordered kind used here. A string
          // that is not valid UTF-8 makes dump throw, which leaves the default null.
          value = ordered::parse(field->write(*instance).dump());
        } catch (const std::exception&) {
          // An accessor that needs a live object: no default to show.
        }
      }
      fields.push_back({{"name", field->name}, {"type", field->typeName}, {"default", std::move(value)}});
    }
    std::vector<std::string> methods;
    // A name that occurs twice, as with overloads, is listed once, at its first place.
    for (const MethodInfo* method : type->AllMethods())
      if (std::find(methods.begin(), methods.end(), method->name) == methods.end()) methods.push_back(method->name);
    components.push_back({{"name", type->name()}, {"fields", std::move(fields)}, {"methods", methods}});
  }
  return ordered{{"components", std::move(components)}}.dump(2);
}

}  // namespace engine
