/*
 * Builds the detached objects of a scene or prefab file in two phases. BuildObjects works through
 * a queue of object entries, creating objects and components, recording ids and putting field
 * values aside; ReadFields then sets those values, calling back into the Resolve methods for
 * references. The second phase needs the first to be finished, because a reference may name an
 * object that stands later in the file. Both take a budget, so a caller can spread the work over
 * several calls. Faults throw SceneLoadError, and roots that nobody has taken are discarded with
 * the builder.
 */
#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/AssetFolder.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/JsonPrefab.h"
#include "engine/scene/SceneLoadError.h"

namespace engine {

namespace {

using Keys = std::span<const std::string_view>;

// These lists decide which keys are refused and are also printed in the messages, so a new key
// must be added here as well as where it is read.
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

// The list codec also names the index in its text, for callers without a pointer; here
// the pointer already says it.
std::string WithoutIndexPrefixes(std::string expected) {
  // Prefixes of nested lists are peeled off one by one: "at index 2: at index 0: a number" loses
  // 12 characters twice and becomes "a number".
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
  // The result is shown in parentheses after the type's name, so a type without fields reads "(it
  // has none)".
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
  // The inner file and pointer stay in front, since the fault is there. With nested templates each
  // level adds its own "used at", from the innermost outwards.
  return SceneLoadError(inner.file(), inner.pointer(), inner.message() + "; used at " + file + ": " + pointer);
}

}  // namespace

SceneBuilder::SceneBuilder(Runtime& runtime, std::shared_ptr<const SceneFile> document, Kind kind,
                           PrefabSource& prefabs)
    : runtime_(runtime), document_(std::move(document)), prefabs_(prefabs) {
  const JsonValue root = document_->tape.root();
  const char* top = kind == Kind::Scene ? "objects" : "root";
  const char* shape = kind == Kind::Scene ? "expected a scene: {\"objects\": [...]}" : "expected a prefab: {\"root\": {...}}";
  if (!root.isObject()) Fail("", shape);
  std::optional<JsonValue> entries = root.Find(top);
  if (!entries) Fail("", shape);
  // A misspelt or additional top-level key stops the load instead of being ignored.
  for (JsonMember member : root.members())
    if (member.key != top) Fail(PointerToken(member.key), std::string("expected only the key \"") + top + "\"");
  if (kind == Kind::Scene) {
    if (!entries->isArray()) Fail("/objects", "expected a list of objects");
    size_t i = 0;
    // The running index is kept for PointerOf. A prefab's root gets kNoParent as its index as
    // well, which is how PointerOf tells "/root" from "/objects/0".
    for (JsonValue entry : entries->items()) objects_.push_back({entry, kNoParent, i++, nullptr});
  } else {
    objects_.push_back({*entries, kNoParent, kNoParent, nullptr});
  }
  // Counted up front so that objects_ and ids_ can reserve their final size: each entry, nested or
  // not, takes one place in both.
  CountObjects();
  objects_.reserve(objectCount_);
  ids_.reserve(objectCount_);
}

SceneBuilder::~SceneBuilder() {
  // After a throw this discards the half-built objects. TakeRoots empties roots_, so objects
  // already handed over are left alone.
  for (const Ref<GameObject>& root : roots_)
    if (GameObject* object = root.get()) runtime_.DiscardDetached(*object);
}

void SceneBuilder::CountObjects() {
  // An explicit stack replaces recursion. Two top-level objects, the first with three children,
  // give 5. A prefab instance counts as one, because the objects inside its template are built by
  // another builder.
  std::vector<JsonValue> stack;
  for (const PendingObject& pending : objects_) stack.push_back(pending.entry);
  while (!stack.empty()) {
    JsonValue entry = stack.back();
    stack.pop_back();
    ++objectCount_;
    std::optional<JsonValue> children = entry.Find("children");
    if (!children) continue;
    for (JsonValue child : children->items()) stack.push_back(child);
  }
}

std::string SceneBuilder::PointerOf(size_t objectEntry) const {
  const PendingObject& pending = objects_[objectEntry];
  // Walks up through parentEntry, which is a position in objects_; built entries must therefore
  // stay in place. The first child of the second scene object gives "/objects/1/children/0", the
  // third child of a prefab's root "/root/children/2".
  if (pending.parentEntry == kNoParent)
    return pending.index == kNoParent ? "/root" : "/objects/" + std::to_string(pending.index);
  return PointerOf(pending.parentEntry) + "/children/" + std::to_string(pending.index);
}

std::string SceneBuilder::PointerOf(const PendingFields& fields) const {
  // For example "/objects/1/components/0/fields", or the same with "overrides" for values set on a
  // prefab instance.
  return PointerOf(fields.objectEntry) + "/" + fields.list + "/" + std::to_string(fields.index) + "/fields";
}

void SceneBuilder::Fail(const std::string& pointer, const std::string& message) const {
  throw SceneLoadError(document_->file, pointer, message);
}

// An empty result means that the value cannot be an id, such as null, a bool or an empty string.
// Valid keys are not empty, so callers can use that as the failure mark.
std::string SceneBuilder::IdKey(const JsonValue& id) {
  if (id.isUnsigned()) return std::to_string(id.natural());
  if (id.isInteger()) return std::to_string(id.integer());
  // Quoted, so "12" and 12 stay apart; messages show the key as the file wrote it.
  if (id.isString() && !id.string().empty()) return '"' + std::string(id.string()) + '"';
  return {};
}

// --- Objects ---------------------------------------------------------------------------------

bool SceneBuilder::BuildObjects(size_t budget) {
  // Children are appended behind everything already queued, so a parent is built before its
  // children: A with child C, followed by B, is built as A, B, C. The size is read anew each
  // round, so children queued in this call can be built in it too.
  for (size_t done = 0; done < budget && nextObject_ < objects_.size(); ++done) {
    // current_ is the entry that queued children and field blocks record as their origin, for
    // their pointers in messages.
    current_ = nextObject_++;
    PendingObject pending = objects_[current_];  // a copy: building appends children
    BuildObject(pending);
    ++objectsBuilt_;
  }
  return nextObject_ == objects_.size();
}

// The values of one object entry, gathered in one pass over its keys.
struct SceneBuilder::ObjectEntry {
  // Empty when the file leaves the key out. A null in the file is a present value and fails its
  // type check.
  std::optional<JsonValue> id, name, tag, layer, active, transform, components, children, prefab, overrides;
};

void SceneBuilder::BuildObject(const PendingObject& pending) {
  const JsonValue value = pending.entry;
  const std::string at = PointerOf(current_);
  if (!value.isObject()) Fail(at, "expected an object {\"id\": ..., \"name\": ..., ...}; found " + DescribeJsonValue(value));
  ObjectEntry entry;
  bool unknown = false;
  for (auto [key, field] : value.members()) {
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
    else unknown = true;
  }
  // The pass above only notes that something is wrong; the culprit is searched for here.
  // "overrides" without "prefab" fails because kObjectKeys does not list it.
  if (unknown || (entry.overrides && !entry.prefab)) {
    Keys allowed = entry.prefab ? Keys(kInstanceKeys) : Keys(kObjectKeys);
    for (JsonMember member : value.members())
      if (!Contains(allowed, member.key))
        Fail(at + PointerToken(member.key), std::string("expected only the keys ") + KeyList(allowed) +
                                              (entry.prefab ? " in a prefab instance" : ""));
  }

  if (!entry.id) Fail(at, "expected an \"id\", unique in the file");
  std::string key = IdKey(*entry.id);
  if (key.empty()) Fail(at + "/id", "expected an id: an integer or a non-empty string; found " + DescribeJsonValue(*entry.id));
  if (ids_.contains(key)) {
    // The earlier holder of the id is searched for only now, for the message, so ids_ need not
    // remember entry positions. It was built before this one, so the search ends below current_.
    size_t first = 0;
    auto idOf = [](JsonValue object) { return object.Find("id"); };
    while (first < current_ && !(idOf(objects_[first].entry) && IdKey(*idOf(objects_[first].entry)) == key)) ++first;
    Fail(at + "/id", "expected an id unique in the file; " + key + " is also the id of " + PointerOf(first));
  }
  if (entry.name && !entry.name->isString()) Fail(at + "/name", "expected a string; found " + DescribeJsonValue(*entry.name));

  GameObject* object = nullptr;
  if (entry.prefab) {
    if (!entry.prefab->isString()) Fail(at + "/prefab", "expected a prefab name; found " + DescribeJsonValue(*entry.prefab));
    object = &BuildInstance(pending, entry, at);
  } else {
    if (!entry.name) Fail(at, "expected a \"name\"");
    object = &runtime_.CreateDetachedObject(std::string(entry.name->string()));
    // Attached before the checks that may throw, so that the object already hangs below an entry
    // of roots_ and the destructor can reach it.
    Attach(*object, pending.parent);
    ApplyCommon(*object, entry, at);
  }
  // On an instance these are added to the components the template brought along.
  if (entry.components) AddComponents(*object, *entry.components, at + "/components");
  // Only the instance's root is recorded for a prefab entry. Objects inside it are reached by
  // "ref" to the root plus "path", so ids within a template cannot clash with those of this file.
  ids_.emplace(std::move(key), object);
  if (entry.children) QueueChildren(*object, *entry.children, at);
}

GameObject& SceneBuilder::BuildInstance(const PendingObject& pending, const ObjectEntry& entry, const std::string& at) {
  const std::string prefabName(entry.prefab->string());
  std::shared_ptr<const JsonPrefab> prefab;
  try {
    prefab = GetPrefab(prefabName);
  } catch (const PrefabNameError& error) {
    // A bad name is a fault of this file. A SceneLoadError comes from the template's own file, so
    // it keeps that position and gains this one.
    Fail(at + "/prefab", "expected " + error.expected);
  } catch (const SceneLoadError& error) {
    throw UsedAt(error, document_->file, at + "/prefab");
  }
  std::unordered_map<std::string, GameObject*> instanceIds;
  GameObject* root = nullptr;
  try {
    // The template's field values are already set when this returns, because BuildAll has run for
    // the copy. The overrides queued below are read later and so replace them.
    root = &prefab->BuildChecked(runtime_, &instanceIds);
  } catch (const SceneLoadError& error) {
    throw UsedAt(error, document_->file, at + "/prefab");
  }
  Attach(*root, pending.parent);
  if (entry.name) root->SetName(std::string(entry.name->string()));
  ApplyCommon(*root, entry, at);
  // Queued before this entry's own components and children are added, so an override finds only
  // what the template brought.
  if (entry.overrides) QueueOverrides(*root, prefabName, instanceIds, *entry.overrides, at + "/overrides");
  return *root;
}

void SceneBuilder::Attach(GameObject& object, GameObject* parent) {
  if (parent == nullptr) {
    // From here the builder is responsible for the object until TakeRoots hands it over.
    roots_.emplace_back(object);
  } else {
    // Local values are kept; they are set after this, relative to the parent.
    object.transform().SetParent(&parent->transform(), false);
  }
}

// Works for new objects and prefab instances alike: an absent key leaves the object as it is, so
// an instance keeps the template's tag, layer, active state and pose.
void SceneBuilder::ApplyCommon(GameObject& object, const ObjectEntry& entry, const std::string& at) {
  if (const std::optional<JsonValue>& tag = entry.tag) {
    if (!tag->isString() || tag->string().empty()) Fail(at + "/tag", "expected a tag name; found " + DescribeJsonValue(*tag));
    object.SetTag(std::string(tag->string()));
  }
  if (const std::optional<JsonValue>& layer = entry.layer) {
    // Stays -1 for a number out of range and for a value that is neither an integer nor a string,
    // so one test below catches every kind of failure.
    int number = -1;
    if (layer->isInteger() && !layer->isUnsigned()) {
      std::int64_t value = layer->integer();
      if (value >= 0 && value < LayerMask::kLayerCount) number = static_cast<int>(value);
    } else if (layer->isString()) {
      number = LayerMask::NameToLayer(layer->string());
    }
    if (number < 0)
      Fail(at + "/layer", "expected a layer number from 0 to 31 or a layer name (" + LayerNames() + "); found " +
                              DescribeJsonValue(*layer));
    object.SetLayer(number);
  }
  if (const std::optional<JsonValue>& active = entry.active) {
    if (!active->isBool()) Fail(at + "/active", "expected true or false; found " + DescribeJsonValue(*active));
    object.SetActive(active->boolean());
  }
  if (entry.transform) ApplyTransform(object, *entry.transform, at + "/transform");
}

void SceneBuilder::ApplyTransform(GameObject& object, const JsonValue& transform, const std::string& at) {
  if (!transform.isObject()) Fail(at, "expected {\"position\": [x, y, z], \"rotation\": [x, y, z], \"scale\": [x, y, z]}");
  // Only the parts that are present are set; an instance giving just "position" keeps the
  // template's rotation and scale.
  for (auto [key, value] : transform.members()) {
    if (!Contains(kTransformKeys, key)) Fail(at + PointerToken(key), "expected only the keys " + KeyList(kTransformKeys));
    glm::vec3 vector;
    try {
      FieldCodec<glm::vec3>::Read(value, vector, *this);
    } catch (const FieldError& error) {
      // error.where points inside the value: with "/1" the message names and describes the second
      // element alone. When the pointer leads nowhere, the whole value is described.
      JsonValue part = value.AtPointer(error.where).value_or(value);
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

void SceneBuilder::AddComponents(GameObject& object, const JsonValue& components, const std::string& at) {
  if (!components.isArray()) Fail(at, "expected a list of components; found " + DescribeJsonValue(components));
  size_t i = 0;
  for (JsonValue entry : components.items()) {
    const std::string here = at + "/" + std::to_string(i);
    if (!entry.isObject()) Fail(here, "expected a component {\"type\": ..., \"fields\": {...}}; found " + DescribeJsonValue(entry));
    for (JsonMember member : entry.members())
      if (!Contains(kComponentKeys, member.key))
        Fail(here + PointerToken(member.key), "expected only the keys " + KeyList(kComponentKeys));
    std::optional<JsonValue> typeName = entry.Find("type");
    if (!typeName) Fail(here, "expected a \"type\"");
    if (!typeName->isString()) Fail(here + "/type", "expected a component type name; found " + DescribeJsonValue(*typeName));
    const std::string name(typeName->string());
    if (name == "Transform")
      Fail(here + "/type", "expected a component type other than Transform; an object's pose is its \"transform\" entry");
    const ComponentType* type = ComponentRegistry::Global().Find(name);
    if (type == nullptr) Fail(here + "/type", "expected a registered component type; \"" + name + "\" is unknown");
    if (!type->creatable()) Fail(here + "/type", "expected a component type that can be created; " + name + " is abstract");
    // On an instance this also counts the template's components, so a type limited to one cannot
    // be added a second time there; an override changes the existing one instead.
    if (type->singlePerObject() && object.GetComponent(*type) != nullptr)
      Fail(here + "/type", "expected at most one " + name + " on an object");
    Component* component = object.AddComponent(*type);
    if (component == nullptr) Fail(here + "/type", "expected a component type that can be added; " + name + " could not be");
    // The values only wait here, because they may refer to objects that are not built yet.
    QueueFields(*component, entry, "components", i++, here);
  }
}

void SceneBuilder::QueueFields(Component& component, const JsonValue& entry, const char* list, size_t index,
                               const std::string& at) {
  // Applied at once, since it needs no other object; the field values are put aside. The component
  // must still exist when ReadFields reaches its block.
  if (std::optional<JsonValue> enabled = entry.Find("enabled")) {
    if (!enabled->isBool()) Fail(at + "/enabled", "expected true or false; found " + DescribeJsonValue(*enabled));
    component.SetEnabled(enabled->boolean());
  }
  if (std::optional<JsonValue> fields = entry.Find("fields")) {
    if (!fields->isObject()) Fail(at + "/fields", "expected an object of field values; found " + DescribeJsonValue(*fields));
    // current_, list and index are stored because the pointer for messages is worked out only if a
    // value fails, when current_ has long moved on.
    if (!fields->empty()) fields_.push_back({&component, *fields, current_, list, index});
  }
}

void SceneBuilder::QueueOverrides(GameObject& root, const std::string& prefabName,
                                  const std::unordered_map<std::string, GameObject*>& instanceIds,
                                  const JsonValue& overrides, const std::string& at) {
  if (!overrides.isArray()) Fail(at, "expected a list of overrides; found " + DescribeJsonValue(overrides));
  size_t i = 0;
  for (JsonValue entry : overrides.items()) {
    std::string here = at + "/" + std::to_string(i);
    if (!entry.isObject())
      Fail(here, "expected an override {\"id\" or \"path\", \"component\": ..., \"fields\": {...}}; found " + DescribeJsonValue(entry));
    for (JsonMember member : entry.members())
      if (!Contains(kOverrideKeys, member.key))
        Fail(here + PointerToken(member.key), "expected only the keys " + KeyList(kOverrideKeys));
    std::optional<JsonValue> id = entry.Find("id");
    std::optional<JsonValue> path = entry.Find("path");
    if (id && path) Fail(here, "expected either \"id\" or \"path\", not both");
    // Without "id" or "path" the override is for the instance's root.
    GameObject* target = &root;
    if (id) {
      // These are the ids of the template's file, so 3 here and 3 in this file are different
      // objects. An unusable id gives an empty key, which no object has.
      auto found = instanceIds.find(IdKey(*id));
      if (found == instanceIds.end())
        Fail(here + "/id", "expected the id of an object in the prefab " + prefabName + "; found " + DescribeJsonValue(*id));
      target = found->second;
    } else if (path) {
      Transform* child = path->isString() ? root.transform().Find(path->string()) : nullptr;
      if (child == nullptr) Fail(here + "/path", "expected the path of an object below the instance; found " + DescribeJsonValue(*path));
      target = &child->gameObject();
    }
    std::optional<JsonValue> typeName = entry.Find("component");
    if (!typeName) Fail(here, "expected a \"component\"");
    const ComponentType* type = typeName->isString() ? ComponentRegistry::Global().Find(typeName->string()) : nullptr;
    if (type == nullptr) Fail(here + "/component", "expected a registered component type; found " + DescribeJsonValue(*typeName));
    Component* component = target->GetComponent(*type);
    if (component == nullptr)
      Fail(here + "/component", "expected a component that \"" + target->name() + "\" carries; it has no " + type->name());
    // Blocks are read in the order they were queued, so of two overrides that set the same field
    // the later one wins.
    QueueFields(*component, entry, "overrides", i++, here);
  }
}

void SceneBuilder::QueueChildren(GameObject& object, const JsonValue& children, const std::string& at) {
  if (!children.isArray()) Fail(at + "/children", "expected a list of objects; found " + DescribeJsonValue(children));
  size_t i = 0;
  // Children are only queued, so object creation does not recurse however deep the file nests.
  // push_back may move the elements of objects_, so no reference into it may be kept across this
  // call.
  for (JsonValue child : children.items()) objects_.push_back({child, current_, i++, &object});
}

std::shared_ptr<const JsonPrefab> SceneBuilder::GetPrefab(const std::string& name) {
  if (!IsValidAssetName(name))
    throw PrefabNameError{"a prefab name of letters, digits, spaces, _, - and ., with / between folders; found " +
                          DescribeJsonValue(nlohmann::json(name))};
  // Every use of a name in this file gets the same template, even if the source replaces it in
  // between. The map is also what JsonPrefab::Check keeps as the set for later copies. A failed
  // Get throws before anything is stored.
  auto used = prefabsUsed_.find(name);
  if (used != prefabsUsed_.end()) return used->second;
  std::shared_ptr<const JsonPrefab> prefab = prefabs_.Get(name);
  prefabsUsed_[name] = prefab;
  return prefab;
}

std::vector<GameObject*> SceneBuilder::TakeRoots() {
  std::vector<GameObject*> roots;
  roots.reserve(roots_.size());
  // Roots that no longer exist are left out, so the result can be shorter than the number of root
  // entries.
  for (const Ref<GameObject>& root : roots_)
    if (GameObject* object = root.get()) roots.push_back(object);
  // Ends the builder's responsibility: the destructor finds nothing to discard, and a second call
  // returns an empty list.
  roots_.clear();
  return roots;
}

void SceneBuilder::BuildAll() {
  // The budget is the queue's size before the call, which children can outgrow. A root with two
  // children takes two rounds: the first builds 1 of 3 and returns false, the second builds the
  // other two.
  while (!BuildObjects(objects_.size())) {
  }
  // Reading fields queues no further blocks, so this budget covers them all.
  ReadFields(fields_.size());
}

// --- Fields ----------------------------------------------------------------------------------

bool SceneBuilder::ReadFields(size_t budget) {
  // Call this only after BuildObjects has returned true; until then a reference to an object still
  // in the queue fails as an unknown id.
  for (size_t done = 0; done < budget && nextFields_ < fields_.size(); ++done) ReadFieldBlock(fields_[nextFields_++]);
  return nextFields_ == fields_.size();
}

void SceneBuilder::ReadFieldBlock(const PendingFields& pending) {
  const ComponentType& type = pending.component->type();
  // Set in key order, however the file orders them: a setter may check its value against
  // another field (a slider's value against its range), and that must not depend on how
  // a file happens to be written.
  sortedFields_.clear();
  for (JsonMember member : pending.fields.members()) sortedFields_.push_back(member);
  // Keys are unique within an object, so the order is fully determined. They compare by character
  // code, which puts "Zoom" before "angle".
  std::sort(sortedFields_.begin(), sortedFields_.end(), [](const JsonMember& a, const JsonMember& b) { return a.key < b.key; });
  for (const JsonMember& member : sortedFields_) {
    const std::string_view key = member.key;
    const JsonValue& value = member.value;
    // A lambda, so that the pointer text is put together only when something fails.
    auto at = [&] { return PointerOf(pending) + PointerToken(key); };
    const FieldInfo* field = type.FindField(key);
    if (field == nullptr)
      Fail(at(), "expected a field of " + type.name() + " (" + FieldNames(type) + "); \"" + std::string(key) + "\" is not one");
    try {
      // The codec gets this builder as its context and calls the Resolve methods through it. A
      // Fail in one of the handlers below leaves the function, since handlers of the same try do
      // not catch each other's throws.
      field->read(*pending.component, value, *this);
    } catch (const FieldError& error) {
      // An odd pointer from a custom codec names nothing: the whole value is described.
      JsonValue part = value.AtPointer(error.where).value_or(value);
      Fail(at() + error.where, "expected " + WithoutIndexPrefixes(error.expected) + "; found " + DescribeJsonValue(part));
    } catch (const PrefabNameError& error) {
      Fail(at(), "expected " + error.expected);
    } catch (const SceneLoadError& error) {
      // The field named a template whose own file is faulty: the position in that file is kept and
      // this one added.
      throw UsedAt(error, document_->file, at());
    } catch (const std::exception& error) {
      // A setter that refused the value, or a codec reading past what it checked.
      Fail(at(), "expected a value that " + type.name() + "." + std::string(key) + " accepts; " + error.what());
    }
  }
}

GameObject* SceneBuilder::ResolveTarget(const JsonValue& value, bool allowComponent) {
  if (!value.isObject()) throw FieldError{allowComponent ? "a reference {\"ref\": id} or {\"ref\": id, \"component\": \"Type\"}, or null"
                                                          : "an object reference {\"ref\": id}, or null"};
  // Keys are checked first, so a misspelt "path" is reported instead of silently giving the object
  // named by "ref".
  for (JsonMember member : value.members()) {
    if (member.key != "ref" && member.key != "path" && !(allowComponent && member.key == "component"))
      throw FieldError{allowComponent ? "only the keys ref, path and component" : "only the keys ref and path",
                       PointerToken(member.key)};
  }
  std::optional<JsonValue> ref = value.Find("ref");
  if (!ref) throw FieldError{"a reference with \"ref\": the id of an object in this file"};
  std::string key = IdKey(*ref);
  // An unusable id and an unknown one end in the same message, pointing at "/ref".
  auto found = key.empty() ? ids_.end() : ids_.find(key);
  if (found == ids_.end()) throw FieldError{"the id of an object in this file", "/ref"};
  GameObject* object = found->second;
  if (std::optional<JsonValue> path = value.Find("path")) {
    // The path starts at the object that "ref" names. This is how a file reaches an object inside
    // a prefab instance.
    Transform* child = path->isString() ? object->transform().Find(path->string()) : nullptr;
    if (child == nullptr) throw FieldError{"the path of an object below " + Describe(*object, key), "/path"};
    object = &child->gameObject();
  }
  return object;
}

GameObject* SceneBuilder::ResolveObject(const JsonValue& value) {
  if (value.isNull()) return nullptr;
  return ResolveTarget(value, false);
}

void* SceneBuilder::ResolveComponent(const JsonValue& value, const ComponentQuery& query) {
  if (value.isNull()) return nullptr;
  // Two ways follow: a "component" key picks the component by registered type, otherwise the first
  // one that fits is taken.
  GameObject* object = ResolveTarget(value, true);
  const std::string& wanted = ShortTypeName(query.type);
  if (std::optional<JsonValue> typeName = value.Find("component")) {
    const ComponentType* type = typeName->isString() ? ComponentRegistry::Global().Find(typeName->string()) : nullptr;
    if (type == nullptr) throw FieldError{"the name of a registered component type", "/component"};
    Component* component = object->GetComponent(*type);
    if (component == nullptr) throw FieldError{"a component that \"" + object->name() + "\" carries", "/component"};
    // The cast pointer is returned, not the component's own: the codec turns the void pointer
    // straight back into T, and with several base classes the two addresses can differ. A Ref to a
    // base type accepts a derived component here.
    void* cast = query.cast(*component);
    if (cast == nullptr) throw FieldError{"a component type that is a " + wanted, "/component"};
    return cast;
  }
  // Tried in the object's component order, so where several fit, the first wins.
  for (size_t i = 0; i < object->componentCount(); ++i)
    if (void* cast = query.cast(object->componentAt(i))) return cast;
  throw FieldError{"an object that carries a " + wanted + "; \"" + object->name() + "\" has none", "/ref"};
}

std::shared_ptr<const Prefab> SceneBuilder::ResolvePrefab(const JsonValue& value) {
  if (value.isNull()) return nullptr;
  std::optional<JsonValue> name = value.Find("prefab");
  // A second key is refused along with a wrong shape, so nothing beside "prefab" goes unnoticed.
  if (!name || value.size() != 1) throw FieldError{"a template reference {\"prefab\": \"Name\"}, or null"};
  if (!name->isString()) throw FieldError{"a prefab name", "/prefab"};
  try {
    // Naming a template in a field loads and checks it now, not when it is first copied, so a
    // faulty template stops this load and a cycle through fields is found too. A SceneLoadError
    // passes on to ReadFieldBlock, which adds the place of use.
    return GetPrefab(std::string(name->string()));
  } catch (const PrefabNameError& error) {
    // Turned into a FieldError so that the reported pointer ends at the name itself.
    throw FieldError{error.expected, "/prefab"};
  }
}

}  // namespace engine
