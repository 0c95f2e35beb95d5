#include "engine/media/AudioClip.h"

#include "engine/media/ObjectReader.h"

namespace engine {

void FieldCodec<AudioClip>::Read(const nlohmann::json& value, AudioClip& out, FieldReadContext& context) {
  if (value.is_null()) {
    out = {};
    return;
  }
  AudioClip clip;
  ObjectReader reader(value, "null or an audio clip {\"name\": string, \"length\": seconds}", context);
  reader.Required("name", clip.name);
  reader.Required("length", clip.length);
  reader.Finish();
  if (clip.length < 0) throw FieldError{"a length of 0 seconds or more", "/length"};
  out = std::move(clip);
}

nlohmann::json FieldCodec<AudioClip>::Write(const AudioClip& value) {
  if (!value) return nullptr;
  return {{"name", value.name}, {"length", value.length}};
}

}  // namespace engine
