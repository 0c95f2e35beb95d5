// A fresh folder under the test temp folder, removed with everything in it at the end of
// the test, and a log that the test can read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
