// Writes survive a crash. A child process (this program again, started with a variable
// in its environment) writes through the SQLite store and reports each write on a pipe as
// soon as the call returns; the parent kills it with SIGKILL at a random moment, opens
// the store, and checks that it opens clean and holds every reported write. The writes
// go on in the same file across all the kills.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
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

// "<store path>|<first step>|<report fd>" in the child's environment.
constexpr const char* kWriterVariable = "SP_PREFS_CRASH_WRITER";
constexpr std::int32_t kOpening = -1;  // reported right before the child opens the store
constexpr int kKeys = 37;              // prime to the five kinds of step, so every key sees every kind

// --- The script that the child follows -------------------------------------------------------

struct Step {
  enum Kind { SetInt, SetFloat, DeleteKey, DeleteAll } kind;
  std::string key;
  std::int32_t intValue = 0;
  float floatValue = 0;
};

/// Step number i of the writer's endless script. Values are never 0, so a read tells an
/// integer from a float.
Step ScriptStep(std::int32_t i) {
  Step step{Step::SetInt, "key" + std::to_string(i % kKeys)};
  if (i % 97 == 96) {
    step.kind = Step::DeleteAll;
  } else if (i % 5 == 4) {
    step.kind = Step::DeleteKey;
  } else if (i % 5 >= 2) {
    step.kind = Step::SetFloat;
    step.floatValue = static_cast<float>(i) * 0.25f + 0.125f;
  } else {
    step.intValue = i * 7919 + 1 - 1'000'000 * (i % 2);  // odd, of either sign
  }
  return step;
}

void Apply(PrefStore& store, const Step& step) {
  switch (step.kind) {
    case Step::SetInt: store.SetInt(step.key, step.intValue); break;
    case Step::SetFloat: store.SetFloat(step.key, step.floatValue); break;
    case Step::DeleteKey: store.DeleteKey(step.key); break;
    case Step::DeleteAll: store.DeleteAll(); break;
  }
}

// --- The child ---------------------------------------------------------------------------------

[[noreturn]] void RunWriter(const char* request) {
  const std::string text = request;
  const size_t bar1 = text.find('|');
  const size_t bar2 = text.find('|', bar1 + 1);
  const std::string path = text.substr(0, bar1);
  const std::int32_t first = std::stoi(text.substr(bar1 + 1, bar2 - bar1 - 1));
  const int fd = std::stoi(text.substr(bar2 + 1));
  auto report = [fd](std::int32_t done) {
    if (write(fd, &done, sizeof done) != sizeof done) _exit(3);  // the parent is gone
  };

  Logger log;
  report(kOpening);
  std::unique_ptr<PrefStore> store = OpenSqlitePrefStore(path, log);
  for (std::int32_t i = first; i < first + 1'000'000; ++i) {
    Apply(*store, ScriptStep(i));
    report(i);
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
  switch (step.kind) {
    case Step::SetInt: model[step.key] = step.intValue; break;
    case Step::SetFloat: model[step.key] = step.floatValue; break;
    case Step::DeleteKey: model.erase(step.key); break;
    case Step::DeleteAll: model.clear(); break;
  }
}

/// Everything the store holds under the script's keys.
Model ReadBack(const PrefStore& store) {
  Model found;
  for (int k = 0; k < kKeys; ++k) {
    const std::string key = "key" + std::to_string(k);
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
  /// Starts a child that opens the store at path and runs the script from step first.
  Writer(const std::string& path, std::int32_t first) {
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
                          std::to_string(fds[1]));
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
    if (pid_ > 0) Kill();
    if (readFd_ >= 0) close(readFd_);
  }

  /// Waits for the next report; false when the child ended or was silent for 10 s.
  bool Next(std::int32_t& report) {
    pollfd wait{readFd_, POLLIN, 0};
    if (poll(&wait, 1, 10'000) != 1) return false;
    return read(readFd_, &report, sizeof report) == sizeof report;
  }

  /// Kills the child; then every report it sent can be read, up to the end of the pipe.
  /// False when the child had already died of something else.
  bool Kill() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_ = -1;
  int readFd_ = -1;
};

TEST(PrefStoreCrash, EveryReportedWriteSurvivesSigkill) {
  ScratchDir dir;
  const std::string path = dir / "prefs.db";
  std::mt19937 random(20240611);
  Model model;  // what the store holds after every reported step
  std::int32_t next = 0;

  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", from step " + std::to_string(next));
    Writer writer(path, next);
    std::int32_t report = 0;
    ASSERT_TRUE(writer.Next(report)) << "the writer never started";
    ASSERT_EQ(report, kOpening);
    auto take = [&](std::int32_t done) {
      if (done != next) return false;  // steps are reported in order
      Apply(model, ScriptStep(next++));
      return true;
    };
    // Half the kills land within 2 ms of opening, while the store opens or creates its
    // file; the other half among the writes, after a counted number of them, so a slow
    // machine writes as many steps as a fast one.
    if (round % 2 == 1) {
      const int writesFirst = std::uniform_int_distribution<int>(1, 20)(random);
      for (int i = 0; i < writesFirst; ++i) {
        ASSERT_TRUE(writer.Next(report)) << "the writer stopped writing";
        ASSERT_TRUE(take(report)) << "reported step " << report;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 2'000)(random)));
    ASSERT_TRUE(writer.Kill()) << "the writer died before it was killed";
    while (writer.Next(report)) ASSERT_TRUE(take(report)) << "reported step " << report;

    // The step in flight may have been committed or not, but not half of it.
    Model withStepInFlight = model;
    Apply(withStepInFlight, ScriptStep(next));
    CapturedLog log;
    std::unique_ptr<PrefStore> store = OpenSqlitePrefStore(path, log.logger);
    ASSERT_TRUE(log.lines.empty()) << "the store after a crash is no damaged store:\n" << log.All();
    const Model found = ReadBack(*store);
    ASSERT_TRUE(found == model || found == withStepInFlight)
        << "after step " << next - 1 << "\n found:    " << Describe(found) << "\n expected: " << Describe(model)
        << "\n or, with step " << next << ": " << Describe(withStepInFlight);
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
  }
  EXPECT_GE(next, 100) << "too few writes to test";
}

}  // namespace
}  // namespace engine
