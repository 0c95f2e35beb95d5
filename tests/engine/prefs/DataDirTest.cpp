/*
 * Checks which folder DefaultDataDir picks from the environment: an absolute XDG_DATA_HOME first,
 * then an absolute HOME, then a folder under the working directory. An empty or relative value
 * counts as unset. Each case sets or unsets both variables through scoped objects that put the old
 * state back, so no case affects the next.
 */
#include "engine/prefs/DataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

/// Sets (or, with nullopt, unsets) an environment variable for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string because the pointer from getenv may not survive the change made next.
    if (const char* old = std::getenv(name)) previous_ = old;
    Set(value);
  }
  ~ScopedVariable() { Set(previous_); }

 private:
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // Only the pointer is kept, so the name must outlive the object, as a string literal does.
  const char* name_;
  std::optional<std::string> previous_;
};

TEST(PrefsDataDir, FollowsXdgThenHomeThenTheWorkingFolder) {
  const struct {
    std::optional<std::string> dataHome, home;
    std::string expected;
  } cases[] = {
      {"/data", "/home/ann", "/data/strikepoint"},
      {"/data/", "/home/ann", "/data/strikepoint"},
      {std::nullopt, "/home/ann", "/home/ann/.local/share/strikepoint"},
      {"", "/home/ann", "/home/ann/.local/share/strikepoint"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/strikepoint"},
      {std::nullopt, std::nullopt, "./strikepoint-data"},
      {"", "", "./strikepoint-data"},
      {std::nullopt, "relative", "./strikepoint-data"},
  };
  for (const auto& c : cases) {
    ScopedVariable dataHome("XDG_DATA_HOME", c.dataHome);
    ScopedVariable home("HOME", c.home);
    EXPECT_EQ(DefaultDataDir(), c.expected) << "XDG_DATA_HOME=" << c.dataHome.value_or("(unset)")
                                            << " HOME=" << c.home.value_or("(unset)");
  }
}

}  // namespace
}  // namespace engine
