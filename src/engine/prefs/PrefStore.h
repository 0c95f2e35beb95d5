// The preference store: a flat persistent map from text keys to 32-bit integers or
// 32-bit floats. Reads are served from memory; each write is committed before it returns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Logger;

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

/// The SQLite store at path, its folder created if missing. A store that cannot be opened
/// or read is moved aside as `<path>.corrupt-<unix time>` with a log line and a fresh one
/// is started; when even that fails, the store lives in memory for this run. Never
/// throws. log must outlive the store.
std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, Logger& log);

}  // namespace engine
