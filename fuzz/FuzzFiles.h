// What the test suite needs to replay a fuzz target's files: the seed corpus, which must
// be accepted, and every saved find, which must now end in a clean result.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fuzzfiles {

/// The regular files in a folder, sorted; none when there is no such folder.
inline std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(folder))
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

/// A target's seeds (fuzz/corpus/NAME) and saved finds (fuzz/regressions/NAME).
inline std::vector<std::filesystem::path> Seeds(const std::string& name) {
  return FilesIn(std::filesystem::path(SP_SOURCE_DIR) / "fuzz/corpus" / name);
}
inline std::vector<std::filesystem::path> Finds(const std::string& name) {
  return FilesIn(std::filesystem::path(SP_SOURCE_DIR) / "fuzz/regressions" / name);
}

/// A message a player or tester reads: one line of plain text, not a dump of the input.
inline bool IsPlainMessage(const std::string& message) {
  if (message.empty() || message.size() > 2000) return false;
  return std::none_of(message.begin(), message.end(), [](char c) { return c == '\0' || c == '\n'; });
}

}  // namespace fuzzfiles
