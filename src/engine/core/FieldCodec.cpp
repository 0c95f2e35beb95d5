/*
 * Reads and writes the field values that need the full JSON library, the registry or Transform,
 * above all event bindings. Reading checks a call against the registry while the scene loads, so a
 * wrong name stops there and not when the event fires. Faults travel as FieldError, and each level
 * that catches one puts its own step in front of the path. Writing serves listings: a reference
 * comes out as the target's name, not in the {"ref": id} form that reading takes.
 */
#include "engine/core/FieldCodec.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/EventBinding.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

// ReadCall refuses a key outside this list, so a misspelt optional key is reported instead of
// ignored. Its message repeats the names and must change with them.
constexpr const char* kCallKeys[] = {"target", "component", "method", "argument", "passEventValue"};

// Takes the place first, the reverse of FieldError's member order.
FieldError At(std::string where, std::string expected) { return FieldError{std::move(expected), std::move(where)}; }

// "Click(string), Click()": what the type offers under this name, for a message.
std::string Signatures(const ComponentType& type, const std::string& method) {
  std::string out;
  for (const MethodInfo* info : type.FindMethods(method)) {
    if (!out.empty()) out += ", ";
    out += method + "(" + (info->arg == ArgKind::None ? "" : ArgKindName(info->arg)) + ")";
  }
  return out.empty() ? "it has no method of that name" : "it has " + out;
}

std::string RequiredString(const JsonValue& call, const char* key, const char* expected) {
  // A missing key is reported at the call itself, since there is no value to point at; a wrong or
  // empty one is reported at "/" plus the key.
  std::optional<JsonValue> found = call.Find(key);
  if (!found) throw At("", std::string("a call with \"") + key + "\"");
  if (!found->isString() || found->string().empty()) throw At(std::string("/") + key, expected);
  return std::string(found->string());
}

// The argument as the method will receive it, and the method that takes it.
std::pair<MethodArg, const MethodInfo*> ReadArgument(const JsonValue& argument, const ComponentType& type,
                                                      const std::string& method, FieldReadContext& context) {
  // The method in the returned pair is null when no overload takes this kind of argument; ReadCall
  // turns that into the error.
  const std::string where = "/argument";
  if (argument.isString()) return {std::string(argument.string()), type.FindMethod(method, ArgKind::String)};
  if (argument.isBool()) return {argument.boolean(), type.FindMethod(method, ArgKind::Bool)};
  if (argument.isInteger()) {
    // A whole number suits an int method and, failing one, a float method.
    if (const MethodInfo* info = type.FindMethod(method, ArgKind::Int)) {
      // Once an int method exists, its range decides: 3000000000 is an error here even if a float
      // overload could take it.
      if (argument.isUnsigned() || argument.integer() < INT32_MIN || argument.integer() > INT32_MAX)
        throw At(where, "an integer that fits 32 bits");
      return {static_cast<int>(argument.integer()), info};
    }
    if (!detail::FitsFloat(argument)) throw At(where, "a number within float range");
    return {static_cast<float>(argument.number()), type.FindMethod(method, ArgKind::Float)};
  }
  // A number that is not an integer goes to a float method only; an int method is not tried, so
  // nothing is rounded.
  if (argument.isNumber()) {
    if (!detail::FitsFloat(argument)) throw At(where, "a number within float range");
    return {static_cast<float>(argument.number()), type.FindMethod(method, ArgKind::Float)};
  }
  if (argument.isObject()) {
    try {
      GameObject* object = context.ResolveObject(argument);
      return {object, type.FindMethod(method, ArgKind::Object)};
    } catch (FieldError& error) {
      error.where = where + error.where;
      throw;
    }
  }
  throw At(where, "a string, number, true or false, or an object reference {\"ref\": id}");
}

BoundCall ReadCall(const JsonValue& call, FieldReadContext& context) {
  if (!call.isObject()) throw At("", "a call {\"target\": {\"ref\": id}, \"component\": ..., \"method\": ...}");
  for (JsonMember member : call.members()) {
    if (std::find(std::begin(kCallKeys), std::end(kCallKeys), member.key) == std::end(kCallKeys))
      throw At("/" + std::string(member.key), "one of the keys target, component, method, argument, passEventValue");
  }
  BoundCall out;
  std::optional<JsonValue> target = call.Find("target");
  if (!target) throw At("", "a call with \"target\"");
  // A reference field may be null, but a call needs a real object: it is dereferenced below to
  // check its components.
  if (target->isNull()) throw At("/target", "an object reference {\"ref\": id}");
  GameObject* object = nullptr;
  try {
    object = context.ResolveObject(*target);
  } catch (FieldError& error) {
    error.where = "/target" + error.where;
    throw;
  }
  out.target = object;
  out.componentType = RequiredString(call, "component", "the name of a registered component type");
  const ComponentType* type = ComponentRegistry::Global().Find(out.componentType);
  if (type == nullptr) throw At("/component", "the name of a registered component type");
  if (object->GetComponent(*type) == nullptr)
    throw At("/component", "a component type that the target \"" + object->name() + "\" carries");
  out.method = RequiredString(call, "method", "a method name");

  std::optional<JsonValue> pass = call.Find("passEventValue");
  if (pass && !pass->isBool()) throw At("/passEventValue", "true or false");
  out.passEventValue = pass && pass->boolean();
  std::optional<JsonValue> argument = call.Find("argument");
  if (out.passEventValue) {
    // The two settings exclude each other, because Invoke would ignore the fixed argument.
    if (argument) throw At("/argument", "no argument when the call passes the event's value");
    bool takesOne = false;
    // The kind of the event's value is not known here, so one overload with a parameter is enough.
    // Invoke picks the overload by the actual kind, and logs an error if, say, a float arrives and
    // only a string method exists.
    for (const MethodInfo* info : type->FindMethods(out.method)) takesOne |= info->arg != ArgKind::None;
    if (!takesOne)
      throw At("/method", "a method of " + type->name() + " that takes the event's value; " +
                              Signatures(*type, out.method));
    return out;
  }
  const MethodInfo* method = nullptr;
  if (!argument) {
    method = type->FindMethod(out.method, ArgKind::None);
  } else {
    // Without an argument, out.argument stays monostate, which Invoke matches to the method that
    // takes none.
    std::tie(out.argument, method) = ReadArgument(*argument, *type, out.method, context);
  }
  if (method == nullptr) {
    // An integer that found no method was already converted to float, so its kind alone would hide
    // that an int method would have done too.
    std::string wanted = !argument                ? "without argument"
                         : argument->isInteger() ? "taking int or float"
                                                 : std::string("taking ") + ArgKindName(KindOf(out.argument));
    throw At("/method", "a method of " + type->name() + " " + wanted + "; " + Signatures(*type, out.method));
  }
  return out;
}

nlohmann::json WriteArgument(const MethodArg& argument) {
  return std::visit(
      [](const auto& value) -> nlohmann::json {
        using V = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<V, GameObject*>) {
          // A pointer has no JSON form of its own, so an object argument is written as its name,
          // or as null.
          nlohmann::json target;
          detail::DescribeTarget(value, target);
          return target;
        } else {
          return value;
        }
      },
      argument);
}

}  // namespace

// --- Writers -----------------------------------------------------------------------------------

void detail::WriteBool(nlohmann::json& out, bool value) { out = value; }
void detail::WriteInteger(nlohmann::json& out, long long value) { out = value; }
void detail::WriteNumber(nlohmann::json& out, float value) { out = value; }
void detail::WriteNumbers(nlohmann::json& out, std::span<const float> values) {
  out = nlohmann::json::array();
  for (float value : values) out.push_back(value);
}
void detail::WriteString(nlohmann::json& out, std::string_view value) { out = std::string(value); }
void detail::WriteList(nlohmann::json& out) { out = nlohmann::json::array(); }
// The reference holds only until the next append, which may move the elements, so fill each
// element before adding another.
nlohmann::json& detail::AppendTo(nlohmann::json& list) { return list.emplace_back(); }

void detail::DescribeTarget(const Object* target, nlohmann::json& out) {
  // Set first, so a null target, or one that is neither an object nor a component, is written as
  // null.
  out = nullptr;
  if (target == nullptr) return;
  if (const auto* object = dynamic_cast<const GameObject*>(target)) {
    out = {{"object", object->name()}};
  } else if (const auto* component = dynamic_cast<const Component*>(target)) {
    out = {{"object", component->name()}, {"component", component->type().name()}};
  }
}

// Defined here because returning a json by value needs the complete type, and the header sees only
// its forward declaration.
nlohmann::json FieldInfo::write(const Component& component) const {
  nlohmann::json out;
  writeTo(component, out);
  return out;
}

// --- Codecs ------------------------------------------------------------------------------------

void FieldCodec<PrefabRef>::Write(const PrefabRef& value, nlohmann::json& out) {
  out = nullptr;
  if (value) out = {{"prefab", value.get()->name()}};
}

void FieldCodec<EventBinding>::Read(const JsonValue& value, EventBinding& out, FieldReadContext& context) {
  if (!value.isArray()) throw At("", "a list of calls");
  // Read into a local list, so a fault in a later call leaves the field's old calls as they were.
  // Listeners added by code are not touched either way.
  std::vector<BoundCall> calls;
  calls.reserve(value.size());
  size_t i = 0;
  for (JsonValue call : value.items()) {
    try {
      calls.push_back(ReadCall(call, context));
    } catch (FieldError& error) {
      // ReadCall reports a path within one call; with the index in front, a bad method name in the
      // third call reads "/2/method".
      error.where = "/" + std::to_string(i) + error.where;
      throw;
    }
    ++i;
  }
  out.calls() = std::move(calls);
}

void FieldCodec<EventBinding>::Write(const EventBinding& value, nlohmann::json& out) {
  out = nlohmann::json::array();
  for (const BoundCall& call : value.calls()) {
    nlohmann::json target;
    detail::DescribeTarget(call.target.get(), target);
    nlohmann::json entry = {{"target", std::move(target)}, {"component", call.componentType}, {"method", call.method}};
    if (call.passEventValue) {
      // Index 0 is monostate: the key is left out, which is also how reading recognises a call
      // without an argument.
      entry["passEventValue"] = true;
    } else if (call.argument.index() != 0) {
      entry["argument"] = WriteArgument(call.argument);
    }
    out.push_back(std::move(entry));
  }
}

void FieldCodec<glm::quat>::Read(const JsonValue& value, glm::quat& out, FieldReadContext&) {
  auto degrees = detail::ReadFloats<3>(value, "Euler angles in degrees: an array of 3 numbers");
  out = Transform::Euler({degrees[0], degrees[1], degrees[2]});
}

void FieldCodec<glm::quat>::Write(const glm::quat& value, nlohmann::json& out) {
  // Different angle triples can describe the same rotation, so the degrees written may differ from
  // those in the scene file.
  glm::vec3 degrees = Transform::EulerAngles(value);
  float values[] = {degrees.x, degrees.y, degrees.z};
  detail::WriteNumbers(out, values);
}

}  // namespace engine
