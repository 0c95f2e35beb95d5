/*
 * Sends each log line to standard error, the log file and the listeners, in that order. The static
 * facade looks up the current runtime on every call and uses its logger; with no runtime, the line
 * goes straight to standard error, past any echo or level setting. Both routes share one helper
 * that adds the level prefix and newline.
 */
#include "engine/core/Log.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

namespace {

const char* LevelPrefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}

void WriteLine(std::FILE* out, LogLevel level, std::string_view line) {
  // The precision bounds the read, since a string_view need not end in a null byte.
  std::fprintf(out, "%s%.*s\n", LevelPrefix(level), static_cast<int>(line.size()), line.data());
  std::fflush(out);
}

}  // namespace

Logger::Logger() = default;

Logger::~Logger() {
  if (file_ != nullptr) std::fclose(file_);
}

void Logger::Write(LogLevel level, std::string_view line) {
  if (echoToStderr_ && level >= stderrLevel_) WriteLine(stderr, level, line);
  if (file_ != nullptr) WriteLine(file_, level, line);
  // A snapshot: a listener may add or remove listeners while it runs.
  std::vector<Entry> listeners = listeners_;
  // A listener removed during this loop still gets this line; one added starts with the next.
  for (const Entry& entry : listeners) entry.listener(level, line);
}

bool Logger::OpenFile(const std::string& path) {
  // The old file closes first, so a failed open leaves no file.
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (path.empty()) return true;
  file_ = std::fopen(path.c_str(), "a");
  return file_ != nullptr;
}

int Logger::AddListener(Listener listener) {
  listeners_.push_back({nextListenerId_, std::move(listener)});
  return nextListenerId_++;
}

void Logger::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  if (Runtime* runtime = Runtime::TryCurrent()) {
    runtime->logger().Write(level, line);
  } else {
    WriteLine(stderr, level, line);
  }
}

}  // namespace engine
