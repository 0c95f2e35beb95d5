// The SQLite preference store (prefs.db through SqlitePrefFile). Every row is read into
// memory on opening and reads never touch the file. Each write, or each batch of writes,
// is committed as one transaction before the call returns.
//
// Nothing the file does loses what the player sees: a damaged file gives up every row
// that still reads into a fresh store and is kept aside; a file that cannot be written
// (a write-protected file or folder, a full disk, another program holding it) is read so
// that progress shows, and the changes wait in memory, tried again at later writes (at
// most every few seconds while there is no connection that writes) and when the store
// closes. saveProblem() says why meanwhile, for the player to be told.
#pragma once

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/MemoryPrefStore.h"
#include "engine/core/PrefStore.h"
#include "engine/prefs/SqlitePrefFile.h"

namespace engine {

class Logger;

class SqlitePrefStore final : public PrefStore {
 public:
  /// The store at path, its folder created if missing. Never fails: at worst it lives in
  /// memory and keeps trying to reach the file. log must outlive the store.
  static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, Logger& log);
  /// Tries once more to save what is held back.
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  std::int32_t GetInt(std::string_view key) const override { return memory_.GetInt(key); }
  float GetFloat(std::string_view key) const override { return memory_.GetFloat(key); }
  bool HasKey(std::string_view key) const override { return memory_.HasKey(key); }

  void SetInt(std::string_view key, std::int32_t value) override;
  void SetFloat(std::string_view key, float value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  void BeginBatch() override { ++batchDepth_; }
  void EndBatch() override;

  std::string saveProblem() const override { return problem_; }

  /// Saves what is held back now, reaching for the file whatever the time since the last
  /// try; true when nothing is held back any more.
  bool SaveHeldBack() { return Save(true); }

 private:
  SqlitePrefStore(std::string path, Logger& log) : memory_(&log), path_(std::move(path)), log_(log) {}

  /// A key changed in memory; saved at once outside a batch.
  void Changed(std::string_view key);
  /// Commits the held-back changes, reaching for the file first when there is no writing
  /// connection (when force, or when the last try is a while ago).
  bool Save(bool force);
  /// Gets a writing connection to the file, taking in its rows (a damaged file's salvage
  /// included) under the changes made meanwhile; when the file can only be read, reads it
  /// once so that progress shows. False when saving cannot work yet.
  bool Connect(bool force);
  /// The file's rows into memory, under whatever changed in memory since; a read that
  /// finds damage recovers the file.
  bool TakeInRows(const SqlitePrefFile& file);
  void TakeIn(PrefRow&& row);
  /// A damaged file: its rows salvaged into memory, the file replaced by the whole memory.
  bool Recover(const std::string& why);
  /// Puts the whole memory in a new file at the path (keeping what stood there) and connects.
  bool Rebuild(std::string& keptAs, std::string& reason);
  /// Saving does not work: says why, once for a spell of failures; returns false.
  bool Unsaved(std::string reason);
  /// Saving works (again): ends a spell of failures with a log line.
  void Saved();

  MemoryPrefStore memory_;
  std::string path_;
  Logger& log_;
  std::unique_ptr<SqlitePrefFile> file_;  // a writing connection, or null
  // What memory holds that the file does not yet.
  std::set<std::string, std::less<>> heldBack_;
  bool heldBackDeleteAll_ = false;
  int batchDepth_ = 0;
  std::string problem_;
  int failedSaves_ = 0;
  bool read_ = false;  // the file's rows are in memory
  std::chrono::steady_clock::time_point nextConnect_{};
};

/// The SQLite store at path (SqlitePrefStore), its folder created if missing. A damaged
/// file gives up the rows that still read into a fresh store and is kept as
/// `<path>.corrupt-<unix time>`; a file that cannot be written is read and the changes
/// saved when it can be. Never throws. log must outlive the store.
std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, Logger& log);

}  // namespace engine
