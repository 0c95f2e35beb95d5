#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "app/MissionRun.h"

namespace app {

namespace {

constexpr long kMissionCount = MissionRun::kMissionCount;

bool ParseLong(std::string_view text, long& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

bool ParseDouble(std::string_view text, double& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

const char* UsageText() {
  return "usage: strikepoint [options]                 play in a window\n"
         "       strikepoint --headless [options]      run without window, GL or audio\n"
         "       strikepoint --screenshot FILE [--frames N] [options]\n"
         "       strikepoint --check-assets [DIR]\n"
         "       strikepoint --list-components\n"
         "       strikepoint --print-settings [--data-dir DIR]\n"
         "\n"
         "  --scene NAME|INDEX|FILE  open this scene (build-list name or index, or a scene file)\n"
         "                           instead of build index 0\n"
         "  --mission N              start mission N (1 to 29) as the menu would choose it\n"
         "  --autoplay               with --mission: the bot plays it (in a window, as an attract mode)\n"
         "  --autoplay-trace         --autoplay, and print what the bot is doing once a game second\n"
         "  --frames N               step N frames, then exit (headless: 600 unless a script runs;\n"
         "                           a mission: until its result, or its clock and a margin run out)\n"
         "  --seed N                 seed the random source\n"
         "  --data-dir DIR           where the preference store, the log and settings.json live\n"
         "  --assets DIR             the asset folder (build.json, scenes/, prefabs/)\n"
         "  --check-assets [DIR]     load every scene and prefab of DIR (or of the asset folder),\n"
         "                           print every fault, exit 1 if there is one\n"
         "  --list-components        print every registered component type as JSON\n"
         "  --print-settings         print the settings in effect (settings.json and the options\n"
         "                           below) as JSON\n"
         "\n"
         "headless runs and screenshots:\n"
         "  --dt S                   fixed frame time in seconds (default 1/60)\n"
         "  --script FILE            play a QA script (implies --headless), print OK or the first failure\n"
         "  --screenshot FILE        render --frames frames (default 1) and write the last as a PNG\n"
         "\n"
         "the window (these override <data dir>/settings.json):\n"
         "  --size WxH               window size (default 1280x720)\n"
         "  --fullscreen             fill the screen\n"
         "  --fps-cap N              at most N frames a second (0: none beyond vsync)\n"
         "  --sensitivity X          look sensitivity (default 1)\n"
         "  --invert-y               invert vertical look\n"
         "  --touch-controls         show the on-screen controls without waiting for a touch\n"
         "  --debug-overlay          start with the debug overlay (F3) on\n"
         "\n"
         "in the window: F3 debug overlay, F11 fullscreen; in a level a click on the view takes the\n"
         "mouse for looking around and Escape gives it back\n";
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
  ParseResult result;
  Options& options = result.options;
  auto fail = [&result](std::string message) {
    if (result.error.empty()) result.error = std::move(message);
  };
  for (int i = 1; i < argc && result.error.empty(); ++i) {
    std::string_view arg = argv[i];
    auto value = [&](std::string_view name) -> std::string_view {
      if (i + 1 >= argc) {
        fail(std::string(name) + " needs a value");
        return {};
      }
      return argv[++i];
    };
    long number = 0;
    double real = 0;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      std::string_view text = value(arg);
      if (!result.error.empty()) break;
      if (!ParseLong(text, number) || number < 0) fail("--frames needs a whole number of frames, found \"" + std::string(text) + "\"");
      options.frames = number;
    } else if (arg == "--seed") {
      std::string_view text = value(arg);
      if (!result.error.empty()) break;
      if (!ParseLong(text, number) || number < 0 || number > 0xFFFFFFFFL) fail("--seed needs a whole number from 0 to 4294967295, found \"" + std::string(text) + "\"");
      options.seed = static_cast<unsigned>(number);
    } else if (arg == "--data-dir") {
      options.dataDir = value(arg);
      if (result.error.empty() && options.dataDir.empty()) fail("--data-dir needs a folder");
    } else if (arg == "--assets") {
      options.assetsDir = value(arg);
    } else if (arg == "--check-assets") {
      options.checkAssets = true;
      if (i + 1 < argc && argv[i + 1][0] != '-') options.assetsDir = argv[++i];
    } else if (arg == "--list-components") {
      options.listComponents = true;
    } else if (arg == "--print-settings") {
      options.printSettings = true;
    } else if (arg == "--scene") {
      options.scene = value(arg);
      if (result.error.empty() && options.scene.empty()) fail("--scene needs a scene name, build index or file");
    } else if (arg == "--mission") {
      std::string_view text = value(arg);
      if (!result.error.empty()) break;
      if (!ParseLong(text, number) || number < 1 || number > kMissionCount)
        fail("--mission needs a mission number from 1 to " + std::to_string(kMissionCount) + ", found \"" + std::string(text) + "\"");
      options.mission = static_cast<int>(number);
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--autoplay-trace") {
      options.autoplay = true;
      options.autoplayTrace = true;
    } else if (arg == "--dt") {
      std::string_view text = value(arg);
      if (!result.error.empty()) break;
      if (!ParseDouble(text, real) || real <= 0 || real > 1) fail("--dt needs seconds above 0 and at most 1, found \"" + std::string(text) + "\"");
      options.frameSeconds = real;
    } else if (arg == "--script") {
      options.script = value(arg);
      options.headless = true;
    } else if (arg == "--screenshot") {
      options.screenshot = value(arg);
      if (result.error.empty() && options.screenshot.empty()) fail("--screenshot needs a file name");
    } else if (arg == "--size") {
      std::string_view text = value(arg);
      if (!result.error.empty()) break;
      size_t x = text.find('x');
      long w = 0, h = 0;
      if (x == std::string_view::npos || !ParseLong(text.substr(0, x), w) || !ParseLong(text.substr(x + 1), h) || w < 64 ||
          h < 64 || w > 16384 || h > 16384)
        fail("--size needs WIDTHxHEIGHT in pixels, each from 64 to 16384, found \"" + std::string(text) + "\"");
      options.width = static_cast<int>(w);
      options.height = static_cast<int>(h);
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--fps-cap") {
      std::string_view text = value(arg);
      if (!result.error.empty()) break;
      if (!ParseDouble(text, real) || real < 0 || real > 1000) fail("--fps-cap needs frames a second from 0 to 1000, found \"" + std::string(text) + "\"");
      options.fpsCap = real;
    } else if (arg == "--sensitivity") {
      std::string_view text = value(arg);
      if (!result.error.empty()) break;
      if (!ParseDouble(text, real) || real <= 0 || real > 100) fail("--sensitivity needs a number above 0 and at most 100, found \"" + std::string(text) + "\"");
      options.sensitivity = static_cast<float>(real);
    } else if (arg == "--invert-y") {
      options.invertY = true;
    } else if (arg == "--touch-controls") {
      options.touchControls = true;
    } else if (arg == "--debug-overlay") {
      options.debugOverlay = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else {
      fail("unknown option " + std::string(arg));
    }
  }
  if (!result.error.empty()) return result;
  if (options.headless && !options.screenshot.empty()) fail("--screenshot renders in a window; leave out --headless (and --script)");
  else if (!options.script.empty() && options.frames) fail("--frames and --script do not go together: step frames with the script's frames command");
  else if (!options.screenshot.empty() && options.frames && *options.frames < 1) fail("--screenshot needs at least 1 frame");
  else if (options.mission && !options.scene.empty()) fail("--mission and --scene do not go together: a mission opens its own scene");
  else if (options.mission && !options.script.empty()) fail("--mission and --script do not go together: a script chooses its missions itself");
  else if (options.autoplay && !options.mission) fail("--autoplay needs --mission N: the bot plays one mission");
  return result;
}

}  // namespace app
