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
                      "\"bool\": name, \"value\": bool, \"float\": name, \"above\": number, \"below\": number, \"duration\": seconds}",
                      context);
  reader.Optional("from", transition.from);
  reader.Required("to", transition.to);
  reader.Optional("trigger", transition.trigger);
  reader.Optional("bool", transition.boolParameter);
  reader.Optional("value", transition.boolValue);
  reader.Optional("float", transition.floatParameter);
  float threshold = 0;
  if (value.contains("above")) {
    reader.Optional("above", threshold);
    transition.floatAbove = threshold;
  }
  if (value.contains("below")) {
    reader.Optional("below", threshold);
    transition.floatBelow = threshold;
  }
  reader.Custom("above");
  reader.Custom("below");
  reader.Optional("duration", transition.duration);
  reader.Finish();
  if (transition.floatParameter.empty() != (!transition.floatAbove && !transition.floatBelow))
    throw FieldError{"\"float\" together with \"above\" or \"below\"", transition.floatParameter.empty() ? "" : "/float"};
  if (transition.duration < 0) throw FieldError{"a duration of 0 seconds or more", "/duration"};
  out = std::move(transition);
}

nlohmann::json FieldCodec<AnimatorTransition>::Write(const AnimatorTransition& value) {
  nlohmann::json out{{"from", value.from}, {"to", value.to}};
  if (!value.trigger.empty()) out["trigger"] = value.trigger;
  if (!value.boolParameter.empty()) {
    out["bool"] = value.boolParameter;
    out["value"] = value.boolValue;
  }
  if (!value.floatParameter.empty()) out["float"] = value.floatParameter;
  if (value.floatAbove) out["above"] = *value.floatAbove;
  if (value.floatBelow) out["below"] = *value.floatBelow;
  out["duration"] = value.duration;
  return out;
}

}  // namespace engine
