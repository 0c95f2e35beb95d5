// The preference store: a flat persistent map from text keys to 32-bit integers or
// 32-bit floats. Reads are served from memory; each write is committed before it returns.
// The runtime owns one (in memory unless given another); the SQLite store that keeps
// progress on disk is engine/prefs/SqlitePrefStore.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class PrefStore {
 public:
  virtual ~PrefStore() = default;

  /// The integer under key; 0 when the key is missing or holds a float.
  virtual std::int32_t GetInt(std::string_view key) const = 0;
  /// The float under key; 0 when the key is missing or holds an integer.
  virtual float GetFloat(std::string_view key) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;

  /// Each write is durable when it returns; a failed write is logged and the value is
  /// still served from memory for the rest of the run. A write replaces whatever the key
  /// held, integer or float.
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  /// Keeps every bit, negative zero and infinities included; a NaN is refused with a log
  /// line and the key keeps what it held.
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
};

/// A store that lives only in memory: for tests and for runs that must not touch disk.
std::unique_ptr<PrefStore> MakeMemoryPrefStore();

}  // namespace engine
