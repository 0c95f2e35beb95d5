#include "engine/media/AnimatorState.h"

#include <nlohmann/json.hpp>

#include "engine/media/ObjectReader.h"

namespace engine {

void FieldCodec<AnimatorTransition>::Read(const JsonValue& value, AnimatorTransition& out,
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

void FieldCodec<AnimatorTransition>::Write(const AnimatorTransition& value, nlohmann::json& out) {
  out = {{"from", value.from}, {"to", value.to}};
  if (!value.trigger.empty()) out["trigger"] = value.trigger;
  if (!value.boolParameter.empty()) {
    out["bool"] = value.boolParameter;
    out["value"] = value.boolValue;
  }
}

}  // namespace engine
