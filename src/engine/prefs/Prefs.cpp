/*
 * Forwards each static call to the preference store of the current runtime. The runtime is looked
 * up on every call, so nothing is cached here.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Runtime.h"

namespace engine {

std::int32_t Prefs::GetInt(std::string_view key) { return Runtime::Current().prefs().GetInt(key); }
float Prefs::GetFloat(std::string_view key) { return Runtime::Current().prefs().GetFloat(key); }
bool Prefs::HasKey(std::string_view key) { return Runtime::Current().prefs().HasKey(key); }
void Prefs::SetInt(std::string_view key, std::int32_t value) { Runtime::Current().prefs().SetInt(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Runtime::Current().prefs().SetFloat(key, value); }
void Prefs::DeleteKey(std::string_view key) { Runtime::Current().prefs().DeleteKey(key); }
void Prefs::DeleteAll() { Runtime::Current().prefs().DeleteAll(); }

// The store is looked up once, when the batch is built, and handed to PrefBatch.
Prefs::Batch::Batch() : PrefBatch(Runtime::Current().prefs()) {}

}  // namespace engine
