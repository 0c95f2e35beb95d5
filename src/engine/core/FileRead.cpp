/*
 * Loads a regular file into memory under a byte limit and reports refusals as text. The descriptor
 * is opened first and examined afterwards, so the checks and the reads concern the same file even
 * if the path is replaced meanwhile. The size from fstat merely sizes the buffer and rejects
 * early; the number of bytes read decides the outcome. DescribeBytes words the sizes in those
 * messages.
 */
#include "engine/core/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

FileRead ReadFileAtMost(const std::string& path, std::size_t maxBytes) {
  // The result starts as Refused, so most failure exits below set just error.
  FileRead read;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a FIFO must not block the game
  if (fd < 0) {
    read.result = errno == ENOENT || errno == ENOTDIR ? FileRead::Result::Missing : FileRead::Result::Refused;
    read.error = errno == ENOENT || errno == ENOTDIR ? "does not exist" : std::string("cannot be opened: ") + std::strerror(errno);
    return read;
  }
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    read.error = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file (a device or a pipe)";
    close(fd);
    return read;
  }
  if (static_cast<std::size_t>(info.st_size) > maxBytes) {
    read.error = "is " + DescribeBytes(static_cast<std::size_t>(info.st_size)) + ", more than the " + DescribeBytes(maxBytes) +
                 " a file of its kind may hold";
    close(fd);
    return read;
  }
  // The size may change under us: read one byte past the limit to know.
  read.text.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t filled = 0;
  while (true) {
    if (filled == read.text.size()) {
      if (read.text.size() > maxBytes) break;
      // Doubling stops at maxBytes + 1: with a limit of 150 and a reported size of 100, the buffer
      // goes from 101 to 151 bytes, and filling it proves the file too long.
      read.text.resize(std::min(read.text.size() * 2, maxBytes + 1));
    }
    ssize_t got = ::read(fd, read.text.data() + filled, read.text.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      read.error = std::string("cannot be read: ") + std::strerror(errno);
      read.text.clear();
      close(fd);
      return read;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  close(fd);
  if (filled > maxBytes) {
    read.error = "grew past the " + DescribeBytes(maxBytes) + " a file of its kind may hold while it was read";
    read.text.clear();
    return read;
  }
  read.text.resize(filled);
  read.result = FileRead::Result::Read;
  return read;
}

std::string DescribeBytes(std::size_t bytes) {
  char text[32];
  if (bytes >= 1024 * 1024) {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  } else if (bytes >= 1024) {
    // Integer division rounds down: 1535 bytes read as "1 KB".
    std::snprintf(text, sizeof text, "%zu KB", bytes / 1024);
  } else {
    std::snprintf(text, sizeof text, "%zu byte%s", bytes, bytes == 1 ? "" : "s");
  }
  return text;
}

}  // namespace engine
