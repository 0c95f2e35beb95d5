// The SQLite store facing bad outside data: damaged files, folders it cannot use, rows it
// did not write, and a disk that stops taking writes.
#include "engine/prefs/SqlitePrefStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "engine/testing/FileSizeLimit.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using prefstest::CapturedLog;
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

/// A healthy store of 3000 integer keys, about 60 KB over many pages.
void WriteLargeStore(const std::string& path) {
  RunSql(path, (std::string(kOurTable) +
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                "INSERT INTO prefs SELECT 'key' || i, 0, i FROM n;")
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

bool IsRoot() { return geteuid() == 0; }

class SqlitePrefStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrefStore> Open() { return OpenSqlitePrefStore(path_, log_.logger); }

  /// Expects store to be a working store on disk at path_: what it saves is there after a
  /// reopen, and the reopen finds nothing wrong.
  void ExpectSavesToDisk(std::unique_ptr<PrefStore> store) {
    ASSERT_NE(store, nullptr);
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
  bool needsPermissions = false;  // root reads any file
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedStore : public SqlitePrefStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStore, IsMovedAsideWithALogLineAndAFreshStoreStarts) {
  if (GetParam().needsPermissions && IsRoot()) GTEST_SKIP() << "root reads files whatever their permissions";
  GetParam().make(path_);
  const bool wasFile = fs::is_regular_file(path_);
  const std::string original = wasFile ? ReadFile(path_) : "";

  std::unique_ptr<PrefStore> store = Open();

  ASSERT_EQ(log_.lines.size(), 1u) << log_.All();
  EXPECT_EQ(log_.lines[0].level, LogLevel::Warning);
  EXPECT_THAT(log_.lines[0].text, AllOf(HasSubstr(path_), HasSubstr("damaged"), HasSubstr(".corrupt-")));
  const std::vector<std::string> moved = Entries(dir_.path(), "prefs.db.corrupt-");
  ASSERT_FALSE(moved.empty());
  EXPECT_THAT(log_.lines[0].text, HasSubstr(moved[0]));
  if (wasFile) {
    EXPECT_EQ(ReadFile(dir_ / moved[0]), original) << "the damaged file is kept as it was";
  } else {
    EXPECT_TRUE(fs::exists(dir_ / (moved[0] + "/inside"))) << "the directory is moved whole";
  }
  EXPECT_FALSE(store->HasKey("key1"));
  ExpectSavesToDisk(std::move(store));
}

INSTANTIATE_TEST_SUITE_P(
    SqlitePrefStore, DamagedStore,
    ::testing::Values(
        Damage{"TruncatedMidway",
               [](const std::string& path) {
                 WriteLargeStore(path);
                 fs::resize_file(path, 20'000);
               }},
        Damage{"TruncatedInsideTheHeader",
               [](const std::string& path) {
                 WriteLargeStore(path);
                 fs::resize_file(path, 50);
               }},
        Damage{"GarbageBytes", [](const std::string& path) { WriteFile(path, RandomBytes(8192, 1)); }},
        Damage{"ShortTextFile", [](const std::string& path) { WriteFile(path, "not a database\n"); }},
        Damage{"PagesOverwritten",  // a valid header: only the integrity check finds this
               [](const std::string& path) {
                 WriteLargeStore(path);
                 std::string bytes = ReadFile(path);
                 bytes.replace(4096 * 3, 8192, RandomBytes(8192, 2));
                 WriteFile(path, bytes);
               }},
        Damage{"OtherColumns",
               [](const std::string& path) {
                 RunSql(path, "CREATE TABLE prefs (name TEXT, score REAL); INSERT INTO prefs VALUES ('a', 1.5);");
               }},
        Damage{"ExtraColumn",
               [](const std::string& path) {
                 RunSql(path, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value INTEGER, note TEXT NOT NULL);");
               }},
        Damage{"KeyNotUnique",
               [](const std::string& path) {
                 RunSql(path, "CREATE TABLE prefs (key TEXT, type INTEGER, value INTEGER);"
                              "INSERT INTO prefs VALUES ('key1', 0, 1), ('key1', 0, 2);");
               }},
        Damage{"ViewInsteadOfTable",
               [](const std::string& path) {
                 RunSql(path, "CREATE VIEW prefs AS SELECT 'key1' AS key, 0 AS type, 1 AS value;");
               }},
        Damage{"Directory",
               [](const std::string& path) {
                 fs::create_directory(path);
                 WriteFile(path + "/inside", "x");
               }},
        Damage{"Unreadable",
               [](const std::string& path) {
                 WriteLargeStore(path);
                 fs::permissions(path, fs::perms::none);
               },
               true}),
    [](const auto& info) { return std::string(info.param.name); });

// Left beside the fresh store, the old -wal would be replayed into it.
TEST_F(SqlitePrefStoreTest, MovingAsideMovesTheWalAndShmFilesToo) {
  WriteFile(path_, RandomBytes(4096, 3));
  WriteFile(path_ + "-wal", "old wal");
  WriteFile(path_ + "-shm", "old shm");
  std::unique_ptr<PrefStore> store = Open();
  const std::vector<std::string> moved = Entries(dir_.path(), "prefs.db.corrupt-");
  ASSERT_EQ(moved.size(), 3u);
  EXPECT_EQ(ReadFile(dir_ / (moved[0] + "-wal")), "old wal");
  EXPECT_NE(ReadFile(path_ + "-wal"), "old wal");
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

// A crash right after SQLite created the file leaves it empty; that is a new store, not a damaged one.
TEST_F(SqlitePrefStoreTest, ZeroByteFileIsAFreshStore) {
  WriteFile(path_, "");
  std::unique_ptr<PrefStore> store = Open();
  EXPECT_TRUE(log_.lines.empty()) << log_.All();
  EXPECT_TRUE(Entries(dir_.path(), "prefs.db.corrupt-").empty());
  ExpectSavesToDisk(std::move(store));
}

TEST_F(SqlitePrefStoreTest, MissingFolderIsCreated) {
  path_ = dir_ / "a/b/prefs.db";
  std::unique_ptr<PrefStore> store = Open();
  EXPECT_TRUE(log_.lines.empty()) << log_.All();
  ExpectSavesToDisk(std::move(store));
}

// --- Stores that cannot be had ----------------------------------------------------------------

struct Unreachable {
  const char* name;
  std::function<std::string(const ScratchDir& dir)> make;  // returns the store's path
  bool needsPermissions = false;
};

void PrintTo(const Unreachable& unreachable, std::ostream* out) { *out << unreachable.name; }

class UnreachableStore : public SqlitePrefStoreTest, public ::testing::WithParamInterface<Unreachable> {};

TEST_P(UnreachableStore, RunsInMemoryWithALogLine) {
  if (GetParam().needsPermissions && IsRoot()) GTEST_SKIP() << "root writes into read-only folders";
  path_ = GetParam().make(dir_);
  const std::string before = ReadFile(path_);

  std::unique_ptr<PrefStore> store = Open();

  ASSERT_EQ(log_.lines.size(), 1u) << log_.All();
  EXPECT_EQ(log_.lines[0].level, LogLevel::Error);
  EXPECT_THAT(log_.lines[0].text, AllOf(HasSubstr(path_), HasSubstr("memory")));
  store->SetInt("level", 3);
  store->SetFloat("volume", 0.5f);
  EXPECT_EQ(store->GetInt("level"), 3);
  EXPECT_EQ(store->GetFloat("volume"), 0.5f);
  EXPECT_EQ(log_.lines.size(), 1u) << "writes to memory log nothing: " << log_.All();
  EXPECT_EQ(ReadFile(path_), before) << "whatever is at the path is left alone";
  EXPECT_TRUE(Entries(fs::path(path_).parent_path().string(), "prefs.db.corrupt-").empty());
}

INSTANTIATE_TEST_SUITE_P(SqlitePrefStore, UnreachableStore,
                         ::testing::Values(
                             Unreachable{"ParentIsAFile",
                                         [](const ScratchDir& dir) {
                                           WriteFile(dir / "file", "x");
                                           return dir / "file/prefs.db";
                                         }},
                             Unreachable{"GrandparentIsAFile",
                                         [](const ScratchDir& dir) {
                                           WriteFile(dir / "file", "x");
                                           return dir / "file/data/prefs.db";
                                         }},
                             Unreachable{"NoPath", [](const ScratchDir&) { return std::string(); }},
                             Unreachable{"ReadOnlyFolder",
                                         [](const ScratchDir& dir) {
                                           fs::create_directory(dir / "locked");
                                           fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
                                           return dir / "locked/prefs.db";
                                         },
                                         true},
                             Unreachable{"DamagedInReadOnlyFolder",
                                         [](const ScratchDir& dir) {
                                           fs::create_directory(dir / "locked");
                                           WriteFile(dir / "locked/prefs.db", "not a database");
                                           fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
                                           return dir / "locked/prefs.db";
                                         },
                                         true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second copy of the game holding the file is no damage: moving it aside would lose the
// player's progress.
TEST_F(SqlitePrefStoreTest, StoreLockedByAnotherConnectionIsLeftAlone) {
  WriteLargeStore(path_);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  std::unique_ptr<PrefStore> store = Open();
  ASSERT_EQ(log_.lines.size(), 1u) << log_.All();
  EXPECT_THAT(log_.lines[0].text, AllOf(HasSubstr(path_), HasSubstr("memory")));
  EXPECT_TRUE(Entries(dir_.path(), "prefs.db.corrupt-").empty());

  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store = Open();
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

TEST_F(SqlitePrefStoreTest, FailedWritesAreLoggedOnceAndServedFromMemory) {
  std::unique_ptr<PrefStore> store = Open();
  store->SetInt("before", 1);
  {
    FileSizeLimit full(fs::file_size(path_ + "-wal"));
    store->SetInt("during", 2);
    store->SetFloat("during float", 2.5f);
    store->DeleteKey("before");
    store->DeleteAll();
    store->SetInt("during", 3);
  }
  ASSERT_EQ(log_.lines.size(), 1u) << log_.All();
  EXPECT_EQ(log_.lines[0].level, LogLevel::Error);
  EXPECT_THAT(log_.lines[0].text, AllOf(HasSubstr(path_), HasSubstr("\"during\""), HasSubstr("memory")));
  EXPECT_EQ(store->GetInt("during"), 3);
  EXPECT_FALSE(store->HasKey("before"));

  store->SetInt("after", 4);
  ASSERT_EQ(log_.lines.size(), 2u) << log_.All();
  EXPECT_THAT(log_.lines[1].text, HasSubstr("after 5 failed"));

  // On disk: the writes that failed never happened, and the file is sound.
  store.reset();
  log_.lines.clear();
  store = Open();
  EXPECT_TRUE(log_.lines.empty()) << log_.All();
  EXPECT_EQ(store->GetInt("before"), 1);
  EXPECT_FALSE(store->HasKey("during"));
  EXPECT_EQ(store->GetInt("after"), 4);
}

}  // namespace
}  // namespace engine
