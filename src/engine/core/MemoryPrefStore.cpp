/*
 * Keeps preferences in a hash map whose values each hold one type, integer or float. Both setters
 * end in one private insert-or-overwrite step, and the float path turns NaN away before reaching
 * it. Typed getters return 0 for a missing key, so a caller that must tell absence from a stored
 * zero needs the optional lookup or the key test.
 */
#include "engine/core/MemoryPrefStore.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

std::int32_t MemoryPrefStore::GetInt(std::string_view key) const {
  auto found = values_.find(key);
  if (found == values_.end()) return 0;
  // No conversion takes place: a key set to the float 2.5 reads as 0 here.
  const auto* value = std::get_if<std::int32_t>(&found->second);
  return value != nullptr ? *value : 0;
}

float MemoryPrefStore::GetFloat(std::string_view key) const {
  auto found = values_.find(key);
  if (found == values_.end()) return 0;
  const auto* value = std::get_if<float>(&found->second);
  return value != nullptr ? *value : 0;
}

bool MemoryPrefStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPrefStore::SetInt(std::string_view key, std::int32_t value) { Put(key, value); }

bool MemoryPrefStore::TrySetFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    std::string line = "prefs: refused NaN for key \"" + std::string(key) + "\"; it keeps its value";
    if (log_ != nullptr) {
      log_->Write(LogLevel::Warning, line);
    } else {
      Log::Warning(line);
    }
    return false;
  }
  Put(key, value);
  return true;
}

void MemoryPrefStore::DeleteKey(std::string_view key) {
  // Erasing through the iterator lets the lookup use the string_view without building a string; a
  // missing key changes nothing.
  auto found = values_.find(key);
  if (found != values_.end()) values_.erase(found);
}

std::optional<PrefValue> MemoryPrefStore::Find(std::string_view key) const {
  auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

std::vector<PrefRow> MemoryPrefStore::Rows() const {
  std::vector<PrefRow> rows;
  rows.reserve(values_.size());
  for (const auto& [key, value] : values_) rows.push_back({key, value});
  return rows;
}

void MemoryPrefStore::Put(std::string_view key, PrefValue value) {
  // Overwriting an existing key, the common case, allocates nothing.
  auto found = values_.find(key);
  if (found != values_.end()) {
    // The new value may change the held type, after which the getter for the old type returns 0.
    found->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
}

std::unique_ptr<PrefStore> MakeMemoryPrefStore() { return std::make_unique<MemoryPrefStore>(); }

}  // namespace engine
