#include "engine/media/AnimatorState.h"

#include "engine/media/ObjectReader.h"

namespace engine {

void FieldCodec<AnimatorState>::Read(const nlohmann::json& value, AnimatorState& out, FieldReadContext& context) {
  AnimatorState state;
  ObjectReader reader(value, "an animator state {\"name\": string, \"length\": seconds, \"loop\": bool}", context);
  reader.Required("name", state.name);
  reader.Optional("length", state.length);
  reader.Optional("loop", state.loop);
  reader.Finish();
  if (state.name.empty()) throw FieldError{"a state name that is not empty", "/name"};
  if (state.length < 0) throw FieldError{"a length of 0 seconds or more", "/length"};
  out = std::move(state);
}

nlohmann::json FieldCodec<AnimatorState>::Write(const AnimatorState& value) {
  return {{"name", value.name}, {"length", value.length}, {"loop", value.loop}};
}

void FieldCodec<AnimatorTransition>::Read(const nlohmann::json& value, AnimatorTransition& out,
                                          FieldReadContext& context) {
  AnimatorTransition transition;
  ObjectReader reader(value,
                      "an animator transition {\"from\": state or \"\", \"to\": state, \"trigger\": name, "
                      "\"bool\": name, \"value\": bool}",
                      context);
  reader.Optional("from", transition.from);
  reader.Required("to", transition.to);
  reader.Optional("trigger", transition.trigger);
  reader.Optional("bool", transition.boolParameter);
  reader.Optional("value", transition.boolValue);
  reader.Finish();
  out = std::move(transition);
}

nlohmann::json FieldCodec<AnimatorTransition>::Write(const AnimatorTransition& value) {
  nlohmann::json out{{"from", value.from}, {"to", value.to}};
  if (!value.trigger.empty()) out["trigger"] = value.trigger;
  if (!value.boolParameter.empty()) {
    out["bool"] = value.boolParameter;
    out["value"] = value.boolValue;
  }
  return out;
}

}  // namespace engine
