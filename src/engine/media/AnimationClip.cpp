#include "engine/media/AnimationClip.h"

#include "engine/media/ObjectReader.h"

namespace engine {

void FieldCodec<AnimationClip>::Read(const nlohmann::json& value, AnimationClip& out, FieldReadContext& context) {
  AnimationClip clip;
  ObjectReader reader(value, "an animation clip {\"name\": string, \"length\": seconds, \"loop\": bool}", context);
  reader.Required("name", clip.name);
  reader.Optional("length", clip.length);
  reader.Optional("loop", clip.loop);
  reader.Finish();
  if (clip.name.empty()) throw FieldError{"a clip name that is not empty", "/name"};
  if (clip.length < 0) throw FieldError{"a length of 0 seconds or more", "/length"};
  out = std::move(clip);
}

nlohmann::json FieldCodec<AnimationClip>::Write(const AnimationClip& value) {
  return {{"name", value.name}, {"length", value.length}, {"loop", value.loop}};
}

}  // namespace engine
