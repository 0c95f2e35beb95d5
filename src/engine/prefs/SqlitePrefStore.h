// The SQLite preference store: one table key -> (type, value) in WAL mode with
// synchronous=FULL, so that a write that has returned survives a crash or a power cut.
// Every row is read into memory on opening and reads never touch the file; a row that
// holds no value of ours reads as missing, with a log line.
//
// OpenSqlitePrefStore wraps Open with the recovery policy:
// a damaged file is moved aside and a fresh store started, and when no store can be
// had on disk the run goes on in memory.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/MemoryPrefStore.h"
#include "engine/core/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Logger;

class SqlitePrefStore final : public PrefStore {
 public:
  struct OpenFailure {
    bool damaged = false;  // the file at the path is unusable, rather than busy or unreachable
    std::string reason;
  };

  /// Opens, or creates, the store at path; null with failure filled in when it cannot.
  /// log must outlive the store.
  static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, Logger& log, OpenFailure& failure);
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

 private:
  SqlitePrefStore(sqlite3* db, std::string path, Logger& log);

  /// Configures the connection, checks the file and reads every row; false, with
  /// failure filled in, when the store is unusable.
  bool Load(OpenFailure& failure);
  /// Takes one row into memory; false when it holds no value of ours.
  bool LoadRow(sqlite3_stmt* select);
  void Upsert(std::string_view key, int type, std::int32_t bits);
  static int BindKey(sqlite3_stmt* statement, std::string_view key);
  /// Steps a write statement whose values bound with bindResult, and reports a failure.
  void Commit(sqlite3_stmt* statement, int bindResult, std::string_view key);

  MemoryPrefStore memory_;
  std::string path_;
  Logger& log_;
  sqlite3* db_;
  // Prepared once, kept for the life of the store.
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* deleteKey_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  // Set while writes fail, so that a full disk logs once, not once a frame.
  bool writesFailing_ = false;
  int failedWrites_ = 0;
};

/// The SQLite store at path, its folder created if missing. A store that cannot be opened
/// or read is moved aside as `<path>.corrupt-<unix time>` with a log line and a fresh one
/// is started; when even that fails, the store lives in memory for this run. Never
/// throws. log must outlive the store.
std::unique_ptr<PrefStore> OpenSqlitePrefStore(const std::string& path, Logger& log);

}  // namespace engine
