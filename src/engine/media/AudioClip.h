// A sound asset by name, with its length: what an audio source plays. The audio output
// finds the samples by name; headless runs need only the length.
#pragma once

#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

struct AudioClip {
  std::string name;
  /// Seconds at pitch 1.
  float length = 0;

  /// False for the empty clip (no name).
  explicit operator bool() const { return !name.empty(); }
  friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

/// In files: null, or {"name": "Shot", "length": 0.4}.
template <>
struct FieldCodec<AudioClip> {
  static const char* TypeName() { return "audio clip"; }
  static void Read(const JsonValue& value, AudioClip& out, FieldReadContext& context);
  static void Write(const AudioClip& value, nlohmann::json& out);
};

}  // namespace engine
