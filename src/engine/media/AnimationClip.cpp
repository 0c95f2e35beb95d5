/*
 * Holds the JSON reading and writing shared by clips and animator states. Defaults arrive in
 * start, so a left-out loop stays false for a clip and true for a state.
 */
#include "engine/media/AnimationClip.h"

#include <nlohmann/json.hpp>

#include "engine/media/ObjectReader.h"

namespace engine {

AnimationClip detail::ReadClip(const JsonValue& value, AnimationClip start, std::string_view kind,
                               std::string_view noun, FieldReadContext& context) {
  AnimationClip clip = std::move(start);
  ObjectReader reader(value, std::string(kind) + " {\"name\": string, \"length\": seconds, \"loop\": bool}", context);
  reader.Required("name", clip.name);
  reader.Optional("length", clip.length);
  reader.Optional("loop", clip.loop);
  reader.Finish();
  // Required is met by an empty string too, so emptiness is tested separately. A length of 0
  // passes, and Animator::normalizedTime allows for it.
  if (clip.name.empty()) throw FieldError{"a " + std::string(noun) + " name that is not empty", "/name"};
  if (clip.length < 0) throw FieldError{"a length of 0 seconds or more", "/length"};
  return clip;
}

void detail::WriteClip(const AnimationClip& value, nlohmann::json& out) {
  out = {{"name", value.name}, {"length", value.length}, {"loop", value.loop}};
}

}  // namespace engine
