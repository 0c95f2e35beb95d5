#include "engine/core/FieldCodec.h"

#include "engine/core/EventBinding.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

constexpr const char* kCallKeys[] = {"target", "component", "method", "argument", "passEventValue"};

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

const std::string& RequiredString(const nlohmann::json& call, const char* key, const char* expected) {
  auto found = call.find(key);
  if (found == call.end()) throw At("", std::string("a call with \"") + key + "\"");
  if (!found->is_string() || found->get_ref<const std::string&>().empty()) throw At(std::string("/") + key, expected);
  return found->get_ref<const std::string&>();
}

// The argument as the method will receive it, and the method that takes it.
std::pair<MethodArg, const MethodInfo*> ReadArgument(const nlohmann::json& argument, const ComponentType& type,
                                                      const std::string& method, FieldReadContext& context) {
  const std::string where = "/argument";
  if (argument.is_string()) return {argument.get<std::string>(), type.FindMethod(method, ArgKind::String)};
  if (argument.is_boolean()) return {argument.get<bool>(), type.FindMethod(method, ArgKind::Bool)};
  if (argument.is_number_integer()) {
    // A whole number suits an int method and, failing one, a float method.
    if (const MethodInfo* info = type.FindMethod(method, ArgKind::Int)) {
      long long wide = argument.get<long long>();
      if (wide < INT32_MIN || wide > INT32_MAX) throw At(where, "an integer that fits 32 bits");
      return {static_cast<int>(wide), info};
    }
    if (!detail::FitsFloat(argument)) throw At(where, "a number within float range");
    return {argument.get<float>(), type.FindMethod(method, ArgKind::Float)};
  }
  if (argument.is_number()) {
    if (!detail::FitsFloat(argument)) throw At(where, "a number within float range");
    return {argument.get<float>(), type.FindMethod(method, ArgKind::Float)};
  }
  if (argument.is_object()) {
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

BoundCall ReadCall(const nlohmann::json& call, FieldReadContext& context) {
  if (!call.is_object()) throw At("", "a call {\"target\": {\"ref\": id}, \"component\": ..., \"method\": ...}");
  for (const auto& [key, unused] : call.items()) {
    if (std::find(std::begin(kCallKeys), std::end(kCallKeys), key) == std::end(kCallKeys))
      throw At("/" + key, "one of the keys target, component, method, argument, passEventValue");
  }
  BoundCall out;
  auto target = call.find("target");
  if (target == call.end()) throw At("", "a call with \"target\"");
  if (target->is_null()) throw At("/target", "an object reference {\"ref\": id}");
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

  auto pass = call.find("passEventValue");
  if (pass != call.end() && !pass->is_boolean()) throw At("/passEventValue", "true or false");
  out.passEventValue = pass != call.end() && pass->get<bool>();
  auto argument = call.find("argument");
  if (out.passEventValue) {
    if (argument != call.end()) throw At("/argument", "no argument when the call passes the event's value");
    bool takesOne = false;
    for (const MethodInfo* info : type->FindMethods(out.method)) takesOne |= info->arg != ArgKind::None;
    if (!takesOne)
      throw At("/method", "a method of " + type->name() + " that takes the event's value; " +
                              Signatures(*type, out.method));
    return out;
  }
  const MethodInfo* method = nullptr;
  if (argument == call.end()) {
    method = type->FindMethod(out.method, ArgKind::None);
  } else {
    std::tie(out.argument, method) = ReadArgument(*argument, *type, out.method, context);
  }
  if (method == nullptr) {
    std::string wanted = argument == call.end()           ? "without argument"
                         : argument->is_number_integer() ? "taking int or float"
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
          return detail::DescribeTarget(value);
        } else {
          return value;
        }
      },
      argument);
}

}  // namespace

nlohmann::json detail::DescribeTarget(const Object* target) {
  if (target == nullptr) return nullptr;
  if (const auto* object = dynamic_cast<const GameObject*>(target)) return {{"object", object->name()}};
  const auto* component = dynamic_cast<const Component*>(target);
  if (component == nullptr) return nullptr;
  return {{"object", component->name()}, {"component", component->type().name()}};
}

nlohmann::json FieldCodec<PrefabRef>::Write(const PrefabRef& value) {
  if (!value) return nullptr;
  return {{"prefab", value.get()->name()}};
}

void FieldCodec<EventBinding>::Read(const nlohmann::json& value, EventBinding& out, FieldReadContext& context) {
  if (!value.is_array()) throw At("", "a list of calls");
  std::vector<BoundCall> calls;
  calls.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    try {
      calls.push_back(ReadCall(value[i], context));
    } catch (FieldError& error) {
      error.where = "/" + std::to_string(i) + error.where;
      throw;
    }
  }
  out.calls() = std::move(calls);
}

nlohmann::json FieldCodec<EventBinding>::Write(const EventBinding& value) {
  auto out = nlohmann::json::array();
  for (const BoundCall& call : value.calls()) {
    nlohmann::json entry = {{"target", detail::DescribeTarget(call.target.get())},
                            {"component", call.componentType},
                            {"method", call.method}};
    if (call.passEventValue) {
      entry["passEventValue"] = true;
    } else if (call.argument.index() != 0) {
      entry["argument"] = WriteArgument(call.argument);
    }
    out.push_back(std::move(entry));
  }
  return out;
}

void FieldCodec<glm::quat>::Read(const nlohmann::json& value, glm::quat& out, FieldReadContext&) {
  auto degrees = detail::ReadFloats<3>(value, "Euler angles in degrees: an array of 3 numbers");
  out = Transform::Euler({degrees[0], degrees[1], degrees[2]});
}

nlohmann::json FieldCodec<glm::quat>::Write(const glm::quat& value) {
  glm::vec3 degrees = Transform::EulerAngles(value);
  return {degrees.x, degrees.y, degrees.z};
}

}  // namespace engine
