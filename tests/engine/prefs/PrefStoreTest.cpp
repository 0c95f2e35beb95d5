// What every preference store promises, run on the memory store, on the SQLite store,
// and on the SQLite store closed and opened again before each read (what the next run
// of the game sees).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "ScratchDir.h"
#include "engine/core/BitCast.h"
#include "engine/core/MemoryPrefStore.h"
#include "engine/prefs/SqlitePrefStore.h"

namespace engine {
namespace {

using prefstest::CapturedLog;
using prefstest::ScratchDir;
using ::testing::HasSubstr;
using namespace std::string_literals;

// Runs the same promises against three ways of holding preferences, picked by two flags: onDisk
// chooses the SQLite store over the memory store, and reopen makes later() close the store and
// open it again. A test writes first through store() and then reads through later(), so a value
// that never reached the file fails in the reopened case. Every open in one test shares the
// fixture's folder and log, and TearDown fails the test when a log line is left over.
struct Backend {
  const char* name;
  bool onDisk;
  bool reopen;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Backend's namespace;
// without it a failing case prints the struct's raw bytes.
void PrintTo(const Backend& backend, std::ostream* out) { *out << backend.name; }

class PrefStoreContract : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { store_ = Open(); }
  // A test that expects log lines must clear them before it ends. The last store is still open
  // here, so what its closing logs is not checked.
  void TearDown() override { EXPECT_TRUE(log_.lines.empty()) << log_.All(); }

  std::unique_ptr<PrefStore> Open() {
    if (!GetParam().onDisk) return std::make_unique<MemoryPrefStore>(&log_.logger);
    return OpenSqlitePrefStore(dir_ / "prefs.db", log_.logger);
  }
  PrefStore& store() { return *store_; }
  /// The store as the next run sees it.
  PrefStore& later() {
    if (GetParam().reopen) {
      // The assignment alone would run Open() before destroying the old store, leaving two
      // connections on one file. References from earlier calls of store() or later() dangle after
      // this.
      store_.reset();
      store_ = Open();
    }
    return *store_;
  }

  // Declared before store_, as is log_, so that the store is destroyed first and closes while its
  // folder and logger still exist.
  ScratchDir dir_;
  CapturedLog log_;
  std::unique_ptr<PrefStore> store_;
};

// Comparing bits tells -0.0f from 0.0f, which == calls equal.
std::uint32_t Bits(float value) { return BitCast<std::uint32_t>(value); }

TEST_P(PrefStoreContract, MissingKeyReadsZero) {
  store().SetInt("present", 1);
  PrefStore& prefs = later();
  EXPECT_EQ(prefs.GetInt("absent"), 0);
  EXPECT_EQ(Bits(prefs.GetFloat("absent")), Bits(0.0f));
  EXPECT_FALSE(prefs.HasKey("absent"));
}

TEST_P(PrefStoreContract, ReadingTheOtherTypeGivesZero) {
  store().SetInt("level", 7);
  store().SetFloat("volume", 0.75f);
  PrefStore& prefs = later();
  EXPECT_EQ(prefs.GetInt("level"), 7);
  EXPECT_EQ(prefs.GetFloat("level"), 0.0f);
  EXPECT_EQ(prefs.GetFloat("volume"), 0.75f);
  // A store that handed back the raw bits would give 1061158912 here, since 0.75f is 0x3f400000.
  EXPECT_EQ(prefs.GetInt("volume"), 0);
  EXPECT_TRUE(prefs.HasKey("level"));
  EXPECT_TRUE(prefs.HasKey("volume"));
}

TEST_P(PrefStoreContract, OverwriteReplacesTheValueAndItsType) {
  store().SetInt("k", 5);
  store().SetFloat("k", 1.5f);
  EXPECT_EQ(later().GetFloat("k"), 1.5f);
  EXPECT_EQ(later().GetInt("k"), 0);

  // After a reopen the store knows k only from the file, so this replaces a float that was read
  // back, not one just set.
  later().SetInt("k", -3);
  EXPECT_EQ(later().GetInt("k"), -3);
  EXPECT_EQ(later().GetFloat("k"), 0.0f);
}

TEST_P(PrefStoreContract, DeleteKeyRemovesOnlyThatKey) {
  store().SetInt("a", 1);
  store().SetFloat("b", 2.0f);
  store().DeleteKey("a");
  // Deleting a missing key must also be silent, or TearDown finds the log line.
  store().DeleteKey("never set");
  PrefStore& prefs = later();
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_EQ(prefs.GetInt("a"), 0);
  EXPECT_EQ(prefs.GetFloat("b"), 2.0f);
}

TEST_P(PrefStoreContract, DeleteAllRemovesEveryKeyAndTheStoreGoesOn) {
  store().SetInt("a", 1);
  store().SetFloat("b", 2.0f);
  store().DeleteAll();
  // Set after DeleteAll, so a clear that took effect late would lose c.
  store().SetInt("c", 3);
  PrefStore& prefs = later();
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_FALSE(prefs.HasKey("b"));
  EXPECT_EQ(prefs.GetInt("c"), 3);
}

TEST_P(PrefStoreContract, IntegersKeepEveryBit) {
  // min() has only the sign bit set, max() every other bit, and 0x55555555 every second bit, so a
  // value cut short or passed through a float comes back changed.
  const std::int32_t values[] = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                                 -1, 1, 0x55555555};
  for (std::int32_t value : values) store().SetInt(std::to_string(value), value);
  PrefStore& prefs = later();
  for (std::int32_t value : values) EXPECT_EQ(prefs.GetInt(std::to_string(value)), value);
}

TEST_P(PrefStoreContract, FloatsKeepEveryBitIncludingNegativeZeroAndInfinities) {
  using limits = std::numeric_limits<float>;
  // denorm_min() has the bits 0x00000001 and becomes zero wherever subnormals are flushed.
  const float values[] = {-0.0f,          0.0f,          0.1f,           -3.14159274f, limits::denorm_min(),
                          -limits::min(), limits::max(), limits::lowest(), limits::infinity(), -limits::infinity()};
  for (size_t i = 0; i < std::size(values); ++i) store().SetFloat("f" + std::to_string(i), values[i]);
  PrefStore& prefs = later();
  for (size_t i = 0; i < std::size(values); ++i) {
    EXPECT_EQ(Bits(prefs.GetFloat("f" + std::to_string(i))), Bits(values[i])) << "value " << values[i];
  }
}

TEST_P(PrefStoreContract, NaNIsRefusedWithALogLineAndTheKeyKeepsItsValue) {
  const float quiet = std::numeric_limits<float>::quiet_NaN();
  // 0x7f800000 is infinity, which the store must accept; one more in the fraction makes it a NaN.
  const float nans[] = {quiet, -quiet, BitCast<float>(0x7f800001u)};  // the last one signalling
  store().SetFloat("volume", 0.5f);
  for (float nan : nans) {
    store().SetFloat("volume", nan);
    store().SetFloat("fresh", nan);
  }
  // Two writes for each of three NaNs make six lines, the first for "volume" because the loop sets
  // it first.
  ASSERT_EQ(log_.lines.size(), 2 * std::size(nans)) << log_.All();
  EXPECT_EQ(log_.lines[0].level, LogLevel::Warning);
  EXPECT_THAT(log_.lines[0].text, HasSubstr("\"volume\""));
  log_.lines.clear();

  PrefStore& prefs = later();
  EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);
  EXPECT_FALSE(prefs.HasKey("fresh"));
}

// Each key gets its own value, so two keys that the store confused would show.
TEST_P(PrefStoreContract, UnusualKeysAreKeptApart) {
  const std::string longKey(10'000, 'x');
  const std::string keys[] = {
      "", " ", "key", "key ", "KEY",                       // blanks and case
      "'", "\"", "''", "a'b\"c", "\\",                     // quotes
      "%", "_", "?1", ":key", "'); DROP TABLE prefs; --",  // SQL metacharacters
      "x' OR '1'='1",
      "a\0b"s, "a",                                        // an embedded NUL
      "ключ", "キー", "🎯", "\xff\xfe\x80",                 // unicode, and bytes that are no UTF-8
      longKey, longKey + "y",
  };

  // Counting from 1 matters: 0 is also what a missing key reads as.
  for (size_t i = 0; i < std::size(keys); ++i) store().SetInt(keys[i], static_cast<std::int32_t>(i + 1));
  store().SetInt(std::string_view(), 100);  // the empty view that holds no pointer is the empty key
  PrefStore& prefs = later();
  EXPECT_EQ(prefs.GetInt(""), 100);
  // Starts at 1 because key 0 is the empty key, whose first value of 1 was replaced by 100 above.
  for (size_t i = 1; i < std::size(keys); ++i) {
    EXPECT_EQ(prefs.GetInt(keys[i]), static_cast<std::int32_t>(i + 1))
        << "key #" << i << " \"" << keys[i].substr(0, 40) << "\"";
  }
  // This is 9,999 letters, one short of longKey, so a match by prefix or by a shortened key would
  // show.
  EXPECT_FALSE(prefs.HasKey(longKey.substr(1)));
}

INSTANTIATE_TEST_SUITE_P(PrefStore, PrefStoreContract,
                         ::testing::Values(Backend{"Memory", false, false}, Backend{"Sqlite", true, false},
                                           Backend{"SqliteReopened", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
