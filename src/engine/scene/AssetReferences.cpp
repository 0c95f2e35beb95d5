#include "engine/scene/AssetReferences.h"

#include <algorithm>
#include <string_view>

#include "engine/scene/JsonDocument.h"

namespace engine {

namespace {

using nlohmann::json;

constexpr std::string_view kClipList = "list<animation clip>";
constexpr std::string_view kClip = "animation clip";

const json* Member(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// Names in a field's value: a text, an object's "name" (an audio clip), or a list of either.
void CollectNames(const json& value, const std::string& path, std::vector<std::pair<std::string, std::string>>& out) {
  if (value.is_string()) {
    if (!value.get_ref<const std::string&>().empty()) out.emplace_back(value.get<std::string>(), path);
  } else if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) CollectNames(value[i], path + "/" + std::to_string(i), out);
  } else if (const json* name = Member(value, "name")) {
    if (name->is_string() && !name->get_ref<const std::string&>().empty()) out.emplace_back(name->get<std::string>(), path + "/name");
  }
}

AssetKind KindOf(const FieldInfo& field) {
  if (field.names != AssetKind::None) return field.names;
  if (field.typeName == "audio clip" || field.typeName == "list<audio clip>") return AssetKind::Sound;
  return AssetKind::None;
}

class Walker {
 public:
  explicit Walker(std::vector<AssetReference>& out) : out_(out) {}

  void Object(const json& object, const std::string& path) {
    if (const json* components = Member(object, "components"); components && components->is_array())
      for (size_t i = 0; i < components->size(); ++i)
        Component((*components)[i], Member((*components)[i], "type"), path + "/components/" + std::to_string(i), true);
    if (const json* overrides = Member(object, "overrides"); overrides && overrides->is_array())
      for (size_t i = 0; i < overrides->size(); ++i)
        Component((*overrides)[i], Member((*overrides)[i], "component"), path + "/overrides/" + std::to_string(i), false);
    if (const json* children = Member(object, "children"); children && children->is_array())
      for (size_t i = 0; i < children->size(); ++i) Object((*children)[i], path + "/children/" + std::to_string(i));
  }

 private:
  // whole: the component's own fields are all here (not an override of a prefab's).
  void Component(const json& entry, const json* typeName, const std::string& path, bool whole) {
    const json* fields = Member(entry, "fields");
    if (typeName == nullptr || !typeName->is_string() || fields == nullptr || !fields->is_object()) return;
    const ComponentType* type = ComponentRegistry::Global().Find(typeName->get_ref<const std::string&>());
    if (type == nullptr) return;
    std::vector<std::pair<std::string, std::string>> defined;
    for (const auto& [key, value] : fields->items()) {
      const FieldInfo* field = type->FindField(key);
      if (field != nullptr && (field->typeName == kClipList || field->typeName == kClip)) CollectNames(value, "", defined);
    }
    for (const auto& [key, value] : fields->items()) {
      const FieldInfo* field = type->FindField(key);
      AssetKind kind = field != nullptr ? KindOf(*field) : AssetKind::None;
      if (kind == AssetKind::None) continue;
      std::vector<std::pair<std::string, std::string>> names;
      CollectNames(value, path + "/fields" + PointerToken(key), names);
      for (auto& [name, where] : names) {
        if (kind == AssetKind::AnimationClip) {
          // Its own clips provide it; an override's clips come with the prefab, checked there.
          bool own = std::any_of(defined.begin(), defined.end(), [&](const auto& clip) { return clip.first == name; });
          if (own || !whole) continue;
        }
        out_.push_back({kind, std::move(name), std::move(where)});
      }
    }
  }

  std::vector<AssetReference>& out_;
};

}  // namespace

const char* AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Sprite: return "sprite";
    case AssetKind::Mesh: return "mesh";
    case AssetKind::Sound: return "sound";
    case AssetKind::AnimationClip: return "animation clip";
    case AssetKind::None: break;
  }
  return "asset";
}

std::vector<AssetReference> FindAssetReferences(const JsonDocument& document) {
  std::vector<AssetReference> references;
  Walker walker(references);
  if (const json* objects = Member(document.root, "objects"); objects && objects->is_array())
    for (size_t i = 0; i < objects->size(); ++i) walker.Object((*objects)[i], "/objects/" + std::to_string(i));
  if (const json* root = Member(document.root, "root")) walker.Object(*root, "/root");
  return references;
}

}  // namespace engine
