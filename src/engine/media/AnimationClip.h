// A named animation of a known length, once or looping: what Animation plays and what
// an Animator state shows. The renderer finds the keyframes by name.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"

namespace engine {

struct AnimationClip {
  std::string name;
  /// Seconds at speed 1.
  float length = 1;
  bool loop = false;
};

namespace detail {
/// The reading that clips and animator states share, starting from the defaults in
/// start; kind and noun name the value in messages ("an animation clip", "clip").
AnimationClip ReadClip(const JsonValue& value, AnimationClip start, std::string_view kind, std::string_view noun,
                       FieldReadContext& context);
void WriteClip(const AnimationClip& value, nlohmann::json& out);
}  // namespace detail

/// In files: {"name": "Open", "length": 0.5, "loop": false}; length and loop may be left out.
template <>
struct FieldCodec<AnimationClip> {
  static const char* TypeName() { return "animation clip"; }
  static void Read(const JsonValue& value, AnimationClip& out, FieldReadContext& context) {
    out = detail::ReadClip(value, AnimationClip{}, "an animation clip", "clip", context);
  }
  static void Write(const AnimationClip& value, nlohmann::json& out) { detail::WriteClip(value, out); }
};

}  // namespace engine
