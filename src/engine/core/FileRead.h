// Reading a whole file of outside data (a settings file, a QA script, a mesh, a picture,
// a scene) with a limit on its size, so that a path that names a folder, a device such as
// /dev/zero or a file far larger than any asset of ours is refused with a reason instead
// of filling the memory.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

struct FileRead {
  enum class Result {
    Read,     // text holds the whole file
    Missing,  // nothing at the path
    Refused,  // something is there that cannot be read: error says why
  };
  Result result = Result::Refused;
  std::string text;
  /// Why the file was not read, in words that follow its path: "is a folder, not a file".
  std::string error;

  bool ok() const { return result == Result::Read; }
};

/// The whole regular file at path when it holds at most maxBytes. Never throws.
FileRead ReadFileAtMost(const std::string& path, std::size_t maxBytes);

/// "1.5 MB", "300 KB", "12 bytes": a size for messages.
std::string DescribeBytes(std::size_t bytes);

}  // namespace engine
