// A fresh folder under the test temp folder, removed with everything in it at the end of
// the test, and a log that the test can read back.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace engine::prefstest {

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = ::testing::TempDir() + "prefs-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code error;
    // A test may have taken the write bit from a folder; give it back so it can be removed.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, error);
    for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (it->is_directory(error)) std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, error);
    }
    std::filesystem::remove_all(path_, error);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

inline bool IsRoot() { return geteuid() == 0; }

/// Runs body where file permissions hold: at once for an ordinary user; for root, in a
/// child process as the user nobody, with dir (and all in it) handed to nobody first.
/// The child's failures are reported by the child and fail the test.
inline void AsOrdinaryUser(const ScratchDir& dir, const std::function<void()>& body) {
  if (!IsRoot()) {
    body();
    return;
  }
  constexpr uid_t kNobody = 65534;
  std::error_code error;
  if (chown(dir.path().c_str(), kNobody, kNobody) != 0) ADD_FAILURE() << "chown " << dir.path();
  for (auto it = std::filesystem::recursive_directory_iterator(dir.path(), error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (lchown(it->path().c_str(), kNobody, kNobody) != 0) ADD_FAILURE() << "chown " << it->path();
  }
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
    body();
    std::fflush(stdout);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the part run as nobody failed (status " << status << ")";
}

/// A logger that keeps its lines for the test instead of printing them.
class CapturedLog {
 public:
  CapturedLog() {
    logger.SetEchoToStderr(false);
    logger.AddListener([this](LogLevel level, std::string_view line) { lines.push_back({level, std::string(line)}); });
  }

  struct Line {
    LogLevel level;
    std::string text;
  };
  /// Every line so far, joined for a failure message.
  std::string All() const {
    std::string all;
    for (const Line& line : lines) all += line.text + "\n";
    return all;
  }

  Logger logger;
  std::vector<Line> lines;
};

}  // namespace engine::prefstest
