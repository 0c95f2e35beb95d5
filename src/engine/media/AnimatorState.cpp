/*
 * Converts animator transitions between JSON and AnimatorTransition. Read fills a local value,
 * checks how the fields fit together and assigns out last, so a thrown FieldError leaves the
 * caller's transition as it was. Write leaves out conditions that are not set.
 */
#include "engine/media/AnimatorState.h"

#include <nlohmann/json.hpp>

#include "engine/media/ObjectReader.h"

namespace engine {

void FieldCodec<AnimatorTransition>::Read(const JsonValue& value, AnimatorTransition& out,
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
  // Presence is tested apart from the value because a threshold of 0 is a real condition, while a
  // missing one must leave the optional empty.
  if (value.Find("above")) {
    reader.Optional("above", threshold);
    transition.floatAbove = threshold;
  }
  if (value.Find("below")) {
    reader.Optional("below", threshold);
    transition.floatBelow = threshold;
  }
  reader.Custom("above");
  reader.Custom("below");
  reader.Optional("duration", transition.duration);
  reader.Finish();
  // A float name and at least one threshold must come together. "float" alone compares false with
  // true and throws at "/float"; "above" alone throws at the transition itself.
  if (transition.floatParameter.empty() != (!transition.floatAbove && !transition.floatBelow))
    throw FieldError{"\"float\" together with \"above\" or \"below\"", transition.floatParameter.empty() ? "" : "/float"};
  if (transition.duration < 0) throw FieldError{"a duration of 0 seconds or more", "/duration"};
  out = std::move(transition);
}

void FieldCodec<AnimatorTransition>::Write(const AnimatorTransition& value, nlohmann::json& out) {
  out = {{"from", value.from}, {"to", value.to}};
  if (!value.trigger.empty()) out["trigger"] = value.trigger;
  // "value" means nothing without a parameter name, so the two are written together; reading back
  // without them restores the default true.
  if (!value.boolParameter.empty()) {
    out["bool"] = value.boolParameter;
    out["value"] = value.boolValue;
  }
  if (!value.floatParameter.empty()) out["float"] = value.floatParameter;
  if (value.floatAbove) out["above"] = *value.floatAbove;
  if (value.floatBelow) out["below"] = *value.floatBelow;
  out["duration"] = value.duration;
}

}  // namespace engine
