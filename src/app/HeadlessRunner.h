// strikepoint --headless: the game's frame loop with no window, GL or audio device, at a
// fixed frame time. It prints the log and the game's events to standard output, one per
// line, and steps a number of frames, plays a QA script, or plays one mission (by the
// autoplay bot, or with nobody at the controls) until its result.
#pragma once

#include "app/CommandLine.h"

namespace app {

class GameSession;

class HeadlessRunner {
 public:
  explicit HeadlessRunner(const Options& options) : options_(options) {}
  /// The process's exit code: 0 when the run (or the script) succeeded, 1 when not.
  int Run();

 private:
  /// --mission N: the mission chosen through the menu, played by the bot or by nobody,
  /// until its result panel (exit 0 only for a completed mission) or the frame limit.
  int RunMission(GameSession& session);

  const Options& options_;
};

}  // namespace app
