// The engine log: lines to standard error, to an optional log file, and to any
// listeners (tests capture lines this way).
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// One log: owned by the runtime, reached through the `Log` facade.
class Logger {
 public:
  using Listener = std::function<void(LogLevel, std::string_view)>;

  Logger();
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  /// Writes one line; a trailing newline is added.
  void Write(LogLevel level, std::string_view line);

  /// Appends every later line to this file; an empty path closes it. False when it cannot be opened.
  bool OpenFile(const std::string& path);
  void SetEchoToStderr(bool echo) { echoToStderr_ = echo; }
  /// Lines at a lower level than this are dropped from standard error (not from listeners or the file).
  void SetStderrLevel(LogLevel level) { stderrLevel_ = level; }
  int AddListener(Listener listener);
  void RemoveListener(int id);

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int nextListenerId_ = 1;
  std::FILE* file_ = nullptr;
  bool echoToStderr_ = true;
  LogLevel stderrLevel_ = LogLevel::Info;
};

/// The current runtime's log; writes to standard error when no runtime exists.
class Log {
 public:
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);
};

}  // namespace engine
