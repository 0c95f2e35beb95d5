#include "engine/prefs/SqlitePrefStore.h"

#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// The type column. A float goes in as its bit pattern in the integer column: as a REAL,
// SQLite's integer affinity would turn -0.0 into 0.
constexpr int kIntType = 0;
constexpr int kFloatType = 1;

// Long enough to outwait another copy of the game committing; short enough that a
// frame never hangs for long behind it.
constexpr int kBusyTimeoutMs = 500;

// Also what SQLite keeps in sqlite_master for our table, which tells a table of ours from
// another one of the same name.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";

std::string Describe(sqlite3* db, int rc) {
  const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return std::string(message) + " (SQLite error " + std::to_string(rc) + ")";
}

// The errors that a fresh store cures. A lock held by another copy of the game, a full
// disk or a folder we may not write to are not the file's fault: moving it aside would
// lose the player's progress for nothing.
bool IsDamage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:  // a directory, or a file we may not read
    case SQLITE_ERROR:     // our statements do not fit the tables found
      return true;
    default:
      return false;
  }
}

bool PathExists(const std::string& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

/// Runs sql and collects the first column of every row as text.
int QueryTexts(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  rows.clear();
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    rows.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

/// Renames the store and its -wal and -shm files to a free `<path>.corrupt-<unix time>`
/// name. The -wal goes first: left behind, it would be replayed into the fresh store.
bool MoveAside(const std::string& path, std::string& movedTo, std::error_code& error) {
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::system_clock::now().time_since_epoch());
  const std::string stamp = path + ".corrupt-" + std::to_string(seconds.count());
  movedTo = stamp;
  for (int n = 2; PathExists(movedTo) || PathExists(movedTo + "-wal") || PathExists(movedTo + "-shm"); ++n) {
    movedTo = stamp + "." + std::to_string(n);
  }
  for (const char* suffix : {"-wal", "-shm", ""}) {
    if (!PathExists(path + suffix)) continue;
    fs::rename(path + suffix, movedTo + suffix, error);
    if (error) return false;
  }
  return true;
}

std::unique_ptr<PrefStore> InMemory(Logger& log, const std::string& why) {
  log.Write(LogLevel::Error, "prefs: " + why + "; this run's preferences live in memory only and are not saved");
  return std::make_unique<MemoryPrefStore>(&log);
}

}  // namespace

// --- Opening ---------------------------------------------------------------------------------

SqlitePrefStore::SqlitePrefStore(sqlite3* db, std::string path, Logger& log)
    : memory_(&log), path_(std::move(path)), log_(log), db_(db) {}

SqlitePrefStore::~SqlitePrefStore() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(deleteKey_);
  sqlite3_finalize(deleteAll_);
  sqlite3_close(db_);
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path, Logger& log, OpenFailure& failure) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The handle exists even when opening failed; the store closes it either way.
  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(db, path, log));
  if (rc != SQLITE_OK) {
    failure = {IsDamage(rc) && PathExists(path), "opening: " + Describe(db, rc)};
    return nullptr;
  }
  if (!store->Load(failure)) {
    // Closing would fold the -wal into the file and delete it; keep the store as found,
    // to be moved aside whole.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return nullptr;
  }
  return store;
}

bool SqlitePrefStore::Load(OpenFailure& failure) {
  auto fail = [&](std::string what, int rc) {
    failure = {IsDamage(rc) && PathExists(path_), std::move(what) + ": " + Describe(db_, rc)};
    return false;
  };
  auto damaged = [&](std::string reason) {
    failure = {true, std::move(reason)};
    return false;
  };

  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // SQLite opens any file without complaint; the first read tells garbage from a store.
  std::vector<std::string> rows;
  if (int rc = QueryTexts(db_, "PRAGMA quick_check", rows); rc != SQLITE_OK) return fail("integrity check", rc);
  if (rows.size() != 1 || rows[0] != "ok") {
    return damaged("integrity check: " + (rows.empty() ? std::string("no answer") : rows[0]));
  }
  // Checked before anything is written, so that a store that is not ours is moved aside
  // as it was found.
  if (int rc = QueryTexts(db_, "SELECT sql FROM sqlite_master WHERE name = 'prefs'", rows); rc != SQLITE_OK) {
    return fail("reading the schema", rc);
  }
  const bool fresh = rows.empty();
  if (!fresh && rows != std::vector<std::string>{kCreateTable}) {
    return damaged("the prefs table is not ours: " + rows[0]);
  }

  if (int rc = QueryTexts(db_, "PRAGMA journal_mode=WAL", rows); rc != SQLITE_OK) return fail("turning on WAL", rc);
  if (rows.size() != 1 || rows[0] != "wal") {
    failure = {false, "the journal cannot be switched to WAL"};
    return false;
  }
  if (int rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
    return fail("setting synchronous", rc);
  }
  if (fresh) {
    if (int rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      return fail("creating the table", rc);
    }
  }

  const struct {
    sqlite3_stmt** statement;
    const char* sql;
  } writes[] = {
      {&upsert_,
       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&deleteKey_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
  };
  for (const auto& write : writes) {
    int rc = sqlite3_prepare_v3(db_, write.sql, -1, SQLITE_PREPARE_PERSISTENT, write.statement, nullptr);
    if (rc != SQLITE_OK) return fail("preparing the writes", rc);
  }

  sqlite3_stmt* select = nullptr;
  if (int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr); rc != SQLITE_OK) {
    return fail("reading the keys", rc);
  }
  int rc;
  int unreadable = 0;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    if (!LoadRow(select)) ++unreadable;
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return fail("reading the keys", rc);
  if (unreadable > 0) {
    log_.Write(LogLevel::Warning, "prefs: " + path_ + ": ignored " + std::to_string(unreadable) +
                                      " rows that hold no 32-bit integer or float; those keys read as missing");
  }
  return true;
}

bool SqlitePrefStore::LoadRow(sqlite3_stmt* select) {
  if (sqlite3_column_type(select, 0) != SQLITE_TEXT || sqlite3_column_type(select, 1) != SQLITE_INTEGER ||
      sqlite3_column_type(select, 2) != SQLITE_INTEGER) {
    return false;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
  std::string_view key(text, static_cast<size_t>(sqlite3_column_bytes(select, 0)));
  const sqlite3_int64 type = sqlite3_column_int64(select, 1);
  const sqlite3_int64 value = sqlite3_column_int64(select, 2);
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  const auto bits = static_cast<std::int32_t>(value);
  if (type == kIntType) {
    memory_.SetInt(key, bits);
    return true;
  }
  const float number = std::bit_cast<float>(bits);
  if (type != kFloatType || std::isnan(number)) return false;
  memory_.SetFloat(key, number);
  return true;
}

// --- Writes ----------------------------------------------------------------------------------

void SqlitePrefStore::SetInt(std::string_view key, std::int32_t value) {
  memory_.SetInt(key, value);
  Upsert(key, kIntType, value);
}

void SqlitePrefStore::SetFloat(std::string_view key, float value) {
  if (!memory_.TrySetFloat(key, value)) return;
  Upsert(key, kFloatType, std::bit_cast<std::int32_t>(value));
}

void SqlitePrefStore::DeleteKey(std::string_view key) {
  memory_.DeleteKey(key);
  Commit(deleteKey_, BindKey(deleteKey_, key), key);
}

void SqlitePrefStore::DeleteAll() {
  memory_.DeleteAll();
  Commit(deleteAll_, SQLITE_OK, {});
}

void SqlitePrefStore::Upsert(std::string_view key, int type, std::int32_t bits) {
  int rc = BindKey(upsert_, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, type);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 3, bits);
  Commit(upsert_, rc, key);
}

int SqlitePrefStore::BindKey(sqlite3_stmt* statement, std::string_view key) {
  // An empty string_view may hold a null pointer, which SQLite would bind as NULL.
  const char* text = key.data() != nullptr ? key.data() : "";
  return sqlite3_bind_text64(statement, 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void SqlitePrefStore::Commit(sqlite3_stmt* statement, int bindResult, std::string_view key) {
  int rc = bindResult;
  if (rc == SQLITE_OK) {
    // In autocommit mode each statement is its own transaction, committed (and, with
    // synchronous=FULL, synced) before step returns.
    rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  const std::string reason = rc == SQLITE_OK ? std::string() : Describe(db_, rc);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);  // the key was bound without a copy
  if (rc == SQLITE_OK) {
    if (writesFailing_) {
      log_.Write(LogLevel::Info, "prefs: writes to " + path_ + " succeed again after " +
                                     std::to_string(failedWrites_) + " failed");
      writesFailing_ = false;
      failedWrites_ = 0;
    }
    return;
  }
  ++failedWrites_;
  if (writesFailing_) return;
  writesFailing_ = true;
  const std::string what = statement == upsert_      ? "writing key " + Quoted(key)
                           : statement == deleteKey_ ? "deleting key " + Quoted(key)
                                                     : std::string("deleting every key");
  log_.Write(LogLevel::Error, "prefs: " + what + " to " + path_ + " failed: " + reason +
                                  "; the value holds in memory for this run, and later failures are counted quietly");
}

// --- The factory -------------------------------------------------------------------------------

std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, Logger& log) {
  // SQLite would take an empty name for a temporary file, lost on closing.
  if (path.empty()) return InMemory(log, "no path given for the store");
  const fs::path parent = fs::path(path).parent_path();
  std::error_code error;
  if (!parent.empty()) fs::create_directories(parent, error);
  if (error) return InMemory(log, "cannot create the folder of " + path + ": " + error.message());

  SqlitePrefStore::OpenFailure failure;
  if (auto store = SqlitePrefStore::Open(path, log, failure)) return store;
  if (!failure.damaged) return InMemory(log, "cannot open " + path + ": " + failure.reason);

  std::string movedTo;
  if (!MoveAside(path, movedTo, error)) {
    return InMemory(log, path + " is damaged (" + failure.reason + ") and cannot be moved aside: " + error.message());
  }
  log.Write(LogLevel::Warning, "prefs: " + path + " is damaged (" + failure.reason + "); moved it to " + movedTo +
                                   " and started a fresh store");
  if (auto store = SqlitePrefStore::Open(path, log, failure)) return store;
  return InMemory(log, "cannot start a fresh store at " + path + ": " + failure.reason);
}

}  // namespace engine
