// Writes survive a crash, and a batch (a purchase: the coins and the gun; a mission won:
// the award and the unlock) survives whole or not at all. A child process (this program
// again, started with a variable in its environment) writes through the SQLite store and
// reports each step on a pipe as soon as the call returns. It dies by SIGKILL either at
// a chosen write, truncate, sync or delete of SQLite's files (counted through a VFS that
// wraps the real one: every such point of the opening and of each step, one after the
// other) or at a random moment chosen by the parent. The parent then opens the store and
// checks that it opens clean and holds every reported step, the step in flight whole or
// not at all. The writes go on in the same file across all the kills.
//
// The quick suite runs 20 trials of each kind; SP_LONG_TESTS=1 (make test-long) 200.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "ScratchDir.h"
#include "engine/prefs/SqlitePrefStore.h"

extern char** environ;

namespace engine {
namespace {

using prefstest::CapturedLog;
using prefstest::ScratchDir;

// "<store path>|<first step>|<report fd>|<die at point>" in the child's environment.
constexpr const char* kWriterVariable = "SP_PREFS_CRASH_WRITER";
constexpr std::int32_t kOpening = -1;  // reported right before the child opens the store
constexpr std::int32_t kOpened = -2;   // reported once it is open
constexpr int kBeyondThePoint = 5;     // the child's exit code: its step needed fewer points
constexpr int kKeys = 37;              // prime to the kinds of step, so every key sees every kind

int Trials() {
  const char* longRun = std::getenv("SP_LONG_TESTS");
  return longRun != nullptr && longRun[0] == '1' ? 200 : 20;
}

// --- The script that the child follows -------------------------------------------------------

struct Write {
  enum Kind { SetInt, SetFloat, DeleteKey, DeleteAll } kind;
  std::string key;
  std::int32_t intValue = 0;
  float floatValue = 0;
};

struct Step {
  std::vector<Write> writes;
  bool batch = false;
};

/// Step number i of the writer's endless script. Values are never 0, so a read tells an
/// integer from a float.
Step ScriptStep(std::int32_t i) {
  const std::string key = "key" + std::to_string(i % kKeys);
  const std::int32_t value = i * 7919 + 1 - 1'000'000 * (i % 2);  // odd, of either sign
  if (i % 97 == 96) return {{{Write::DeleteAll, ""}}};
  switch (i % 6) {
    case 0: return {{{Write::SetInt, key, value}}};
    case 1: return {{{Write::SetFloat, key, 0, static_cast<float>(i) * 0.25f + 0.125f}}};
    case 2: return {{{Write::DeleteKey, key}}};
    case 3:  // a purchase: the coins paid and the gun they bought
      return {{{Write::SetInt, "TotalCash", value}, {Write::SetInt, "Gun" + std::to_string(i % 5 + 1), i}}, true};
    case 4:  // a mission won: the award and the next mission unlocked, and a third key
      return {{{Write::SetInt, "TotalCash", value},
               {Write::SetInt, "MissionCompleted", i},
               {Write::DeleteKey, "DoubleCoins"}},
              true};
    default: return {{{Write::SetInt, "DoubleCoins", value}}};
  }
}

void Apply(PrefStore& store, const Step& step) {
  std::optional<PrefBatch> batch;
  if (step.batch) batch.emplace(store);
  for (const Write& write : step.writes) {
    switch (write.kind) {
      case Write::SetInt: store.SetInt(write.key, write.intValue); break;
      case Write::SetFloat: store.SetFloat(write.key, write.floatValue); break;
      case Write::DeleteKey: store.DeleteKey(write.key); break;
      case Write::DeleteAll: store.DeleteAll(); break;
    }
  }
}

// --- The child's death at a chosen point ------------------------------------------------------

// A VFS that passes everything to the real one and counts the calls that change a file;
// once armed, it dies by SIGKILL at the chosen one, before it happens.
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs countingVfs;
long pointsLeft = -1;  // -1: not armed

void Point() {
  if (pointsLeft > 0 && --pointsLeft == 0) raise(SIGKILL);
}

struct CountingFile {
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<CountingFile*>(file)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int WriteTo(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  Point();
  return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  Point();
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  Point();
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) { return Real(f)->pMethods->xUnfetch(Real(f), offset, page); }

const sqlite3_io_methods kCountingMethods = {3,          Close,     Read,        WriteTo,  Truncate,  Sync,
                                             FileSize,   Lock,      Unlock,      CheckReservedLock,  FileControl,
                                             SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier,
                                             ShmUnmap,   Fetch,     Unfetch};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* counting = reinterpret_cast<CountingFile*>(file);
  counting->base.pMethods = nullptr;
  counting->real = reinterpret_cast<sqlite3_file*>(counting + 1);
  int rc = realVfs->xOpen(realVfs, name, counting->real, flags, outFlags);
  if (counting->real->pMethods != nullptr) counting->base.pMethods = &kCountingMethods;
  return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDirectory) {
  Point();
  return realVfs->xDelete(realVfs, name, syncDirectory);
}

/// Makes the counting VFS the default for this process.
void InstallCountingVfs() {
  realVfs = sqlite3_vfs_find(nullptr);
  countingVfs = *realVfs;
  countingVfs.zName = "counting";
  countingVfs.szOsFile = static_cast<int>(sizeof(CountingFile)) + realVfs->szOsFile;
  countingVfs.xOpen = Open;
  countingVfs.xDelete = Delete;
  sqlite3_vfs_register(&countingVfs, 1);
}

// --- The child ---------------------------------------------------------------------------------

[[noreturn]] void RunWriter(const char* request) {
  std::vector<std::string> fields;
  for (std::string text = request; !text.empty();) {
    size_t bar = text.find('|');
    fields.push_back(text.substr(0, bar));
    text = bar == std::string::npos ? "" : text.substr(bar + 1);
  }
  const std::string& path = fields.at(0);
  const std::int32_t first = std::stoi(fields.at(1));
  const int fd = std::stoi(fields.at(2));
  const long dieAt = std::stol(fields.at(3));
  auto report = [fd](std::int32_t done) {
    if (write(fd, &done, sizeof done) != sizeof done) _exit(3);  // the parent is gone
  };
  InstallCountingVfs();

  Logger log;
  log.SetEchoToStderr(false);
  report(kOpening);
  if (dieAt > 0 && first == kOpening) pointsLeft = dieAt;
  std::unique_ptr<PrefStore> store = OpenSqlitePrefStore(path, log);
  report(kOpened);
  if (dieAt > 0 && first == kOpening) _exit(kBeyondThePoint);
  if (dieAt > 0) pointsLeft = dieAt;
  for (std::int32_t i = first; i < first + 1'000'000; ++i) {
    Apply(*store, ScriptStep(i));
    report(i);
    if (dieAt > 0) _exit(kBeyondThePoint);  // one step is all it plays
  }
  _exit(4);  // never reached while the parent kills within milliseconds
}

// Runs before main, and never returns, in the child.
[[maybe_unused]] const bool kIsWriter = [] {
  if (const char* request = std::getenv(kWriterVariable)) RunWriter(request);
  return false;
}();

// --- The parent --------------------------------------------------------------------------------

using Model = std::map<std::string, std::variant<std::int32_t, float>>;

void Apply(Model& model, const Step& step) {
  for (const Write& write : step.writes) {
    switch (write.kind) {
      case Write::SetInt: model[write.key] = write.intValue; break;
      case Write::SetFloat: model[write.key] = write.floatValue; break;
      case Write::DeleteKey: model.erase(write.key); break;
      case Write::DeleteAll: model.clear(); break;
    }
  }
}

std::vector<std::string> ScriptKeys() {
  std::vector<std::string> keys = {"TotalCash", "MissionCompleted", "DoubleCoins"};
  for (int k = 0; k < kKeys; ++k) keys.push_back("key" + std::to_string(k));
  for (int g = 1; g <= 5; ++g) keys.push_back("Gun" + std::to_string(g));
  return keys;
}

/// Everything the store holds under the script's keys.
Model ReadBack(const PrefStore& store) {
  Model found;
  for (const std::string& key : ScriptKeys()) {
    if (!store.HasKey(key)) continue;
    if (std::int32_t value = store.GetInt(key); value != 0) {
      found[key] = value;
    } else {
      found[key] = store.GetFloat(key);  // 0 would tell of a value that no step wrote
    }
  }
  return found;
}

std::string Describe(const Model& model) {
  std::string text;
  for (const auto& [key, value] : model) {
    text += key + "=" +
            (std::holds_alternative<std::int32_t>(value) ? std::to_string(std::get<std::int32_t>(value))
                                                         : std::to_string(std::get<float>(value)) + "f") +
            " ";
  }
  return text;
}

class Writer {
 public:
  /// Starts a child that opens the store at path and runs the script from step first;
  /// with dieAt, it dies at that point of its opening (first = kOpening) or of its step.
  Writer(const std::string& path, std::int32_t first, long dieAt) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "pipe2: " << std::strerror(errno);
      return;
    }
    readFd_ = fds[0];
    // Everything the child needs is built before fork: after it, only exec.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    environment.push_back(std::string(kWriterVariable) + "=" + path + "|" + std::to_string(first) + "|" +
                          std::to_string(fds[1]) + "|" + std::to_string(dieAt));
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};

    pid_ = fork();
    if (pid_ == 0) {
      fcntl(fds[1], F_SETFD, 0);  // the one descriptor the child keeps
      execve(self, argv, envp.data());
      _exit(127);
    }
    close(fds[1]);
    if (pid_ < 0) ADD_FAILURE() << "fork: " << std::strerror(errno);
  }
  ~Writer() {
    if (pid_ > 0) End(true);
    if (readFd_ >= 0) close(readFd_);
  }

  /// Waits for the next report; false when the child ended or was silent for 10 s.
  bool Next(std::int32_t& report) {
    pollfd wait{readFd_, POLLIN, 0};
    if (poll(&wait, 1, 10'000) != 1) return false;
    return read(readFd_, &report, sizeof report) == sizeof report;
  }

  /// Kills the child (when kill) or waits for it to end; then every report it sent can be
  /// read, up to the end of the pipe. The wait status.
  int End(bool kill) {
    if (kill) ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int readFd_ = -1;
};

bool KilledBySigkill(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

class PrefStoreCrash : public ::testing::Test {
 protected:
  /// Reads the child's reports up to the end of the pipe, taking each step into the model.
  void TakeReports(Writer& writer) {
    std::int32_t report = 0;
    while (writer.Next(report)) {
      if (report == kOpening || report == kOpened) continue;
      ASSERT_EQ(report, next_) << "steps are reported in order";
      Apply(model_, ScriptStep(next_++));
    }
  }

  /// The store opens clean and holds every reported step, and the step in flight whole
  /// or not at all.
  void ExpectSurvived() {
    Model withStepInFlight = model_;
    Apply(withStepInFlight, ScriptStep(next_));
    CapturedLog log;
    std::unique_ptr<PrefStore> store = OpenSqlitePrefStore(path_, log.logger);
    ASSERT_TRUE(log.lines.empty()) << "the store after a crash is no damaged store:\n" << log.All();
    const Model found = ReadBack(*store);
    ASSERT_TRUE(found == model_ || found == withStepInFlight)
        << "after step " << next_ - 1 << (ScriptStep(next_).batch ? ", a batch in flight" : "")
        << "\n found:    " << Describe(found) << "\n expected: " << Describe(model_) << "\n or, with step " << next_
        << ": " << Describe(withStepInFlight);
  }

  void TearDown() override {
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    }
  }

  ScratchDir dir_;
  const std::string path_ = dir_ / "prefs.db";
  Model model_;  // what the store holds after every reported step
  std::int32_t next_ = 0;
};

// Every point of the store's creation, then every point of each step in turn.
TEST_F(PrefStoreCrash, EveryStepSurvivesSigkillAtEachWriteAndSync) {
  std::int32_t target = kOpening;
  long point = 1;
  int stepsCovered = 0;
  for (int trial = 0; trial < Trials(); ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial) + ": step " + std::to_string(target == kOpening ? -1 : next_) +
                 ", point " + std::to_string(point));
    Writer writer(path_, target == kOpening ? kOpening : next_, point);
    const int status = writer.End(false);
    ASSERT_NO_FATAL_FAILURE(TakeReports(writer));
    ASSERT_TRUE(KilledBySigkill(status) || (WIFEXITED(status) && WEXITSTATUS(status) == kBeyondThePoint))
        << "the writer ended otherwise: status " << status;
    ASSERT_NO_FATAL_FAILURE(ExpectSurvived());
    if (KilledBySigkill(status)) {
      ++point;
    } else {
      target = next_;  // every point of that one was tried: on to the next step
      point = 1;
      ++stepsCovered;
    }
  }
  EXPECT_GE(stepsCovered, 2) << "too few steps to test";
}

// Half the kills land within 2 ms of opening, while the store opens or creates its file;
// the other half among the writes, after a counted number of them, so a slow machine
// writes as many steps as a fast one.
TEST_F(PrefStoreCrash, EveryReportedStepSurvivesSigkillAtRandomMoments) {
  std::mt19937 random(20240611);
  for (int trial = 0; trial < Trials(); ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial) + ", from step " + std::to_string(next_));
    Writer writer(path_, next_, 0);
    std::int32_t report = 0;
    ASSERT_TRUE(writer.Next(report) && report == kOpening) << "the writer never started";
    if (trial % 2 == 1) {
      ASSERT_TRUE(writer.Next(report) && report == kOpened) << "the writer did not open the store";
      const int stepsFirst = std::uniform_int_distribution<int>(1, 20)(random);
      for (int i = 0; i < stepsFirst; ++i) {
        ASSERT_TRUE(writer.Next(report)) << "the writer stopped writing";
        ASSERT_EQ(report, next_);
        Apply(model_, ScriptStep(next_++));
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 2'000)(random)));
    ASSERT_TRUE(KilledBySigkill(writer.End(true))) << "the writer died before it was killed";
    ASSERT_NO_FATAL_FAILURE(TakeReports(writer));
    ASSERT_NO_FATAL_FAILURE(ExpectSurvived());
  }
  EXPECT_GE(next_, 50) << "too few writes to test";
}

}  // namespace
}  // namespace engine
