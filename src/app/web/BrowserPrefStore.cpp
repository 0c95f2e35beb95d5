/*
 * Wraps another preference store: reads go straight to it, while a write is applied there first
 * and then recorded as a JSON text in the page's journal. The constructor fetches the page's
 * pending records and applies them to the wrapped store directly, so a replay adds no records of
 * its own. The shapes that the setters record and the branches of Replay must match, since one
 * reads what the other wrote.
 */
#include "app/web/BrowserPrefStore.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/BitCast.h"
#include "engine/core/Log.h"

namespace app::web {

namespace {

using nlohmann::json;

// The page's side, in web/pre.js.
EM_JS(void, JournalAppend, (const char* record), { Module.savedData.journalAppend(UTF8ToString(record)); });
EM_JS(char*, JournalPending, (), { return stringToNewUTF8(JSON.stringify(Module.savedData.journalPending())); });
EM_JS(void, SaveSoon, (), { Module.savedData.saveSoon(); });

// One write as the journal keeps it (a float by its bits, so that every bit survives).
void Journal(const json& record) {
  // Recorded before the copy is asked for, so a tab closed in between still has the write.
  JournalAppend(record.dump().c_str());
  SaveSoon();
}

}  // namespace

BrowserPrefStore::BrowserPrefStore(std::unique_ptr<engine::PrefStore> saved, engine::Logger& log) : saved_(std::move(saved)), log_(log) {
  // stringToNewUTF8 allocates with malloc, so the text is ours to free once it is parsed.
  char* text = JournalPending();
  json pending = json::parse(text, nullptr, false);
  std::free(text);
  int replayed = 0, refused = 0;
  engine::PrefBatch batch(*saved_);
  // Text that does not parse gives a discarded value instead of an exception; that is no array, so
  // nothing is replayed.
  if (pending.is_array()) {
    for (const json& record : pending) {
      if (record.is_string() && Replay(record.get<std::string>())) ++replayed;
      else ++refused;
    }
  }
  if (refused > 0) log_.Write(engine::LogLevel::Warning, "prefs: " + std::to_string(refused) + " journal records are not writes; left out");
  if (replayed == 0) return;
  log_.Write(engine::LogLevel::Info, "prefs: " + std::to_string(replayed) + " writes replayed from the journal");
  SaveSoon();
}

bool BrowserPrefStore::Replay(const std::string& text) {
  json record = json::parse(text, nullptr, false);
  if (!record.is_object()) return false;
  const std::string op = record.value("op", "");
  const json& key = record.contains("key") ? record["key"] : json();
  const json& value = record.contains("value") ? record["value"] : json();
  // Comes before the key check because a clear record has no key.
  if (op == "clear") {
    saved_->DeleteAll();
  } else if (!key.is_string()) {
    return false;
  } else if (op == "delete") {
    saved_->DeleteKey(key.get<std::string>());
  } else if (op == "int" && value.is_number_integer()) {
    saved_->SetInt(key.get<std::string>(), value.get<std::int32_t>());
  } else if (op == "float" && value.is_number_integer()) {
    // 1.0f was recorded as the integer 1065353216 (0x3F800000) and comes back from those same
    // bits.
    saved_->SetFloat(key.get<std::string>(), engine::BitCast<float>(value.get<std::int32_t>()));
  } else {
    return false;
  }
  return true;
}

void BrowserPrefStore::SetInt(std::string_view key, std::int32_t value) {
  saved_->SetInt(key, value);
  Journal({{"op", "int"}, {"key", key}, {"value", value}});
}

void BrowserPrefStore::SetFloat(std::string_view key, float value) {
  saved_->SetFloat(key, value);
  // A NaN is refused by the store and leaves nothing to keep.
  if (!std::isnan(value)) Journal({{"op", "float"}, {"key", key}, {"value", engine::BitCast<std::int32_t>(value)}});
}

void BrowserPrefStore::DeleteKey(std::string_view key) {
  saved_->DeleteKey(key);
  Journal({{"op", "delete"}, {"key", key}});
}

void BrowserPrefStore::DeleteAll() {
  saved_->DeleteAll();
  Journal({{"op", "clear"}});
}

}  // namespace app::web
