#include "engine/prefs/SqlitePrefStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// While no connection writes, a later write reaches for the file again at most this
// often: each try opens and checks the file, too slow for every frame of a slider drag.
constexpr std::chrono::seconds kReconnectInterval{2};

// Names in a log line: at most this many, then a count.
constexpr size_t kKeysNamed = 12;

/// A file at path that holds at least one byte.
bool HasContent(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error) && fs::file_size(path, error) > 0 && !error;
}

/// A key as a log line may show it: quoted, with bytes outside printable ASCII escaped
/// (keys from a damaged file may hold anything).
std::string Quoted(std::string_view key) {
  static const char* kHex = "0123456789abcdef";
  std::string quoted = "\"";
  for (unsigned char c : key) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      quoted += static_cast<char>(c);
    } else {
      quoted += "\\x";
      quoted += kHex[c >> 4];
      quoted += kHex[c & 15];
    }
  }
  return quoted + "\"";
}

template <class Keys>
std::string Named(const Keys& keys) {
  std::string text;
  size_t named = 0;
  for (const auto& key : keys) {
    if (named == kKeysNamed) {
      text += " and " + std::to_string(keys.size() - named) + " more";
      break;
    }
    text += (named++ == 0 ? "" : ", ") + Quoted(key);
  }
  return text;
}

std::string SalvageSummary(const PrefSalvage& salvage) {
  std::vector<std::string> keys;
  for (const PrefRow& row : salvage.rows) keys.push_back(row.key);
  std::string text = "saved " + std::to_string(keys.size()) + (keys.size() == 1 ? " key" : " keys");
  if (!keys.empty()) text += " (" + Named(keys) + ")";
  if (salvage.unusable > 0) {
    text += ", lost " + std::to_string(salvage.unusable) + (salvage.unusable == 1 ? " row" : " rows") +
            " that held no value of ours";
  }
  if (salvage.stoppedAtDamage) text += "; what stood on the damaged pages is lost";
  return text;
}

}  // namespace

// --- Opening and closing ---------------------------------------------------------------------

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path, Logger& log) {
  std::unique_ptr<SqlitePrefStore> store(new SqlitePrefStore(path, log));
  // SQLite would take an empty name for a temporary file, lost on closing.
  if (path.empty()) {
    store->Unsaved("no path was given for the store");
  } else {
    store->Connect(true);
  }
  return store;
}

SqlitePrefStore::~SqlitePrefStore() {
  if (path_.empty() || (heldBack_.empty() && !heldBackDeleteAll_)) return;
  if (!Save(true)) {
    log_.Write(LogLevel::Error, "prefs: closing with " + std::to_string(heldBack_.size() + (heldBackDeleteAll_ ? 1 : 0)) +
                                    " changes that could not be saved to " + path_ + ": " + problem_);
  }
}

std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, Logger& log) {
  return SqlitePrefStore::Open(path, log);
}

bool SqlitePrefStore::Connect(bool force) {
  if (path_.empty()) return false;
  const auto now = std::chrono::steady_clock::now();
  if (!force && now < nextConnect_) return false;
  nextConnect_ = now + kReconnectInterval;

  std::error_code error;
  const fs::path folder = fs::path(path_).parent_path();
  if (!folder.empty()) fs::create_directories(folder, error);
  if (error) return Unsaved("cannot create the folder of " + path_ + ": " + error.message());

  std::string keptAs, reason;
  const fs::file_status status = fs::symlink_status(path_, error);
  if (!fs::exists(status) || (fs::is_regular_file(status) && fs::file_size(path_, error) == 0 && !error)) {
    // Nothing to read: a first start. An empty file is no store we made (a new one is
    // written beside it and renamed into place), so whatever it held is gone: say so.
    if (fs::exists(status) && !read_) {
      log_.Write(LogLevel::Warning, "prefs: " + path_ + " is empty (0 bytes): no saved progress could be read from it; "
                                    "starting a fresh store");
    }
    read_ = true;
    return Rebuild(keptAs, reason) || Unsaved("cannot create " + path_ + ": " + reason);
  }

  SqlitePrefFile::Problem problem;
  std::unique_ptr<SqlitePrefFile> file = SqlitePrefFile::Open(path_, SqlitePrefFile::Mode::Write, problem);
  if (file != nullptr && file->writable()) {
    // Taken in again when saving comes back after a read-only spell: the file may have
    // changed meanwhile, and what changed here since stays on top.
    if (!TakeInRows(*file)) return false;
    file_ = std::move(file);
    return true;
  }
  if (file != nullptr) {
    return TakeInRows(*file) && Unsaved("cannot write " + path_ + ": " + file->readOnlyReason());
  }
  if (problem.damaged) return Recover(problem.reason);
  if (problem.code == SQLITE_BUSY || problem.code == SQLITE_LOCKED) {
    return Unsaved(path_ + " is held by another program: " + problem.reason);
  }
  // Neither damaged nor busy: most often a folder that takes no new files, so that SQLite
  // cannot make the -shm it needs beside the store. Read-only connections may still read.
  for (SqlitePrefFile::Mode mode : {SqlitePrefFile::Mode::Read, SqlitePrefFile::Mode::ReadImmutable}) {
    // Taken as it stands, the main file would miss what a -wal beside it holds.
    if (mode == SqlitePrefFile::Mode::ReadImmutable && HasContent(path_ + "-wal")) break;
    SqlitePrefFile::Problem readProblem;
    if (auto reader = SqlitePrefFile::Open(path_, mode, readProblem)) {
      return TakeInRows(*reader) && Unsaved("cannot write " + path_ + ": " + problem.reason);
    }
    if (readProblem.damaged) return Recover(readProblem.reason);
  }
  // A folder, or a file we may not read, at the path: no store is to be had there. Any
  // other failure (an I/O error, a full disk) may pass; the file is left alone.
  if (problem.code == SQLITE_CANTOPEN && !HasContent(path_ + "-wal")) return Recover(problem.reason);
  return Unsaved("cannot read " + path_ + ": " + problem.reason);
}

bool SqlitePrefStore::TakeInRows(const SqlitePrefFile& file) {
  int unusable = 0;
  SqlitePrefFile::Problem problem;
  if (!file.ReadRows([this](PrefRow&& row) { TakeIn(std::move(row)); }, unusable, problem)) {
    return problem.damaged ? Recover(problem.reason) : Unsaved("cannot read " + path_ + ": " + problem.reason);
  }
  if (unusable > 0 && !read_) {
    log_.Write(LogLevel::Warning, "prefs: " + path_ + ": ignored " + std::to_string(unusable) +
                                      " rows that hold no 32-bit integer or float; those keys read as missing");
  }
  read_ = true;
  return true;
}

void SqlitePrefStore::TakeIn(PrefRow&& row) {
  if (heldBackDeleteAll_ || heldBack_.find(row.key) != heldBack_.end()) return;
  if (const auto* number = std::get_if<std::int32_t>(&row.value)) {
    memory_.SetInt(row.key, *number);
  } else {
    memory_.SetFloat(row.key, std::get<float>(row.value));
  }
}

bool SqlitePrefStore::Recover(const std::string& why) {
  const PrefSalvage salvage = SqlitePrefFile::Salvage(path_);
  for (PrefRow row : salvage.rows) TakeIn(std::move(row));
  read_ = true;
  std::string keptAs, reason;
  if (!Rebuild(keptAs, reason)) {
    return Unsaved(path_ + " is damaged (" + why + ") and cannot be replaced (" + reason + "); " + SalvageSummary(salvage) +
                   " for this run");
  }
  log_.Write(LogLevel::Warning, "prefs: " + path_ + " is damaged (" + why + "); " + SalvageSummary(salvage) +
                                    " into a fresh store, and kept the damaged file as " + keptAs);
  return true;
}

bool SqlitePrefStore::Rebuild(std::string& keptAs, std::string& reason) {
  if (!SqlitePrefFile::Replace(path_, memory_.Rows(), keptAs, reason)) return false;
  SqlitePrefFile::Problem problem;
  std::unique_ptr<SqlitePrefFile> file = SqlitePrefFile::Open(path_, SqlitePrefFile::Mode::Write, problem);
  if (file == nullptr || !file->writable()) {
    reason = "the new store cannot be opened: " + (file == nullptr ? problem.reason : file->readOnlyReason());
    return false;
  }
  file_ = std::move(file);
  // The new file holds the whole memory: nothing is held back any more.
  heldBack_.clear();
  heldBackDeleteAll_ = false;
  Saved();
  return true;
}

// --- Writes ----------------------------------------------------------------------------------

void SqlitePrefStore::SetInt(std::string_view key, std::int32_t value) {
  memory_.SetInt(key, value);
  Changed(key);
}

void SqlitePrefStore::SetFloat(std::string_view key, float value) {
  if (memory_.TrySetFloat(key, value)) Changed(key);
}

void SqlitePrefStore::DeleteKey(std::string_view key) {
  memory_.DeleteKey(key);
  Changed(key);
}

void SqlitePrefStore::DeleteAll() {
  memory_.DeleteAll();
  heldBack_.clear();
  heldBackDeleteAll_ = true;
  if (batchDepth_ == 0) Save(false);
}

void SqlitePrefStore::EndBatch() {
  if (batchDepth_ > 0 && --batchDepth_ == 0) Save(false);
}

void SqlitePrefStore::Changed(std::string_view key) {
  if (heldBack_.find(key) == heldBack_.end()) heldBack_.emplace(key);
  if (batchDepth_ == 0) Save(false);
}

bool SqlitePrefStore::Save(bool force) {
  if (heldBack_.empty() && !heldBackDeleteAll_) return true;
  if (file_ == nullptr && !Connect(force)) {
    ++failedSaves_;
    return false;
  }
  if (heldBack_.empty() && !heldBackDeleteAll_) return true;  // a rebuilt file holds it all

  std::vector<PrefChange> changes;
  changes.reserve(heldBack_.size());
  for (const std::string& key : heldBack_) changes.push_back({key, memory_.Find(key)});
  std::string reason;
  if (int rc = file_->Commit(heldBackDeleteAll_, changes, reason); rc != SQLITE_OK) {
    ++failedSaves_;
    // The file or its -wal turned read-only under a running game: reach for it again later.
    if (rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN) file_.reset();
    std::string what = heldBackDeleteAll_ ? "deleting every key" : "";
    if (!heldBack_.empty()) {
      what += (what.empty() ? "writing " : " and writing ") + std::string(heldBack_.size() == 1 ? "key " : "keys ") +
              Named(heldBack_);
    }
    return Unsaved(what + " to " + path_ + " failed: " + reason);
  }
  heldBack_.clear();
  heldBackDeleteAll_ = false;
  Saved();
  return true;
}

// --- Telling ---------------------------------------------------------------------------------

bool SqlitePrefStore::Unsaved(std::string reason) {
  // Once for a spell of failures: a full disk must not log once a frame.
  if (problem_.empty()) {
    log_.Write(LogLevel::Error, "prefs: progress cannot be saved: " + reason +
                                    "; what was saved still shows, and changes live in memory until saving works "
                                    "again (it is tried at later writes and on closing)");
  }
  problem_ = std::move(reason);
  return false;
}

void SqlitePrefStore::Saved() {
  if (problem_.empty()) return;
  log_.Write(LogLevel::Info, "prefs: saving to " + path_ + " works again after " + std::to_string(failedSaves_) +
                                 " failed; every change held back is saved");
  problem_.clear();
  failedSaves_ = 0;
}

}  // namespace engine
