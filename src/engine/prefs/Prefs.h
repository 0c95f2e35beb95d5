// The preference store of the current runtime, for game code: a flat persistent map from
// text keys to 32-bit integers or floats. A missing key reads 0; each write is durable
// when it returns, or, inside a Prefs::Batch, together with the batch's other writes.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/PrefStore.h"

namespace engine {

class Prefs {
 public:
  /// The integer under key; 0 when the key is missing or holds a float.
  static std::int32_t GetInt(std::string_view key);
  /// The float under key; 0 when the key is missing or holds an integer.
  static float GetFloat(std::string_view key);
  static bool HasKey(std::string_view key);

  /// Replaces whatever key held, integer or float.
  static void SetInt(std::string_view key, std::int32_t value);
  /// Replaces whatever key held; a NaN is refused with a log line.
  static void SetFloat(std::string_view key, float value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  /// While one lives, the current store's writes are held and committed as one when the
  /// outermost batch ends: a crash keeps all of them or none (coins paid and the gun
  /// they bought, an award and the mission it unlocks).
  class Batch : public PrefBatch {
   public:
    Batch();
  };
};

}  // namespace engine
