// A named animation of a known length, once or looping: what Animation plays and what
// an Animator state shows. The renderer finds the keyframes by name.
#pragma once

#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

struct AnimationClip {
  std::string name;
  /// Seconds at speed 1.
  float length = 1;
  bool loop = false;
};

/// In files: {"name": "Open", "length": 0.5, "loop": false}; length and loop may be left out.
template <>
struct FieldCodec<AnimationClip> {
  static const char* TypeName() { return "animation clip"; }
  static void Read(const nlohmann::json& value, AnimationClip& out, FieldReadContext& context);
  static nlohmann::json Write(const AnimationClip& value);
};

}  // namespace engine
