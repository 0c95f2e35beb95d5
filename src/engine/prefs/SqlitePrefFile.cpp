#include "engine/prefs/SqlitePrefFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

#include "engine/core/BitCast.h"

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

// No store of the game comes near these: a file past them is not a store of ours, and
// reading it must not take the memory or the time a hostile file asks for.
constexpr int kMaxValueBytes = 1 << 20;
constexpr size_t kMaxRows = 1 << 16;

// Also what SQLite keeps in sqlite_master for our table, which tells a table of ours from
// another one of the same name.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

std::string Describe(sqlite3* db, int rc) {
  const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return std::string(message) + " (SQLite error " + std::to_string(rc) + ")";
}

// What a fresh store cures. A lock held by another copy of the game, a full disk or a
// folder we may not write to are not the file's fault: moving it aside would hide the
// player's progress for nothing.
bool IsDamage(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_TOOBIG:
    case SQLITE_ERROR:  // our statements do not fit the tables found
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

/// The table's schema: SQLITE_OK with ours true, false (a foreign table) or, in present,
/// false when there is no table yet.
int ReadSchema(sqlite3* db, bool& present, bool& ours, std::string& found) {
  std::vector<std::string> rows;
  int rc = QueryTexts(db, "SELECT sql FROM sqlite_master WHERE name = 'prefs'", rows);
  present = !rows.empty();
  ours = rows == std::vector<std::string>{kCreateTable};
  found = present ? rows[0] : "";
  return rc;
}

/// The row under select (key, type, value) when it holds a value of ours.
std::optional<PrefRow> RowOf(sqlite3_stmt* select) {
  if (sqlite3_column_type(select, 0) != SQLITE_TEXT || sqlite3_column_type(select, 1) != SQLITE_INTEGER ||
      sqlite3_column_type(select, 2) != SQLITE_INTEGER) {
    return std::nullopt;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
  std::string key(text, static_cast<size_t>(sqlite3_column_bytes(select, 0)));
  const sqlite3_int64 type = sqlite3_column_int64(select, 1);
  const sqlite3_int64 value = sqlite3_column_int64(select, 2);
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  const auto bits = static_cast<std::int32_t>(value);
  if (type == kIntType) return PrefRow{std::move(key), bits};
  const float number = BitCast<float>(bits);
  if (type != kFloatType || std::isnan(number)) return std::nullopt;
  return PrefRow{std::move(key), number};
}

int BindKey(sqlite3_stmt* statement, std::string_view key) {
  // An empty string_view may hold a null pointer, which SQLite would bind as NULL.
  const char* text = key.data() != nullptr ? key.data() : "";
  return sqlite3_bind_text64(statement, 1, text, key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* upsert, const PrefValue& value) {
  const bool isFloat = std::holds_alternative<float>(value);
  const std::int32_t bits = isFloat ? BitCast<std::int32_t>(std::get<float>(value)) : std::get<std::int32_t>(value);
  int rc = sqlite3_bind_int(upsert, 2, isFloat ? kFloatType : kIntType);
  return rc == SQLITE_OK ? sqlite3_bind_int(upsert, 3, bits) : rc;
}

/// Steps a write statement and readies it for the next use; SQLITE_OK when it ran.
int Run(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);  // keys are bound without a copy
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// "file:" URI of a path, every byte that a URI could read otherwise escaped.
std::string FileUri(const std::string& path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

bool Fsync(const std::string& path, int flags) {
  int fd = open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  close(fd);
  return ok;
}

/// A name beside path that nothing uses yet, with -wal and -shm free too.
std::string FreeAsideName(const std::string& path) {
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  const std::string stamp = path + ".corrupt-" + std::to_string(seconds.count());
  std::string name = stamp;
  for (int n = 2; PathExists(name) || PathExists(name + "-wal") || PathExists(name + "-shm"); ++n) {
    name = stamp + "." + std::to_string(n);
  }
  return name;
}

/// Writes rows into a new store at path (which must not exist) and closes it with
/// everything in the main file, synced.
bool WriteNewStore(const std::string& path, const std::vector<PrefRow>& rows, std::string& reason) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](const char* what) {
    reason = std::string(what) + ": " + Describe(db, rc);
    sqlite3_close(db);
    return false;
  };
  if (rc != SQLITE_OK) return fail("creating the store");
  std::vector<std::string> answer;
  if ((rc = QueryTexts(db, "PRAGMA journal_mode=WAL", answer)) != SQLITE_OK) return fail("turning on WAL");
  if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail("setting synchronous");
  if ((rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail("writing the store");
  if ((rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail("creating the table");
  sqlite3_stmt* upsert = nullptr;
  if ((rc = sqlite3_prepare_v2(db, kUpsert, -1, &upsert, nullptr)) != SQLITE_OK) return fail("writing the keys");
  for (const PrefRow& row : rows) {
    rc = BindKey(upsert, row.key);
    if (rc == SQLITE_OK) rc = BindValue(upsert, row.value);
    if (rc == SQLITE_OK) rc = Run(upsert);
    if (rc != SQLITE_OK) break;
  }
  sqlite3_finalize(upsert);
  if (rc != SQLITE_OK) return fail("writing the keys");
  if ((rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail("writing the store");
  // Everything into the main file, so that the file alone is the whole store once renamed.
  if ((rc = sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return fail("writing the store");
  }
  if ((rc = sqlite3_close(db)) != SQLITE_OK) {
    reason = "closing the new store: " + Describe(nullptr, rc);
    return false;
  }
  if (!Fsync(path, O_RDONLY)) {
    reason = "syncing the new store failed";
    return false;
  }
  return true;
}

/// The file is shorter than its header says it is: its end was cut off. SQLite reads the
/// missing bytes as zeros and may find no fault, while the values there are gone. (Only
/// without a -wal: until a checkpoint ends, the file may lag behind its header.)
bool EndIsMissing(const std::string& path, std::string& reason) {
  std::error_code error;
  if (fs::exists(path + "-wal", error) && fs::file_size(path + "-wal", error) > 0) return false;
  const std::uintmax_t size = fs::file_size(path, error);
  unsigned char header[100];
  FILE* file = error ? nullptr : std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  const bool whole = std::fread(header, 1, sizeof header, file) == sizeof header;
  std::fclose(file);
  auto word = [&header](int at) {
    return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 | std::uint32_t{header[at + 2]} << 8 |
           header[at + 3];
  };
  if (!whole || std::memcmp(header, "SQLite format 3", 16) != 0) return false;
  const std::uint32_t pageSize = header[16] == 0 && header[17] == 1 ? 65536u : (std::uint32_t{header[16]} << 8 | header[17]);
  // The page count is trusted only while the file's change counter matches it.
  if (word(92) != word(24)) return false;
  const std::uintmax_t expected = std::uintmax_t{word(28)} * pageSize;
  if (size >= expected) return false;
  reason = "the file is " + std::to_string(size) + " bytes, shorter than the " + std::to_string(expected) +
           " its header gives: its end is missing";
  return true;
}

void RemoveStoreFiles(const std::string& path) {
  std::error_code error;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(path + suffix, error);
}

}  // namespace

// --- Opening ---------------------------------------------------------------------------------

SqlitePrefFile::~SqlitePrefFile() {
  for (sqlite3_stmt* statement : {begin_, commit_, rollback_, upsert_, deleteKey_, deleteAll_}) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

std::unique_ptr<SqlitePrefFile> SqlitePrefFile::Open(const std::string& path, Mode mode, Problem& problem) {
  std::string name = path;
  int flags = mode == Mode::Write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
  if (mode == Mode::ReadImmutable) {
    flags |= SQLITE_OPEN_URI;
    name = FileUri(path) + "?immutable=1";
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  // The handle exists even when opening failed; the file object closes it either way.
  std::unique_ptr<SqlitePrefFile> file(new SqlitePrefFile(db));
  // Closing would fold a -wal into the file and delete it: a store that cannot be used
  // is left as it was found, to be kept aside whole.
  auto fail = [&](const std::string& what, int code) {
    problem = {code & 0xff, IsDamage(code), what + ": " + Describe(db, code)};
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return nullptr;
  };
  auto damaged = [&](std::string reason) {
    problem = {SQLITE_CORRUPT, true, std::move(reason)};
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return nullptr;
  };
  if (rc != SQLITE_OK) return fail("opening", rc);
  if (std::string cut; EndIsMissing(path, cut)) return damaged(cut);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);

  // SQLite opens any file without complaint; the first read tells garbage from a store.
  // The quick check misses keys out of order and mangled text, which this one finds.
  std::vector<std::string> rows;
  if ((rc = QueryTexts(db, "PRAGMA integrity_check", rows)) != SQLITE_OK) return fail("integrity check", rc);
  if (rows.size() != 1 || rows[0] != "ok") {
    return damaged("integrity check: " + (rows.empty() ? std::string("no answer") : rows[0]) +
                   (rows.size() > 1 ? " (and " + std::to_string(rows.size() - 1) + " more)" : ""));
  }
  bool present = false, ours = false;
  std::string found;
  if ((rc = ReadSchema(db, present, ours, found)) != SQLITE_OK) return fail("reading the schema", rc);
  if (present && !ours) return damaged("the prefs table is not ours: " + found);
  // A valid database without our table reads as a store without keys.
  if (mode != Mode::Write) return file;

  file->writable_ = sqlite3_db_readonly(db, "main") == 0;
  if (!file->writable_) {
    file->readOnlyReason_ = "the file is write-protected";
    return file;
  }
  rc = QueryTexts(db, "PRAGMA journal_mode=WAL", rows);
  if (rc != SQLITE_OK || rows.size() != 1 || rows[0] != "wal") {
    // A folder that takes no new files cannot hold the -wal beside the store.
    if (rc != SQLITE_OK && IsDamage(rc)) return fail("turning on WAL", rc);
    file->writable_ = false;
    file->readOnlyReason_ = rc != SQLITE_OK ? "turning on WAL: " + Describe(db, rc) : "the journal cannot be switched to WAL";
    return file;
  }
  if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return fail("setting synchronous", rc);
  }
  if (!present && (rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return fail("creating the table", rc);
  }
  if (!file->Prepare(problem)) return nullptr;
  return file;
}

bool SqlitePrefFile::Prepare(Problem& problem) {
  const struct {
    sqlite3_stmt** statement;
    const char* sql;
  } statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_, kUpsert},
      {&deleteKey_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
  };
  for (const auto& entry : statements) {
    int rc = sqlite3_prepare_v3(db_, entry.sql, -1, SQLITE_PREPARE_PERSISTENT, entry.statement, nullptr);
    if (rc != SQLITE_OK) {
      problem = {rc & 0xff, IsDamage(rc), "preparing the writes: " + Describe(db_, rc)};
      return false;
    }
  }
  return true;
}

// --- Reading ---------------------------------------------------------------------------------

bool SqlitePrefFile::ReadRows(const std::function<void(PrefRow&&)>& sink, int& unusable, Problem& problem) const {
  bool present = false, ours = false;
  std::string found;
  if (int rc = ReadSchema(db_, present, ours, found); rc != SQLITE_OK || !present) {
    if (rc != SQLITE_OK) problem = {rc & 0xff, IsDamage(rc), "reading the schema: " + Describe(db_, rc)};
    return rc == SQLITE_OK;
  }
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
  size_t count = 0;
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    if ((rc = sqlite3_step(select)) != SQLITE_ROW) break;
    if (++count > kMaxRows) {
      sqlite3_finalize(select);
      problem = {SQLITE_TOOBIG, true, "more than " + std::to_string(kMaxRows) + " keys, which no store of ours holds"};
      return false;
    }
    if (std::optional<PrefRow> row = RowOf(select)) {
      sink(std::move(*row));
    } else {
      ++unusable;
    }
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) {
    problem = {rc & 0xff, IsDamage(rc), "reading the keys: " + Describe(db_, rc)};
    return false;
  }
  return true;
}

PrefSalvage SqlitePrefFile::Salvage(const std::string& path) {
  PrefSalvage salvage;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    db = nullptr;
    if (sqlite3_open_v2((FileUri(path) + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
      sqlite3_close(db);
      salvage.stoppedAtDamage = true;
      return salvage;
    }
  }
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Otherwise a file shorter than its header says refuses every read; this way the pages
  // that are there still read. (The connection only reads.)
  sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
  bool present = false, ours = false;
  std::string found;
  if (ReadSchema(db, present, ours, found) != SQLITE_OK) {
    salvage.stoppedAtDamage = true;
  } else if (ours) {
    // A scan stops at the first damaged page; from the other end it reaches the rows past it.
    std::set<std::string, std::less<>> seen;
    for (const char* sql : {"SELECT key, type, value FROM prefs", "SELECT key, type, value FROM prefs ORDER BY key DESC"}) {
      sqlite3_stmt* select = nullptr;
      int rc = sqlite3_prepare_v2(db, sql, -1, &select, nullptr);
      while ((rc == SQLITE_OK || rc == SQLITE_ROW) && seen.size() < kMaxRows) {
        if ((rc = sqlite3_step(select)) != SQLITE_ROW) break;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_blob(select, 0));
        std::string key(text != nullptr ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        if (!seen.insert(key).second) continue;
        if (std::optional<PrefRow> row = RowOf(select)) {
          salvage.rows.push_back(std::move(*row));
        } else {
          ++salvage.unusable;
        }
      }
      sqlite3_finalize(select);
      if (rc != SQLITE_DONE && rc != SQLITE_ROW) salvage.stoppedAtDamage = true;
    }
  }
  sqlite3_close(db);
  return salvage;
}

// --- Writing ---------------------------------------------------------------------------------

int SqlitePrefFile::Commit(bool deleteAll, const std::vector<PrefChange>& changes, std::string& reason) {
  int rc = Run(begin_);
  if (rc == SQLITE_OK && deleteAll) rc = Run(deleteAll_);
  for (size_t i = 0; rc == SQLITE_OK && i < changes.size(); ++i) {
    const PrefChange& change = changes[i];
    sqlite3_stmt* statement = change.value ? upsert_ : deleteKey_;
    rc = BindKey(statement, change.key);
    if (rc == SQLITE_OK && change.value) rc = BindValue(statement, *change.value);
    rc = rc == SQLITE_OK ? Run(statement) : rc;
    if (rc != SQLITE_OK) sqlite3_clear_bindings(statement);
  }
  // With synchronous=FULL the commit is synced before it returns.
  if (rc == SQLITE_OK) rc = Run(commit_);
  if (rc == SQLITE_OK) return rc;
  reason = Describe(db_, rc);
  if (sqlite3_get_autocommit(db_) == 0) Run(rollback_);
  return rc & 0xff;
}

bool SqlitePrefFile::Replace(const std::string& path, const std::vector<PrefRow>& rows, std::string& keptAs,
                             std::string& reason) {
  keptAs.clear();
  const std::string fresh = path + ".new";
  RemoveStoreFiles(fresh);  // left by a crash while one was being written
  if (!WriteNewStore(fresh, rows, reason)) {
    RemoveStoreFiles(fresh);
    return false;
  }

  // What stands at path is kept, unless it is an empty file alone. The -wal goes first:
  // left behind, it would be replayed into the new store.
  std::error_code error;
  const bool emptyFile = fs::is_regular_file(fs::symlink_status(path, error)) && fs::file_size(path, error) == 0;
  const bool companions = PathExists(path + "-wal") || PathExists(path + "-shm");
  if (companions || (PathExists(path) && !emptyFile)) {
    keptAs = FreeAsideName(path);
    for (const char* suffix : {"-wal", "-shm"}) {
      if (!PathExists(path + suffix)) continue;
      fs::rename(path + suffix, keptAs + suffix, error);
      if (error) {
        reason = "cannot move " + path + suffix + " aside: " + error.message();
        RemoveStoreFiles(fresh);
        return false;
      }
    }
    // A second name for the old file, so that the rename below replaces it in one step;
    // where links are not to be had, it moves aside first.
    if (PathExists(path) && link(path.c_str(), keptAs.c_str()) != 0) {
      fs::rename(path, keptAs, error);
      if (error) {
        reason = "cannot move " + path + " aside: " + error.message();
        RemoveStoreFiles(fresh);
        return false;
      }
    }
  }
  fs::rename(fresh, path, error);
  if (error) {
    reason = "cannot put the new store in place: " + error.message();
    RemoveStoreFiles(fresh);
    return false;
  }
  const fs::path folder = fs::path(path).parent_path();
  Fsync(folder.empty() ? "." : folder.string(), O_RDONLY | O_DIRECTORY);
  return true;
}

}  // namespace engine
