/*
 * Stores an audio clip as name and length, with null standing for the empty clip in both
 * directions. Unlike an animation clip, it must give its length.
 */
#include "engine/media/AudioClip.h"

#include <nlohmann/json.hpp>

#include "engine/media/ObjectReader.h"

namespace engine {

void FieldCodec<AudioClip>::Read(const JsonValue& value, AudioClip& out, FieldReadContext& context) {
  if (value.isNull()) {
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

void FieldCodec<AudioClip>::Write(const AudioClip& value, nlohmann::json& out) {
  // Null stays unless the clip has a name, so a length without a name is not saved.
  out = nullptr;
  if (value) out = {{"name", value.name}, {"length", value.length}};
}

}  // namespace engine
