// strikepoint --headless: the game's frame loop with no window, GL or audio device, at a
// fixed frame time. It prints the log and the game's events to standard output, one per
// line, and either steps a number of frames or plays a QA script.
#pragma once

#include "app/CommandLine.h"

namespace app {

class HeadlessRunner {
 public:
  explicit HeadlessRunner(const Options& options) : options_(options) {}
  /// The process's exit code: 0 when the run (or the script) succeeded, 1 when not.
  int Run();

 private:
  const Options& options_;
};

}  // namespace app
