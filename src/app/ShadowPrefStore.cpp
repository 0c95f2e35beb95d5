/*
 * A read goes to the in-memory changes for a key touched in this run, and to the saved store
 * otherwise; no write or deletion reaches the saved store.
 */
#include "app/ShadowPrefStore.h"

namespace app {

std::int32_t ShadowPrefStore::GetInt(std::string_view key) const {
  return Changed(key) ? changes_.GetInt(key) : saved_->GetInt(key);
}

float ShadowPrefStore::GetFloat(std::string_view key) const {
  return Changed(key) ? changes_.GetFloat(key) : saved_->GetFloat(key);
}

bool ShadowPrefStore::HasKey(std::string_view key) const {
  return Changed(key) ? changes_.HasKey(key) : saved_->HasKey(key);
}

void ShadowPrefStore::SetInt(std::string_view key, std::int32_t value) {
  changes_.SetInt(key, value);
  changed_.emplace(key);
}

void ShadowPrefStore::SetFloat(std::string_view key, float value) {
  // A refused value (a NaN) leaves the key as it was, saved value included.
  if (changes_.TrySetFloat(key, value)) changed_.emplace(key);
}

void ShadowPrefStore::DeleteKey(std::string_view key) {
  changes_.DeleteKey(key);
  // A deleted key still counts as changed, or reads would fall through to its saved value.
  changed_.emplace(key);
}

void ShadowPrefStore::DeleteAll() {
  changes_.DeleteAll();
  changed_.clear();
  // From here on this flag alone hides the saved store.
  cleared_ = true;
}

}  // namespace app
