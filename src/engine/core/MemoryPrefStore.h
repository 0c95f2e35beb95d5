// The in-memory preference store: the whole store for tests and disk-less runs, and the
// read cache that the SQLite store serves every read from.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/PrefStore.h"

namespace engine {

class Logger;

class MemoryPrefStore final : public PrefStore {
 public:
  /// Refused writes are logged to log, or through the `Log` facade when it is null.
  explicit MemoryPrefStore(Logger* log = nullptr) : log_(log) {}

  std::int32_t GetInt(std::string_view key) const override;
  float GetFloat(std::string_view key) const override;
  bool HasKey(std::string_view key) const override;

  void SetInt(std::string_view key, std::int32_t value) override;
  /// A NaN is refused with a log line and the key keeps what it held: saved once, it
  /// would come back every run and poison every comparison. Infinities are kept.
  void SetFloat(std::string_view key, float value) override { TrySetFloat(key, value); }
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override { values_.clear(); }

  /// SetFloat that tells whether the value was taken (false for a NaN).
  bool TrySetFloat(std::string_view key, float value);

  /// What key holds; nullopt when it is missing.
  std::optional<PrefValue> Find(std::string_view key) const;
  /// Every key and its value, in no particular order.
  std::vector<PrefRow> Rows() const;

 private:
  // Transparent, so that a lookup by string_view does not build a std::string.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  void Put(std::string_view key, PrefValue value);

  std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>> values_;
  Logger* log_;
};

}  // namespace engine
