#include "game/content/ComponentCoverage.h"

#include <set>
#include <string_view>

#include "engine/core/ComponentType.h"
#include "engine/scene/AssetCheck.h"

namespace game {

namespace {

// The namespaces of the layers; types of tests and tools live in namespaces below these.
const std::set<std::string, std::less<>> kLayers = {"engine", "kit", "minimap", "adnet", "game"};

// Engine helpers that no content needs to carry. Every entry says why; a game, kit or
// mini-map component never belongs here: if a player cannot meet it, place it.
const std::set<std::string, std::less<>> kNotPlacedOnPurpose = {
    "Transform",            // every object has one without listing it
    "ToggleGroup",          // a widget for exclusive toggles; the game's toggles stand alone
    "VerticalLayoutGroup",  // the game's lists run across, laid out by HorizontalLayoutGroup
};

}  // namespace

std::vector<std::string> UncarriedComponents(const engine::AssetFolder& folder) {
  std::set<std::string> carried = engine::CarriedComponentTypes(folder);
  std::vector<std::string> uncarried;
  for (const engine::ComponentType* type : engine::ComponentRegistry::Global().All()) {
    if (!type->registered() || !type->creatable() || !kLayers.contains(type->nameSpace())) continue;
    if (carried.contains(type->name()) || kNotPlacedOnPurpose.contains(type->name())) continue;
    uncarried.push_back(type->name());
  }
  return uncarried;
}

}  // namespace game
