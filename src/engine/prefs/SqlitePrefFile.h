// The file side of the SQLite preference store: one connection to prefs.db (WAL,
// synchronous=FULL, one table key -> type, value), the full integrity check on opening,
// the rows it holds, commits of several changes in one transaction, the reading of every
// row that still reads from a damaged file, and a fresh file put in place in one rename
// with the old one kept aside.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/PrefStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// One key's change: a value to store, or nullopt to delete the key.
struct PrefChange {
  std::string_view key;
  std::optional<PrefValue> value;
};

/// What a salvage of a damaged file found.
struct PrefSalvage {
  std::vector<PrefRow> rows;
  /// Rows that read but hold no value of ours (a foreign type, a key that is not text).
  int unusable = 0;
  /// A scan stopped at damage: rows on the damaged pages are lost, and cannot be counted.
  bool stoppedAtDamage = false;
};

class SqlitePrefFile {
 public:
  enum class Mode {
    Write,          // read and write; falls back to reading when the file is write-protected
    Read,           // read only
    ReadImmutable,  // read only, taking the file as it stands: for a folder where no -shm can be made
  };

  struct Problem {
    int code = 0;  // SQLite's result code
    bool damaged = false;  // the file is unusable, rather than busy, locked or unreachable
    std::string reason;
  };

  /// Opens the store at path (it must exist), runs the full integrity check and checks the
  /// table is ours (creating it in a valid database that has none, when writable). Null
  /// with problem filled in when it cannot be used.
  static std::unique_ptr<SqlitePrefFile> Open(const std::string& path, Mode mode, Problem& problem);
  ~SqlitePrefFile();
  SqlitePrefFile(const SqlitePrefFile&) = delete;
  SqlitePrefFile& operator=(const SqlitePrefFile&) = delete;

  /// False for a connection that can only read (a write-protected file or folder).
  bool writable() const { return writable_; }
  /// Why a Write-mode connection came out read-only; empty when it is writable.
  const std::string& readOnlyReason() const { return readOnlyReason_; }

  /// Every row that holds a value of ours, to sink; unusable counts the others. False with
  /// problem filled in on a read error.
  bool ReadRows(const std::function<void(PrefRow&&)>& sink, int& unusable, Problem& problem) const;

  /// Commits, in one transaction, the deletion of every key (when deleteAll) and then
  /// each change. A crash leaves all of it or none. SQLite's (primary) result code: on a
  /// failure, with the reason, nothing changed.
  int Commit(bool deleteAll, const std::vector<PrefChange>& changes, std::string& reason);

  /// Every row of ours that still reads in the (damaged) file at path: the table scanned
  /// from its first key up and from its last key down, each until the damage.
  static PrefSalvage Salvage(const std::string& path);

  /// Writes rows into a new store beside path and renames it over path, so that a crash
  /// leaves either the old file or the whole new one. Whatever stood at path (a damaged
  /// store and its -wal and -shm files, or a folder) is kept as `<path>.corrupt-<unix
  /// time>` and that name given in keptAs; an empty file, holding nothing, is simply
  /// replaced. False with the reason when the new store cannot be made or put in place.
  static bool Replace(const std::string& path, const std::vector<PrefRow>& rows, std::string& keptAs,
                      std::string& reason);

 private:
  explicit SqlitePrefFile(sqlite3* db) : db_(db) {}
  bool Prepare(Problem& problem);

  sqlite3* db_;
  bool writable_ = false;
  std::string readOnlyReason_;
  // Prepared once, kept for the life of the connection.
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* deleteKey_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
