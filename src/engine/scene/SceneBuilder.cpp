#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/AssetFolder.h"
#include "engine/scene/JsonPrefab.h"
#include "engine/scene/SceneLoadError.h"

namespace engine {

namespace {

using json = nlohmann::json;
using Keys = std::span<const std::string_view>;

constexpr std::string_view kObjectKeys[] = {"id", "name", "tag", "layer", "active", "transform", "components", "children"};
constexpr std::string_view kInstanceKeys[] = {"id",     "prefab",    "name",      "tag",        "layer",
                                              "active", "transform", "overrides", "components", "children"};
constexpr std::string_view kComponentKeys[] = {"type", "enabled", "fields"};
constexpr std::string_view kOverrideKeys[] = {"id", "path", "component", "enabled", "fields"};
constexpr std::string_view kTransformKeys[] = {"position", "rotation", "scale"};

std::string KeyList(Keys keys) {
  std::string out;
  for (std::string_view key : keys) {
    if (!out.empty()) out += ", ";
    out += key;
  }
  return out;
}

bool Contains(Keys keys, std::string_view key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

const json* Find(const json& object, const char* key) {
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// The list codec also names the index in its text, for callers without a pointer; here
// the pointer already says it.
std::string WithoutIndexPrefixes(std::string expected) {
  while (expected.starts_with("at index ")) {
    size_t colon = expected.find(": ");
    if (colon == std::string::npos) break;
    expected.erase(0, colon + 2);
  }
  return expected;
}

std::string FieldNames(const ComponentType& type) {
  std::string out;
  for (const FieldInfo* field : type.AllFields()) {
    if (!out.empty()) out += ", ";
    out += field->name;
  }
  return out.empty() ? "it has none" : out;
}

std::string LayerNames() {
  std::string out;
  for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
    const std::string& name = LayerMask::LayerToName(layer);
    if (name.empty()) continue;
    if (!out.empty()) out += ", ";
    out += "\"" + name + "\"";
  }
  return out;
}

std::string Describe(const GameObject& object, const std::string& idKey) {
  return "object " + idKey + " (\"" + object.name() + "\")";
}

// "; used at scenes/Level1.json: /objects/2/prefab": where a faulty template was named.
SceneLoadError UsedAt(const SceneLoadError& inner, const std::string& file, const std::string& pointer) {
  return SceneLoadError(inner.file(), inner.pointer(), inner.message() + "; used at " + file + ": " + pointer);
}

}  // namespace

SceneBuilder::SceneBuilder(Runtime& runtime, std::shared_ptr<const JsonDocument> document, Kind kind,
                           PrefabSource& prefabs)
    : runtime_(runtime), document_(std::move(document)), prefabs_(prefabs) {
  const json& root = document_->root;
  const char* top = kind == Kind::Scene ? "objects" : "root";
  const char* shape = kind == Kind::Scene ? "expected a scene: {\"objects\": [...]}" : "expected a prefab: {\"root\": {...}}";
  if (!root.is_object()) Fail("", shape);
  const json* entries = Find(root, top);
  if (entries == nullptr) Fail("", shape);
  for (const auto& [key, unused] : root.items())
    if (key != top) Fail(PointerToken(key), std::string("expected only the key \"") + top + "\"");
  if (kind == Kind::Scene) {
    if (!entries->is_array()) Fail("/objects", "expected a list of objects");
    for (size_t i = 0; i < entries->size(); ++i) objects_.push_back({&(*entries)[i], kNoParent, i, nullptr});
  } else {
    objects_.push_back({entries, kNoParent, kNoParent, nullptr});
  }
  CountObjects();
  objects_.reserve(objectCount_);
  ids_.reserve(objectCount_);
}

SceneBuilder::~SceneBuilder() {
  for (const Ref<GameObject>& root : roots_)
    if (GameObject* object = root.get()) runtime_.DiscardDetached(*object);
}

void SceneBuilder::CountObjects() {
  std::vector<const json*> stack;
  for (const PendingObject& pending : objects_) stack.push_back(pending.entry);
  while (!stack.empty()) {
    const json* entry = stack.back();
    stack.pop_back();
    ++objectCount_;
    if (!entry->is_object()) continue;
    const json* children = Find(*entry, "children");
    if (children == nullptr || !children->is_array()) continue;
    for (const json& child : *children) stack.push_back(&child);
  }
}

std::string SceneBuilder::PointerOf(size_t objectEntry) const {
  const PendingObject& pending = objects_[objectEntry];
  if (pending.parentEntry == kNoParent)
    return pending.index == kNoParent ? "/root" : "/objects/" + std::to_string(pending.index);
  return PointerOf(pending.parentEntry) + "/children/" + std::to_string(pending.index);
}

std::string SceneBuilder::PointerOf(const PendingFields& fields) const {
  return PointerOf(fields.objectEntry) + "/" + fields.list + "/" + std::to_string(fields.index) + "/fields";
}

void SceneBuilder::Fail(const std::string& pointer, const std::string& message) const {
  throw SceneLoadError(document_->file, pointer, message);
}

std::string SceneBuilder::IdKey(const json& id) {
  if (id.is_number_unsigned()) return std::to_string(id.get<std::uint64_t>());
  if (id.is_number_integer()) return std::to_string(id.get<std::int64_t>());
  // Quoted, so "12" and 12 stay apart; messages show the key as the file wrote it.
  if (id.is_string() && !id.get_ref<const std::string&>().empty()) return '"' + id.get<std::string>() + '"';
  return {};
}

// --- Objects ---------------------------------------------------------------------------------

bool SceneBuilder::BuildObjects(size_t budget) {
  for (size_t done = 0; done < budget && nextObject_ < objects_.size(); ++done) {
    current_ = nextObject_++;
    PendingObject pending = objects_[current_];  // a copy: building appends children
    BuildObject(pending);
    ++objectsBuilt_;
  }
  return nextObject_ == objects_.size();
}

// The values of one object entry, gathered in one pass over its keys.
struct SceneBuilder::ObjectEntry {
  const json* id = nullptr;
  const json* name = nullptr;
  const json* tag = nullptr;
  const json* layer = nullptr;
  const json* active = nullptr;
  const json* transform = nullptr;
  const json* components = nullptr;
  const json* children = nullptr;
  const json* prefab = nullptr;
  const json* overrides = nullptr;
};

void SceneBuilder::BuildObject(const PendingObject& pending) {
  const json& value = *pending.entry;
  const std::string at = PointerOf(current_);
  if (!value.is_object()) Fail(at, "expected an object {\"id\": ..., \"name\": ..., ...}; found " + DescribeJsonValue(value));
  ObjectEntry entry;
  const json* unknown = nullptr;
  for (auto it = value.begin(); it != value.end(); ++it) {
    const std::string& key = it.key();
    const json* field = &*it;
    if (key == "id") entry.id = field;
    else if (key == "name") entry.name = field;
    else if (key == "tag") entry.tag = field;
    else if (key == "layer") entry.layer = field;
    else if (key == "active") entry.active = field;
    else if (key == "transform") entry.transform = field;
    else if (key == "components") entry.components = field;
    else if (key == "children") entry.children = field;
    else if (key == "prefab") entry.prefab = field;
    else if (key == "overrides") entry.overrides = field;
    else if (unknown == nullptr) unknown = field;
  }
  if (unknown || (entry.overrides && !entry.prefab)) {
    Keys allowed = entry.prefab ? Keys(kInstanceKeys) : Keys(kObjectKeys);
    for (auto it = value.begin(); it != value.end(); ++it)
      if (!Contains(allowed, it.key()))
        Fail(at + PointerToken(it.key()), std::string("expected only the keys ") + KeyList(allowed) +
                                              (entry.prefab ? " in a prefab instance" : ""));
  }

  if (entry.id == nullptr) Fail(at, "expected an \"id\", unique in the file");
  std::string key = IdKey(*entry.id);
  if (key.empty()) Fail(at + "/id", "expected an id: an integer or a non-empty string; found " + DescribeJsonValue(*entry.id));
  if (ids_.contains(key)) {
    size_t first = 0;
    while (first < current_ && !(objects_[first].entry->is_object() && IdKey(objects_[first].entry->value("id", json())) == key)) ++first;
    Fail(at + "/id", "expected an id unique in the file; " + key + " is also the id of " + PointerOf(first));
  }
  if (entry.name && !entry.name->is_string()) Fail(at + "/name", "expected a string; found " + DescribeJsonValue(*entry.name));

  GameObject* object = nullptr;
  if (entry.prefab) {
    if (!entry.prefab->is_string()) Fail(at + "/prefab", "expected a prefab name; found " + DescribeJsonValue(*entry.prefab));
    object = &BuildInstance(pending, entry, at);
  } else {
    if (entry.name == nullptr) Fail(at, "expected a \"name\"");
    object = &runtime_.CreateDetachedObject(entry.name->get<std::string>());
    Attach(*object, pending.parent);
    ApplyCommon(*object, entry, at);
  }
  if (entry.components) AddComponents(*object, *entry.components, at + "/components");
  ids_.emplace(std::move(key), object);
  if (entry.children) QueueChildren(*object, *entry.children, at);
}

GameObject& SceneBuilder::BuildInstance(const PendingObject& pending, const ObjectEntry& entry, const std::string& at) {
  const std::string& prefabName = entry.prefab->get_ref<const std::string&>();
  std::shared_ptr<const JsonPrefab> prefab;
  try {
    prefab = GetPrefab(prefabName);
  } catch (const PrefabNameError& error) {
    Fail(at + "/prefab", "expected " + error.expected);
  } catch (const SceneLoadError& error) {
    throw UsedAt(error, document_->file, at + "/prefab");
  }
  std::unordered_map<std::string, GameObject*> instanceIds;
  GameObject* root = nullptr;
  try {
    root = &prefab->BuildChecked(runtime_, &instanceIds);
  } catch (const SceneLoadError& error) {
    throw UsedAt(error, document_->file, at + "/prefab");
  }
  Attach(*root, pending.parent);
  if (entry.name) root->SetName(entry.name->get<std::string>());
  ApplyCommon(*root, entry, at);
  if (entry.overrides) QueueOverrides(*root, prefabName, instanceIds, *entry.overrides, at + "/overrides");
  return *root;
}

void SceneBuilder::Attach(GameObject& object, GameObject* parent) {
  if (parent == nullptr) {
    roots_.emplace_back(object);
  } else {
    // Local values are kept; they are set after this, relative to the parent.
    object.transform().SetParent(&parent->transform(), false);
  }
}

void SceneBuilder::ApplyCommon(GameObject& object, const ObjectEntry& entry, const std::string& at) {
  if (const json* tag = entry.tag) {
    if (!tag->is_string() || tag->get_ref<const std::string&>().empty())
      Fail(at + "/tag", "expected a tag name; found " + DescribeJsonValue(*tag));
    object.SetTag(tag->get<std::string>());
  }
  if (const json* layer = entry.layer) {
    int number = -1;
    if (layer->is_number_integer()) {
      long long value = layer->get<long long>();
      if (value >= 0 && value < LayerMask::kLayerCount) number = static_cast<int>(value);
    } else if (layer->is_string()) {
      number = LayerMask::NameToLayer(layer->get_ref<const std::string&>());
    }
    if (number < 0)
      Fail(at + "/layer", "expected a layer number from 0 to 31 or a layer name (" + LayerNames() + "); found " +
                              DescribeJsonValue(*layer));
    object.SetLayer(number);
  }
  if (const json* active = entry.active) {
    if (!active->is_boolean()) Fail(at + "/active", "expected true or false; found " + DescribeJsonValue(*active));
    object.SetActive(active->get<bool>());
  }
  if (entry.transform) ApplyTransform(object, *entry.transform, at + "/transform");
}

void SceneBuilder::ApplyTransform(GameObject& object, const json& transform, const std::string& at) {
  if (!transform.is_object()) Fail(at, "expected {\"position\": [x, y, z], \"rotation\": [x, y, z], \"scale\": [x, y, z]}");
  for (const auto& [key, value] : transform.items()) {
    if (!Contains(kTransformKeys, key)) Fail(at + PointerToken(key), "expected only the keys " + KeyList(kTransformKeys));
    glm::vec3 vector;
    try {
      FieldCodec<glm::vec3>::Read(value, vector, *this);
    } catch (const FieldError& error) {
      const json& part = error.where.empty() ? value : value.at(json::json_pointer(error.where));
      Fail(at + PointerToken(key) + error.where, "expected " + error.expected + "; found " + DescribeJsonValue(part));
    }
    Transform& target = object.transform();
    if (key == "position") {
      target.SetLocalPosition(vector);
    } else if (key == "rotation") {
      target.SetLocalEulerAngles(vector);
    } else {
      target.SetLocalScale(vector);
    }
  }
}

void SceneBuilder::AddComponents(GameObject& object, const json& components, const std::string& at) {
  if (!components.is_array()) Fail(at, "expected a list of components; found " + DescribeJsonValue(components));
  for (size_t i = 0; i < components.size(); ++i) {
    const json& entry = components[i];
    const std::string here = at + "/" + std::to_string(i);
    if (!entry.is_object()) Fail(here, "expected a component {\"type\": ..., \"fields\": {...}}; found " + DescribeJsonValue(entry));
    for (const auto& [key, unused] : entry.items())
      if (!Contains(kComponentKeys, key)) Fail(here + PointerToken(key), "expected only the keys " + KeyList(kComponentKeys));
    const json* typeName = Find(entry, "type");
    if (typeName == nullptr) Fail(here, "expected a \"type\"");
    if (!typeName->is_string()) Fail(here + "/type", "expected a component type name; found " + DescribeJsonValue(*typeName));
    const std::string& name = typeName->get_ref<const std::string&>();
    if (name == "Transform")
      Fail(here + "/type", "expected a component type other than Transform; an object's pose is its \"transform\" entry");
    const ComponentType* type = ComponentRegistry::Global().Find(name);
    if (type == nullptr) Fail(here + "/type", "expected a registered component type; \"" + name + "\" is unknown");
    if (!type->creatable()) Fail(here + "/type", "expected a component type that can be created; " + name + " is abstract");
    if (type->singlePerObject() && object.GetComponent(*type) != nullptr)
      Fail(here + "/type", "expected at most one " + name + " on an object");
    Component* component = object.AddComponent(*type);
    if (component == nullptr) Fail(here + "/type", "expected a component type that can be added; " + name + " could not be");
    QueueFields(*component, entry, "components", i, here);
  }
}

void SceneBuilder::QueueFields(Component& component, const json& entry, const char* list, size_t index,
                               const std::string& at) {
  if (const json* enabled = Find(entry, "enabled")) {
    if (!enabled->is_boolean()) Fail(at + "/enabled", "expected true or false; found " + DescribeJsonValue(*enabled));
    component.SetEnabled(enabled->get<bool>());
  }
  if (const json* fields = Find(entry, "fields")) {
    if (!fields->is_object()) Fail(at + "/fields", "expected an object of field values; found " + DescribeJsonValue(*fields));
    if (!fields->empty()) fields_.push_back({&component, fields, current_, list, index});
  }
}

void SceneBuilder::QueueOverrides(GameObject& root, const std::string& prefabName,
                                  const std::unordered_map<std::string, GameObject*>& instanceIds,
                                  const json& overrides, const std::string& at) {
  if (!overrides.is_array()) Fail(at, "expected a list of overrides; found " + DescribeJsonValue(overrides));
  for (size_t i = 0; i < overrides.size(); ++i) {
    const json& entry = overrides[i];
    std::string here = at + "/" + std::to_string(i);
    if (!entry.is_object())
      Fail(here, "expected an override {\"id\" or \"path\", \"component\": ..., \"fields\": {...}}; found " + DescribeJsonValue(entry));
    for (const auto& [key, unused] : entry.items())
      if (!Contains(kOverrideKeys, key)) Fail(here + PointerToken(key), "expected only the keys " + KeyList(kOverrideKeys));
    const json* id = Find(entry, "id");
    const json* path = Find(entry, "path");
    if (id && path) Fail(here, "expected either \"id\" or \"path\", not both");
    GameObject* target = &root;
    if (id) {
      auto found = instanceIds.find(IdKey(*id));
      if (found == instanceIds.end())
        Fail(here + "/id", "expected the id of an object in the prefab " + prefabName + "; found " + DescribeJsonValue(*id));
      target = found->second;
    } else if (path) {
      Transform* child = path->is_string() ? root.transform().Find(path->get_ref<const std::string&>()) : nullptr;
      if (child == nullptr) Fail(here + "/path", "expected the path of an object below the instance; found " + DescribeJsonValue(*path));
      target = &child->gameObject();
    }
    const json* typeName = Find(entry, "component");
    if (typeName == nullptr) Fail(here, "expected a \"component\"");
    const ComponentType* type = typeName->is_string() ? ComponentRegistry::Global().Find(typeName->get_ref<const std::string&>()) : nullptr;
    if (type == nullptr) Fail(here + "/component", "expected a registered component type; found " + DescribeJsonValue(*typeName));
    Component* component = target->GetComponent(*type);
    if (component == nullptr)
      Fail(here + "/component", "expected a component that \"" + target->name() + "\" carries; it has no " + type->name());
    QueueFields(*component, entry, "overrides", i, here);
  }
}

void SceneBuilder::QueueChildren(GameObject& object, const json& children, const std::string& at) {
  if (!children.is_array()) Fail(at + "/children", "expected a list of objects; found " + DescribeJsonValue(children));
  for (size_t i = 0; i < children.size(); ++i) objects_.push_back({&children[i], current_, i, &object});
}

std::shared_ptr<const JsonPrefab> SceneBuilder::GetPrefab(const std::string& name) {
  if (!IsValidAssetName(name))
    throw PrefabNameError{"a prefab name of letters, digits, spaces, _, - and ., with / between folders; found " +
                          DescribeJsonValue(name)};
  auto used = prefabsUsed_.find(name);
  if (used != prefabsUsed_.end()) return used->second;
  std::shared_ptr<const JsonPrefab> prefab = prefabs_.Get(name);
  prefabsUsed_[name] = prefab;
  return prefab;
}

std::vector<GameObject*> SceneBuilder::TakeRoots() {
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  for (const Ref<GameObject>& root : roots_)
    if (GameObject* object = root.get()) roots.push_back(object);
  roots_.clear();
  return roots;
}

void SceneBuilder::BuildAll() {
  while (!BuildObjects(objects_.size())) {
  }
  ReadFields(fields_.size());
}

// --- Fields ----------------------------------------------------------------------------------

bool SceneBuilder::ReadFields(size_t budget) {
  for (size_t done = 0; done < budget && nextFields_ < fields_.size(); ++done) ReadFieldBlock(fields_[nextFields_++]);
  return nextFields_ == fields_.size();
}

void SceneBuilder::ReadFieldBlock(const PendingFields& pending) {
  const ComponentType& type = pending.component->type();
  for (auto it = pending.fields->begin(); it != pending.fields->end(); ++it) {
    const std::string& key = it.key();
    const json& value = *it;
    auto at = [&] { return PointerOf(pending) + PointerToken(key); };
    const FieldInfo* field = type.FindField(key);
    if (field == nullptr)
      Fail(at(), "expected a field of " + type.name() + " (" + FieldNames(type) + "); \"" + key + "\" is not one");
    try {
      field->read(*pending.component, value, *this);
    } catch (const FieldError& error) {
      const json* part = &value;
      try {
        if (!error.where.empty()) part = &value.at(json::json_pointer(error.where));
      } catch (const json::exception&) {
        // An odd pointer from a custom codec: describe the whole value instead.
      }
      Fail(at() + error.where, "expected " + WithoutIndexPrefixes(error.expected) + "; found " + DescribeJsonValue(*part));
    } catch (const PrefabNameError& error) {
      Fail(at(), "expected " + error.expected);
    } catch (const SceneLoadError& error) {
      throw UsedAt(error, document_->file, at());
    } catch (const std::exception& error) {
      // A setter that refused the value, or a codec reading past what it checked.
      Fail(at(), "expected a value that " + type.name() + "." + key + " accepts; " + error.what());
    }
  }
}

GameObject* SceneBuilder::ResolveTarget(const json& value, bool allowComponent) {
  if (!value.is_object()) throw FieldError{allowComponent ? "a reference {\"ref\": id} or {\"ref\": id, \"component\": \"Type\"}, or null"
                                                          : "an object reference {\"ref\": id}, or null"};
  for (const auto& [key, unused] : value.items()) {
    if (key != "ref" && key != "path" && !(allowComponent && key == "component"))
      throw FieldError{allowComponent ? "only the keys ref, path and component" : "only the keys ref and path",
                       PointerToken(key)};
  }
  const json* ref = Find(value, "ref");
  if (ref == nullptr) throw FieldError{"a reference with \"ref\": the id of an object in this file"};
  std::string key = IdKey(*ref);
  auto found = key.empty() ? ids_.end() : ids_.find(key);
  if (found == ids_.end()) throw FieldError{"the id of an object in this file", "/ref"};
  GameObject* object = found->second;
  if (const json* path = Find(value, "path")) {
    Transform* child = path->is_string() ? object->transform().Find(path->get_ref<const std::string&>()) : nullptr;
    if (child == nullptr) throw FieldError{"the path of an object below " + Describe(*object, key), "/path"};
    object = &child->gameObject();
  }
  return object;
}

GameObject* SceneBuilder::ResolveObject(const json& value) {
  if (value.is_null()) return nullptr;
  return ResolveTarget(value, false);
}

void* SceneBuilder::ResolveComponent(const json& value, const ComponentQuery& query) {
  if (value.is_null()) return nullptr;
  GameObject* object = ResolveTarget(value, true);
  const std::string& wanted = ShortTypeName(query.type);
  if (const json* typeName = Find(value, "component")) {
    const ComponentType* type = typeName->is_string() ? ComponentRegistry::Global().Find(typeName->get_ref<const std::string&>()) : nullptr;
    if (type == nullptr) throw FieldError{"the name of a registered component type", "/component"};
    Component* component = object->GetComponent(*type);
    if (component == nullptr) throw FieldError{"a component that \"" + object->name() + "\" carries", "/component"};
    void* cast = query.cast(*component);
    if (cast == nullptr) throw FieldError{"a component type that is a " + wanted, "/component"};
    return cast;
  }
  for (size_t i = 0; i < object->componentCount(); ++i)
    if (void* cast = query.cast(object->componentAt(i))) return cast;
  throw FieldError{"an object that carries a " + wanted + "; \"" + object->name() + "\" has none", "/ref"};
}

std::shared_ptr<const Prefab> SceneBuilder::ResolvePrefab(const json& value) {
  if (value.is_null()) return nullptr;
  const json* name = value.is_object() ? Find(value, "prefab") : nullptr;
  if (name == nullptr || value.size() != 1) throw FieldError{"a template reference {\"prefab\": \"Name\"}, or null"};
  if (!name->is_string()) throw FieldError{"a prefab name", "/prefab"};
  try {
    return GetPrefab(name->get<std::string>());
  } catch (const PrefabNameError& error) {
    throw FieldError{error.expected, "/prefab"};
  }
}

}  // namespace engine
