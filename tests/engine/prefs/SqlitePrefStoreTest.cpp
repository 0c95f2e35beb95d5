// The SQLite store facing bad outside data: damaged files (what each gives up, what is
// logged, what is kept aside), folders and files it cannot write, rows it did not write, a
// disk that stops taking writes, and batches of writes.
#include "engine/prefs/SqlitePrefStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "engine/testing/FileSizeLimit.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefstest::AsOrdinaryUser;
using prefstest::CapturedLog;
using prefstest::IsRoot;
using prefstest::ScratchDir;
using ::testing::AllOf;
using ::testing::HasSubstr;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

/// Runs sql on the file at path with a plain SQLite connection.
void RunSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

constexpr const char* kOurTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;";

/// A healthy store of 3000 integer keys, about 60 KB over many pages, written in key
/// order as a store that grew would be laid out: the first keys in the first pages.
void WriteLargeStore(const std::string& path) {
  RunSql(path, (std::string(kOurTable) +
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                "INSERT INTO prefs SELECT 'key' || i, 0, i FROM n ORDER BY 1;")
                   .c_str());
}

/// The names in dir that start with prefix; none when dir is no folder.
std::vector<std::string> Entries(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}


/// How many of WriteLargeStore's keys the store holds with their own values.
int LargeStoreKeysIn(const PrefStore& store) {
  int held = 0;
  for (int i = 1; i <= 3000; ++i) held += store.GetInt("key" + std::to_string(i)) == i ? 1 : 0;
  return held;
}

/// Replaces the first occurrence of from (same length) in the file's bytes.
void Overwrite(const std::string& path, const std::string& from, const std::string& to) {
  std::string bytes = ReadFile(path);
  size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  bytes.replace(at, to.size(), to);
  WriteFile(path, bytes);
}

class SqlitePrefStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrefStore> Open() { return OpenSqlitePrefStore(path_, log_.logger); }

  /// Expects store to be a working store on disk at path_: what it saves is there after a
  /// reopen, and the reopen finds nothing wrong.
  void ExpectSavesToDisk(std::unique_ptr<PrefStore> store) {
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->saveProblem(), "");
    store->SetInt("saved", 42);
    store.reset();
    log_.lines.clear();
    store = Open();
    EXPECT_EQ(store->GetInt("saved"), 42);
    EXPECT_TRUE(log_.lines.empty()) << log_.All();
  }

  ScratchDir dir_;
  std::string path_ = dir_ / "prefs.db";
  CapturedLog log_;
};

// --- Damaged stores ---------------------------------------------------------------------------

struct Damage {
  const char* name;
  std::function<void(const std::string& path)> make;
  // How many of the large store's 3000 keys come through (0 for the others).
  int leastSaved;
  int mostSaved;
  bool needsPermissions = false;  // root reads any file
  int otherKeys = 0;              // rows saved that may not be the large store's own
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedStore : public SqlitePrefStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStore, GivesUpEveryRowThatStillReadsIntoAFreshStoreAndIsKeptAside) {
  const Damage& damage = GetParam();
  damage.make(path_);
  const bool wasFile = fs::is_regular_file(path_);
  const std::string original = wasFile ? ReadFile(path_) : "";
  const std::uintmax_t fileSize = wasFile ? fs::file_size(path_) : 0;

  auto check = [&] {
    std::unique_ptr<PrefStore> store = Open();

    ASSERT_EQ(log_.lines.size(), 1u) << log_.All();
    EXPECT_EQ(log_.lines[0].level, LogLevel::Warning);
    EXPECT_THAT(log_.lines[0].text, AllOf(HasSubstr(path_), HasSubstr("damaged"), HasSubstr(".corrupt-")));
    const int saved = LargeStoreKeysIn(*store);
    EXPECT_GE(saved, damage.leastSaved);
    EXPECT_LE(saved, damage.mostSaved);
    const size_t at = log_.lines[0].text.find("saved ");
    ASSERT_NE(at, std::string::npos) << log_.lines[0].text;
    const int rows = std::atoi(log_.lines[0].text.c_str() + at + 6);
    EXPECT_GE(rows, saved);
    EXPECT_LE(rows, saved + damage.otherKeys);
    const std::vector<std::string> moved = Entries(dir_.path(), "prefs.db.corrupt-");
    ASSERT_FALSE(moved.empty());
    EXPECT_THAT(log_.lines[0].text, HasSubstr(moved[0]));
    if (wasFile) {
      EXPECT_EQ(fs::file_size(dir_ / moved[0]), fileSize);
      if (!damage.needsPermissions) {
        EXPECT_TRUE(ReadFile(dir_ / moved[0]) == original) << "the damaged file is kept as it was";
      }
    } else {
      EXPECT_TRUE(fs::exists(dir_ / (moved[0] + "/inside"))) << "the directory is moved whole";
    }
    // The salvage is on disk, not only in memory.
    store.reset();
    log_.lines.clear();
    store = Open();
    EXPECT_EQ(LargeStoreKeysIn(*store), saved);
    ExpectSavesToDisk(std::move(store));
  };
  if (damage.needsPermissions) {
    AsOrdinaryUser(dir_, check);
  } else {
    check();
  }
}

INSTANTIATE_TEST_SUITE_P(
    SqlitePrefStore, DamagedStore,
    ::testing::Values(
        // A quick check passes these two; the full one does not.
        Damage{"KeyOutOfOrder",
               [](const std::string& path) {
                 WriteLargeStore(path);
                 Overwrite(path, "key1500", "key9500");
               },
               2999, 2999, false, 1},
        // SQLite reads missing bytes as 0: a value that ended there is saved as it reads.
        Damage{"MissingItsLastByte",
               [](const std::string& path) {
                 WriteLargeStore(path);
                 fs::resize_file(path, fs::file_size(path) - 1);
               },
               2999, 2999, false, 1},
        Damage{"TruncatedMidway",
               [](const std::string& path) {
                 WriteLargeStore(path);
                 fs::resize_file(path, 20'000);
               },
               100, 2999, false, 1},
        Damage{"PagesOverwritten",  // a valid header: only the integrity check finds this
               [](const std::string& path) {
                 WriteLargeStore(path);
                 std::string bytes = ReadFile(path);
                 bytes.replace(4096 * 5, 8192, RandomBytes(8192, 2));
                 WriteFile(path, bytes);
               },
               1500, 2999},
        Damage{"TruncatedInsideTheHeader",
               [](const std::string& path) {
                 WriteLargeStore(path);
                 fs::resize_file(path, 50);
               },
               0, 0},
        Damage{"GarbageBytes", [](const std::string& path) { WriteFile(path, RandomBytes(8192, 1)); }, 0, 0},
        Damage{"ShortTextFile", [](const std::string& path) { WriteFile(path, "not a database\n"); }, 0, 0},
        Damage{"OtherColumns",
               [](const std::string& path) {
                 RunSql(path, "CREATE TABLE prefs (name TEXT, score REAL); INSERT INTO prefs VALUES ('key1', 1);");
               },
               0, 0},
        Damage{"ExtraColumn",
               [](const std::string& path) {
                 RunSql(path, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value INTEGER, note TEXT NOT NULL);");
               },
               0, 0},
        Damage{"KeyNotUnique",
               [](const std::string& path) {
                 RunSql(path, "CREATE TABLE prefs (key TEXT, type INTEGER, value INTEGER);"
                              "INSERT INTO prefs VALUES ('key1', 0, 1), ('key1', 0, 2);");
               },
               0, 0},
        Damage{"ViewInsteadOfTable",
               [](const std::string& path) {
                 RunSql(path, "CREATE VIEW prefs AS SELECT 'key1' AS key, 0 AS type, 1 AS value;");
               },
               0, 0},
        Damage{"Directory",
               [](const std::string& path) {
                 fs::create_directory(path);
                 WriteFile(path + "/inside", "x");
               },
               0, 0},
        Damage{"Unreadable",
               [](const std::string& path) {
                 WriteLargeStore(path);
                 fs::permissions(path, fs::perms::none);
               },
               0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Random bytes over a real store: whatever they hit, the store opens, and a store that
// lost keys says so. SQLite keeps no checksums, so a byte that changes a value, or a key
// while keeping the keys in order, leaves no trace; the full integrity check finds the
// rest (over these trials the quick check lets keys go missing without a word 10 times).
TEST_F(SqlitePrefStoreTest, RandomDamageNeverLosesAKeyWithoutAWord) {
  WriteLargeStore(path_);
  const std::string healthy = ReadFile(path_);
  std::mt19937 random(7);
  for (int trial = 0; trial < 60; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    std::string bytes = healthy;
    for (int i = 0; i < 1 + trial % 8; ++i) bytes[random() % bytes.size()] = static_cast<char>(random());
    WriteFile(path_, bytes);
    log_.lines.clear();
    std::unique_ptr<PrefStore> store = Open();
    int present = 0;
    for (int k = 1; k <= 3000; ++k) present += store->HasKey("key" + std::to_string(k)) ? 1 : 0;
    if (present < 3000) {
      EXPECT_THAT(log_.All(), HasSubstr("damaged")) << 3000 - present << " keys went missing without a word";
    }
    store.reset();
    for (const std::string& name : Entries(dir_.path(), "prefs.db")) fs::remove_all(dir_ / name);
  }
}

// Left beside the fresh store, the old -wal would be replayed into it.
TEST_F(SqlitePrefStoreTest, MovingAsideMovesTheWalAndShmFilesToo) {
  WriteFile(path_, RandomBytes(4096, 3));
  WriteFile(path_ + "-wal", "old wal");
  WriteFile(path_ + "-shm", "old shm");
  std::unique_ptr<PrefStore> store = Open();
  const std::vector<std::string> moved = Entries(dir_.path(), "prefs.db.corrupt-");
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(ReadFile(dir_ / (moved[0] + "-wal")), "old wal");
  EXPECT_FALSE(fs::exists(path_ + "-wal") && ReadFile(path_ + "-wal") == "old wal");
  ExpectSavesToDisk(std::move(store));
}

TEST_F(SqlitePrefStoreTest, TwoDamagedStoresInARowKeepBothCopies) {
  // Usually within one second, so the second copy must not take the first one's name.
  WriteFile(path_, "first damaged store");
  Open().reset();
  WriteFile(path_, "second damaged store");
  Open().reset();
  const std::vector<std::string> moved = Entries(dir_.path(), "prefs.db.corrupt-");
  ASSERT_EQ(moved.size(), 2u);
  std::vector<std::string> contents = {ReadFile(dir_ / moved[0]), ReadFile(dir_ / moved[1])};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first damaged store", "second damaged store"}));
}

// A new store is written beside its path and renamed into place, so the game never
// leaves an empty file: one found there lost whatever it held.
TEST_F(SqlitePrefStoreTest, ZeroByteFileIsReplacedWithAWarning) {
  WriteFile(path_, "");
  std::unique_ptr<PrefStore> store = Open();
  ASSERT_EQ(log_.lines.size(), 1u) << log_.All();
  EXPECT_EQ(log_.lines[0].level, LogLevel::Warning);
  EXPECT_THAT(log_.lines[0].text, AllOf(HasSubstr(path_), HasSubstr("empty (0 bytes)")));
  EXPECT_TRUE(Entries(dir_.path(), "prefs.db.corrupt-").empty()) << "nothing to keep";
  ExpectSavesToDisk(std::move(store));
  EXPECT_EQ(Entries(dir_.path(), "prefs.db.new"), std::vector<std::string>{});
}

TEST_F(SqlitePrefStoreTest, MissingFolderIsCreated) {
  path_ = dir_ / "a/b/prefs.db";
  std::unique_ptr<PrefStore> store = Open();
  EXPECT_TRUE(log_.lines.empty()) << log_.All();
  ExpectSavesToDisk(std::move(store));
}

// --- Stores that cannot be written ------------------------------------------------------------

struct Unwritable {
  const char* name;
  // Makes the condition around a healthy store at path (or none, for a fresh start).
  std::function<void(const std::string& path)> lock;
  std::function<void(const std::string& path)> unlock;
  bool storeFirst = true;
};

void PrintTo(const Unwritable& unwritable, std::ostream* out) { *out << unwritable.name; }

class UnwritableStore : public SqlitePrefStoreTest, public ::testing::WithParamInterface<Unwritable> {};

void LockFolder(const std::string& path) {
  fs::permissions(fs::path(path).parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
}
void UnlockFolder(const std::string& path) { fs::permissions(fs::path(path).parent_path(), fs::perms::owner_all); }
// The store and the -wal and -shm that SQLite makes with the store's permissions.
void LockFiles(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm"})
    if (fs::exists(path + suffix)) fs::permissions(path + suffix, fs::perms::owner_read);
}
void UnlockFiles(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm"})
    if (fs::exists(path + suffix)) fs::permissions(path + suffix, fs::perms::owner_read | fs::perms::owner_write);
}

// What was saved shows; changes wait in memory, the player is told once, and they are
// saved once the file can be written again.
TEST_P(UnwritableStore, ShowsWhatWasSavedAndSavesTheChangesWhenItCan) {
  const Unwritable& condition = GetParam();
  path_ = dir_ / "data/prefs.db";
  fs::create_directory(dir_ / "data");
  AsOrdinaryUser(dir_, [&] {
    if (condition.storeFirst) {
      std::unique_ptr<PrefStore> first = Open();
      first->SetInt("TotalCash", 500);
      first->SetInt("Gun2", 1);
    }
    condition.lock(path_);
    log_.lines.clear();

    std::unique_ptr<PrefStore> store = Open();
    EXPECT_EQ(store->GetInt("TotalCash"), condition.storeFirst ? 500 : 0) << log_.All();
    EXPECT_EQ(store->GetInt("Gun2"), condition.storeFirst ? 1 : 0);
    EXPECT_NE(store->saveProblem(), "");
    ASSERT_EQ(log_.lines.size(), 1u) << log_.All();
    EXPECT_EQ(log_.lines[0].level, LogLevel::Error);
    EXPECT_THAT(log_.lines[0].text, AllOf(HasSubstr(path_), HasSubstr("cannot be saved"), HasSubstr("memory")));
    EXPECT_TRUE(Entries(dir_ / "data", "prefs.db.corrupt-").empty()) << "a sound file is never moved aside";

    store->SetInt("TotalCash", 200);
    store->SetInt("Gun3", 1);
    store->DeleteKey("Gun2");
    EXPECT_EQ(store->GetInt("TotalCash"), 200);
    EXPECT_EQ(log_.lines.size(), 1u) << "said once: " << log_.All();

    condition.unlock(path_);
    auto sqlite = dynamic_cast<SqlitePrefStore*>(store.get());
    ASSERT_NE(sqlite, nullptr);
    EXPECT_TRUE(sqlite->SaveHeldBack()) << log_.All();
    EXPECT_EQ(store->saveProblem(), "");
    EXPECT_THAT(log_.All(), HasSubstr("works again"));
    store.reset();
    log_.lines.clear();
    store = Open();
    EXPECT_TRUE(log_.lines.empty()) << log_.All();
    EXPECT_EQ(store->GetInt("TotalCash"), 200);
    EXPECT_EQ(store->GetInt("Gun3"), 1);
    EXPECT_FALSE(store->HasKey("Gun2"));
  });
}

INSTANTIATE_TEST_SUITE_P(
    SqlitePrefStore, UnwritableStore,
    ::testing::Values(
        Unwritable{"ReadOnlyFolder", LockFolder, UnlockFolder},
        Unwritable{"ReadOnlyFile", LockFiles, UnlockFiles},
        Unwritable{"ReadOnlyFileAndFolder",
                   [](const std::string& path) {
                     LockFiles(path);
                     LockFolder(path);
                   },
                   [](const std::string& path) {
                     UnlockFolder(path);
                     UnlockFiles(path);
                   }},
        // A run killed in the middle leaves its last writes in the -wal beside the store;
        // then all of it was made read-only (copied back from a backup, say).
        Unwritable{"ReadOnlyAfterACrash",
                   [](const std::string& path) {
                     sqlite3* db = nullptr;
                     sqlite3_open(path.c_str(), &db);
                     // The file holds 499; the -wal holds the 500 written last.
                     sqlite3_exec(db, "UPDATE prefs SET value = 499 WHERE key = 'TotalCash'; PRAGMA wal_checkpoint;"
                                      "UPDATE prefs SET value = 500 WHERE key = 'TotalCash'", nullptr, nullptr, nullptr);
                     sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                     sqlite3_close(db);
                     ASSERT_TRUE(fs::exists(path + "-wal"));
                     LockFiles(path);
                     LockFolder(path);
                   },
                   [](const std::string& path) {
                     UnlockFolder(path);
                     UnlockFiles(path);
                   }},
        Unwritable{"ReadOnlyFolderAndNoStoreYet", LockFolder, UnlockFolder, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePrefStoreTest, DamagedInAReadOnlyFolderShowsWhatStillReads) {
  path_ = dir_ / "data/prefs.db";
  fs::create_directory(dir_ / "data");
  WriteLargeStore(path_);
  Overwrite(path_, "key1500", "key9500");
  AsOrdinaryUser(dir_, [&] {
    LockFolder(path_);
    std::unique_ptr<PrefStore> store = Open();
    EXPECT_EQ(LargeStoreKeysIn(*store), 2999);
    ASSERT_EQ(log_.lines.size(), 1u) << log_.All();
    EXPECT_THAT(log_.lines[0].text, AllOf(HasSubstr("damaged"), HasSubstr("cannot be replaced"), HasSubstr("saved 3000 keys")));
    EXPECT_NE(store->saveProblem(), "");
    store->SetInt("key1500", 1500);

    UnlockFolder(path_);
    EXPECT_TRUE(dynamic_cast<SqlitePrefStore&>(*store).SaveHeldBack()) << log_.All();
    EXPECT_EQ(Entries(dir_ / "data", "prefs.db.corrupt-").size(), 1u);
    store.reset();
    log_.lines.clear();
    store = Open();
    EXPECT_TRUE(log_.lines.empty()) << log_.All();
    EXPECT_EQ(LargeStoreKeysIn(*store), 3000);
  });
}

struct Unreachable {
  const char* name;
  std::function<std::string(const ScratchDir& dir)> make;  // returns the store's path
};

void PrintTo(const Unreachable& unreachable, std::ostream* out) { *out << unreachable.name; }

class UnreachableStore : public SqlitePrefStoreTest, public ::testing::WithParamInterface<Unreachable> {};

TEST_P(UnreachableStore, RunsInMemoryWithALogLine) {
  path_ = GetParam().make(dir_);
  const std::string before = ReadFile(path_);

  std::unique_ptr<PrefStore> store = Open();

  ASSERT_EQ(log_.lines.size(), 1u) << log_.All();
  EXPECT_EQ(log_.lines[0].level, LogLevel::Error);
  EXPECT_THAT(log_.lines[0].text, AllOf(HasSubstr(path_), HasSubstr("memory")));
  EXPECT_NE(store->saveProblem(), "");
  store->SetInt("level", 3);
  store->SetFloat("volume", 0.5f);
  EXPECT_EQ(store->GetInt("level"), 3);
  EXPECT_EQ(store->GetFloat("volume"), 0.5f);
  EXPECT_EQ(log_.lines.size(), 1u) << "said once: " << log_.All();
  EXPECT_EQ(ReadFile(path_), before) << "whatever is at the path is left alone";
  EXPECT_TRUE(Entries(fs::path(path_).parent_path().string(), "prefs.db.corrupt-").empty());
}

INSTANTIATE_TEST_SUITE_P(SqlitePrefStore, UnreachableStore,
                         ::testing::Values(Unreachable{"ParentIsAFile",
                                                       [](const ScratchDir& dir) {
                                                         WriteFile(dir / "file", "x");
                                                         return dir / "file/prefs.db";
                                                       }},
                                           Unreachable{"GrandparentIsAFile",
                                                       [](const ScratchDir& dir) {
                                                         WriteFile(dir / "file", "x");
                                                         return dir / "file/data/prefs.db";
                                                       }},
                                           Unreachable{"NoPath", [](const ScratchDir&) { return std::string(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second copy of the game holding the file is no damage: moving it aside would lose the
// player's progress. What this one changes meanwhile is saved once the lock is gone.
TEST_F(SqlitePrefStoreTest, StoreLockedByAnotherConnectionIsLeftAlone) {
  WriteLargeStore(path_);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  std::unique_ptr<PrefStore> store = Open();
  ASSERT_EQ(log_.lines.size(), 1u) << log_.All();
  EXPECT_THAT(log_.lines[0].text, AllOf(HasSubstr(path_), HasSubstr("another program"), HasSubstr("memory")));
  EXPECT_TRUE(Entries(dir_.path(), "prefs.db.corrupt-").empty());
  store->SetInt("key1", 100);

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(dynamic_cast<SqlitePrefStore&>(*store).SaveHeldBack());
  EXPECT_EQ(store->GetInt("key3000"), 3000) << "the file's keys join once it can be read";
  EXPECT_EQ(store->GetInt("key1"), 100) << "over what changed meanwhile";
  store = Open();
  EXPECT_EQ(store->GetInt("key1"), 100);
  EXPECT_EQ(store->GetInt("key3000"), 3000);
}

// --- Rows it did not write ---------------------------------------------------------------------

TEST_F(SqlitePrefStoreTest, RowsHoldingNoValueOfOursReadAsMissing) {
  RunSql(path_, (std::string(kOurTable) +
                 "INSERT INTO prefs VALUES ('good', 0, 5), ('type 7', 7, 1), ('too big', 0, 4294967296),"
                 " ('nan', 1, 2143289344), ('text value', 0, 'abc'), ('real value', 1, 1.5);"
                 "INSERT INTO prefs VALUES (CAST('blob key' AS BLOB), 0, 1);")
                    .c_str());
  std::unique_ptr<PrefStore> store = Open();

  ASSERT_EQ(log_.lines.size(), 1u) << log_.All();
  EXPECT_EQ(log_.lines[0].level, LogLevel::Warning);
  EXPECT_THAT(log_.lines[0].text, AllOf(HasSubstr(path_), HasSubstr("6 rows")));
  EXPECT_TRUE(Entries(dir_.path(), "prefs.db.corrupt-").empty()) << "one odd row does not cost the rest";
  EXPECT_EQ(store->GetInt("good"), 5);
  for (const char* key : {"type 7", "too big", "nan", "text value", "real value", "blob key"}) {
    EXPECT_FALSE(store->HasKey(key)) << key;
  }

  // Writing such a key replaces the odd row.
  store->SetInt("type 7", 8);
  store.reset();
  log_.lines.clear();
  store = Open();
  EXPECT_EQ(store->GetInt("type 7"), 8);
  EXPECT_THAT(log_.All(), HasSubstr("5 rows"));
}

// --- Writes that fail -------------------------------------------------------------------------

using engine::testing::FileSizeLimit;

TEST_F(SqlitePrefStoreTest, FailedWritesAreLoggedOnceAndSavedByTheNextWriteThatCan) {
  std::unique_ptr<PrefStore> store = Open();
  store->SetInt("before", 1);
  store->SetInt("kept", 7);
  {
    FileSizeLimit full(fs::file_size(path_ + "-wal"));
    store->SetInt("during", 2);
    store->SetFloat("during float", 2.5f);
    store->DeleteKey("before");
    store->SetInt("during", 3);
    EXPECT_NE(store->saveProblem(), "");
  }
  ASSERT_EQ(log_.lines.size(), 1u) << log_.All();
  EXPECT_EQ(log_.lines[0].level, LogLevel::Error);
  EXPECT_THAT(log_.lines[0].text, AllOf(HasSubstr(path_), HasSubstr("\"during\""), HasSubstr("memory")));
  EXPECT_EQ(store->GetInt("during"), 3);
  EXPECT_FALSE(store->HasKey("before"));

  store->SetInt("after", 4);
  ASSERT_EQ(log_.lines.size(), 2u) << log_.All();
  EXPECT_THAT(log_.lines[1].text, HasSubstr("works again after 4 failed"));
  EXPECT_EQ(store->saveProblem(), "");

  // On disk: what memory held, the writes that failed included.
  store.reset();
  log_.lines.clear();
  store = Open();
  EXPECT_TRUE(log_.lines.empty()) << log_.All();
  EXPECT_FALSE(store->HasKey("before"));
  EXPECT_EQ(store->GetInt("kept"), 7);
  EXPECT_EQ(store->GetInt("during"), 3);
  EXPECT_EQ(store->GetFloat("during float"), 2.5f);
  EXPECT_EQ(store->GetInt("after"), 4);
}

// The disk is full to the end: closing the store is the last chance, and says what is lost.
TEST_F(SqlitePrefStoreTest, ClosingWithChangesThatCannotBeSavedSaysSo) {
  std::unique_ptr<PrefStore> store = Open();
  store->SetInt("before", 1);
  FileSizeLimit full(fs::file_size(path_ + "-wal"));
  store->SetInt("during", 2);
  log_.lines.clear();
  store.reset();
  ASSERT_EQ(log_.lines.size(), 1u) << log_.All();
  EXPECT_THAT(log_.lines[0].text, AllOf(HasSubstr("closing with 1 changes that could not be saved"), HasSubstr(path_)));
}

// --- Batches ------------------------------------------------------------------------------------

/// What a plain connection finds in the file for key, or nullopt.
std::optional<long long> OnDisk(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &select, nullptr);
  sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  std::optional<long long> value;
  if (sqlite3_step(select) == SQLITE_ROW) value = sqlite3_column_int64(select, 0);
  sqlite3_finalize(select);
  sqlite3_close(db);
  return value;
}

TEST_F(SqlitePrefStoreTest, ABatchReachesTheFileWhenTheOutermostBatchEnds) {
  std::unique_ptr<PrefStore> store = Open();
  store->SetInt("TotalCash", 1000);
  {
    PrefBatch purchase(*store);
    store->SetInt("TotalCash", 200);
    {
      PrefBatch inner(*store);
      store->SetInt("Gun3", 1);
    }
    EXPECT_EQ(store->GetInt("TotalCash"), 200) << "reads see the batch at once";
    EXPECT_EQ(OnDisk(path_, "TotalCash"), 1000);
    EXPECT_EQ(OnDisk(path_, "Gun3"), std::nullopt) << "the inner batch does not commit";
  }
  EXPECT_EQ(OnDisk(path_, "TotalCash"), 200);
  EXPECT_EQ(OnDisk(path_, "Gun3"), 1);
  EXPECT_TRUE(log_.lines.empty()) << log_.All();
}

}  // namespace
}  // namespace engine
