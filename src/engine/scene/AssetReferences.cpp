/*
 * Walks a parsed scene or prefab and lists the assets its components name. The component registry
 * decides which fields count, so types must be registered before the walk. FindAssetReferences
 * starts a Walker at the top objects; Object descends through children, Component picks the
 * fields, and CollectNames takes the names out of their values. The JSON path grows along the way,
 * and results gather in one vector in file order.
 */
#include "engine/scene/AssetReferences.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/scene/SceneFile.h"

namespace engine {

namespace {

constexpr std::string_view kClipList = "list<animation clip>";
constexpr std::string_view kClip = "animation clip";

// Names in a field's value: a text, an object's "name" (an audio clip), or a list of either.
void CollectNames(const JsonValue& value, const std::string& path, std::vector<std::pair<std::string, std::string>>& out) {
  if (value.isString()) {
    if (!value.string().empty()) out.emplace_back(std::string(value.string()), path);
  } else if (value.isArray()) {
    // Counts skipped items too, so paths stay true to the file: in ["a", "", "b"] the last name
    // gets "/2".
    size_t index = 0;
    for (const JsonValue& item : value.items()) CollectNames(item, path + "/" + std::to_string(index++), out);
  } else if (std::optional<JsonValue> name = value.Find("name")) {
    if (name->isString() && !name->string().empty()) out.emplace_back(std::string(name->string()), path + "/name");
  }
}

// A kind registered on the field wins; the type name is only consulted for audio clips.
AssetKind KindOf(const FieldInfo& field) {
  if (field.names != AssetKind::None) return field.names;
  if (field.typeName == "audio clip" || field.typeName == "list<audio clip>") return AssetKind::Sound;
  return AssetKind::None;
}

// Holds a reference to the caller's vector, which must outlive it.
class Walker {
 public:
  explicit Walker(std::vector<AssetReference>& out) : out_(out) {}

  void Object(const JsonValue& object, const std::string& path) {
    size_t index = 0;
    if (std::optional<JsonValue> components = object.Find("components"))
      for (const JsonValue& entry : components->items())
        Component(entry, entry.Find("type"), path + "/components/" + std::to_string(index++), true);
    // Each list numbers its entries from 0, so the index starts again.
    index = 0;
    if (std::optional<JsonValue> overrides = object.Find("overrides"))
      for (const JsonValue& entry : overrides->items())
        Component(entry, entry.Find("component"), path + "/overrides/" + std::to_string(index++), false);
    index = 0;
    if (std::optional<JsonValue> children = object.Find("children"))
      for (const JsonValue& child : children->items()) Object(child, path + "/children/" + std::to_string(index++));
  }

 private:
  // whole: the component's own fields are all here (not an override of a prefab's).
  void Component(const JsonValue& entry, const std::optional<JsonValue>& typeName, const std::string& path, bool whole) {
    std::optional<JsonValue> fields = entry.Find("fields");
    if (!typeName || !typeName->isString() || !fields || !fields->isObject()) return;
    const ComponentType* type = ComponentRegistry::Global().Find(typeName->string());
    if (type == nullptr) return;
    // A first pass gathers the clips this component defines, because a field naming a clip may
    // stand before the list in the file. Only the names are compared later, so the path is left
    // empty.
    std::vector<std::pair<std::string, std::string>> defined;
    for (const JsonMember& member : fields->members()) {
      const FieldInfo* field = type->FindField(member.key);
      if (field != nullptr && (field->typeName == kClipList || field->typeName == kClip)) CollectNames(member.value, "", defined);
    }
    for (const JsonMember& member : fields->members()) {
      const FieldInfo* field = type->FindField(member.key);
      AssetKind kind = field != nullptr ? KindOf(*field) : AssetKind::None;
      if (kind == AssetKind::None) continue;
      std::vector<std::pair<std::string, std::string>> names;
      // PointerToken brings its own leading slash, giving paths such as
      // "/objects/0/components/1/fields/sprite".
      CollectNames(member.value, path + "/fields" + PointerToken(member.key), names);
      for (auto& named : names) {
        if (kind == AssetKind::AnimationClip) {
          // Its own clips provide it; an override's clips come with the prefab, checked there.
          bool own = std::any_of(defined.begin(), defined.end(), [&](const auto& clip) { return clip.first == named.first; });
          // With "Run" among its own clips, a component naming "Run" and "Jump" has only "Jump"
          // listed. In an override all clip names are left out, while sprites, meshes and sounds
          // are still listed.
          if (own || !whole) continue;
        }
        out_.push_back({kind, std::move(named.first), std::move(named.second)});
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
    // None leaves the switch for the general word below, which also serves a value outside the
    // enum.
    case AssetKind::None: break;
  }
  return "asset";
}

std::vector<AssetReference> FindAssetReferences(const SceneFile& document) {
  std::vector<AssetReference> references;
  Walker walker(references);
  const JsonValue top = document.tape.root();
  size_t index = 0;
  // Scene objects sit in the "objects" list and a prefab's single object under "root"; whichever
  // is present is walked.
  if (std::optional<JsonValue> objects = top.Find("objects"))
    for (const JsonValue& object : objects->items()) walker.Object(object, "/objects/" + std::to_string(index++));
  if (std::optional<JsonValue> root = top.Find("root")) walker.Object(*root, "/root");
  return references;
}

}  // namespace engine
