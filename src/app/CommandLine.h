// The executable's command line: what to run (the window, the headless runner, a
// screenshot, or one of the asset tools) and with what.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  // --- What to run -------------------------------------------------------------------------
  bool headless = false;
  bool listComponents = false;
  bool checkAssets = false;
  /// Print the effective settings (the file's, the command line's) as JSON and exit.
  bool printSettings = false;
  bool help = false;
  /// Render frames, write the last as this PNG, and exit.
  std::string screenshot;

  // --- The run -----------------------------------------------------------------------------
  /// Frames to step before exiting; unset: headless 600 (a mission: its clock and a margin),
  /// windowed until closed, screenshot 1.
  std::optional<long> frames;
  unsigned seed = 5489u;
  std::string dataDir;
  std::string assetsDir;
  /// The opening scene: a build-list name, a build index or a scene file.
  std::string scene;
  /// Start this mission (1-based) as the menu would choose it, instead of the menu.
  std::optional<int> mission;
  /// Let the autoplay bot play the mission (headless, or on screen as an attract mode).
  bool autoplay = false;
  /// Print what the bot is doing once a second of game time.
  bool autoplayTrace = false;
  /// "easy", "normal" or "hard": overrides the saved choice for this run.
  std::string difficulty;
  /// Fixed frame time of headless runs and screenshots.
  double frameSeconds = 1.0 / 60.0;
  std::string script;

  // --- The window (each overrides the settings file) ------------------------------------------
  std::optional<int> width;
  std::optional<int> height;
  bool fullscreen = false;
  std::optional<double> fpsCap;
  std::optional<float> sensitivity;
  std::optional<bool> invertY;
  bool touchControls = false;
  /// Start with the debug overlay (F3) on.
  bool debugOverlay = false;
  /// "low", "medium" or "high"; empty: chosen for the device (low on a software renderer).
  std::string quality;
};

struct ParseResult {
  Options options;
  /// Why the command line cannot be used; empty when it can.
  std::string error;
};

/// Reads argv[1..argc-1].
ParseResult ParseCommandLine(int argc, const char* const* argv);
/// The usage text for --help and after an error.
const char* UsageText();

}  // namespace app
