// The states of an animator and the transitions between them, as scene files give them.
//
//   state:      {"name": "anim_open", "length": 0.5, "loop": false}
//   transition: {"from": "anim_open", "to": "anim_idle"}                  when the state ends
//               {"from": "", "to": "anim_fall", "trigger": "Fall"}         from any state
//               {"from": "Idle", "to": "Run", "bool": "Moving", "value": true}
//               {"from": "Idle", "to": "Walk", "float": "Speed", "above": 0.1, "duration": 0.3}
#pragma once

#include <optional>
#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/media/AnimationClip.h"

namespace engine {

/// Read as an animation clip is, but a state loops unless told otherwise.
struct AnimatorState {
  std::string name;
  /// Seconds at speed 1.
  float length = 1;
  bool loop = true;
};

/// Taken when its conditions hold: a trigger that was set (and is then used up), a bool
/// parameter with the given value, a float parameter above or below a threshold, or
/// several of these; with none, when a state that does not loop has played to its end.
struct AnimatorTransition {
  /// The state it leaves; empty for any state (but never into the state it is in).
  std::string from;
  std::string to;
  std::string trigger;
  std::string boolParameter;
  bool boolValue = true;
  std::string floatParameter;
  std::optional<float> floatAbove;
  std::optional<float> floatBelow;
  /// Seconds a model takes to blend from the state it leaves into the new one.
  float duration = 0.2f;
};

template <>
struct FieldCodec<AnimatorState> {
  static const char* TypeName() { return "animator state"; }
  static void Read(const JsonValue& value, AnimatorState& out, FieldReadContext& context) {
    const AnimatorState start;
    AnimationClip clip = detail::ReadClip(value, {start.name, start.length, start.loop}, "an animator state", "state", context);
    out = {std::move(clip.name), clip.length, clip.loop};
  }
  static void Write(const AnimatorState& value, nlohmann::json& out) {
    detail::WriteClip({value.name, value.length, value.loop}, out);
  }
};

template <>
struct FieldCodec<AnimatorTransition> {
  static const char* TypeName() { return "animator transition"; }
  static void Read(const JsonValue& value, AnimatorTransition& out, FieldReadContext& context);
  static void Write(const AnimatorTransition& value, nlohmann::json& out);
};

}  // namespace engine
