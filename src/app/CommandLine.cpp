/*
 * Turns the argument list into an Options value or a single error text. ParseCommandLine walks the
 * arguments, finds each name in the kOptions table, fetches a value if the entry takes one, and
 * lets the entry's reader check and store it. Rules that involve several options wait for
 * CheckCombination, which runs after the last argument, so the order in which options are typed
 * does not matter to them. Nothing is thrown or printed here for a bad argument; an empty string
 * means success all the way through.
 */
#include "app/CommandLine.h"

#include <string_view>

#include "app/MissionRun.h"
#include "app/NumberText.h"

namespace app {

namespace {

// --- The options, one table -----------------------------------------------------------------
// Each option's reader takes its value (empty for a flag) and says what it needed when
// the value will not do.

using Reader = std::string (*)(Options& options, std::string_view value);

// A row of the table. read is a plain function pointer, so a reader may be a function or a lambda
// without captures.
struct Option {
  const char* name;
  enum { Flag, Value, OptionalValue } takes;
  Reader read;
};

std::string Needs(std::string_view option, const std::string& what, std::string_view found) {
  return std::string(option) + " needs " + what + ", found \"" + std::string(found) + "\"";
}

// The field is a template argument, not a run-time one, so that each flag gets a function of its
// own that fits the Reader pointer. It works for plain bool fields only.
template <bool Options::*Field>
std::string SetFlag(Options& options, std::string_view) {
  options.*Field = true;
  return "";
}

// Leaves out as it was when the value is empty. The text is copied into out, because value merely
// points into argv.
std::string NonEmpty(std::string& out, std::string_view value, const char* option, const char* what) {
  if (value.empty()) return std::string(option) + " needs " + what;
  out = value;
  return "";
}

const Option kOptions[] = {
    {"--headless", Option::Flag, SetFlag<&Options::headless>},
    {"--frames", Option::Value,
     [](Options& o, std::string_view v) {
       auto frames = ParseWhole(v, 0, kMaxFrames);
       if (!frames) return Needs("--frames", "a whole number of frames from 0 to " + std::to_string(kMaxFrames), v);
       o.frames = static_cast<long>(*frames);
       // The lambda's return type is deduced, and Needs returns a std::string; a bare "" here
       // would be a second type and would not compile.
       return std::string();
     }},
    {"--seed", Option::Value,
     [](Options& o, std::string_view v) {
       // The upper bound is the largest 32-bit value, so the cast to unsigned below loses nothing
       // where unsigned has 32 bits.
       auto seed = ParseWhole(v, 0, 0xFFFFFFFFLL);
       if (!seed) return Needs("--seed", "a whole number from 0 to 4294967295", v);
       o.seed = static_cast<unsigned>(*seed);
       return std::string();
     }},
    {"--data-dir", Option::Value, [](Options& o, std::string_view v) { return NonEmpty(o.dataDir, v, "--data-dir", "a folder"); }},
    {"--assets", Option::Value, [](Options& o, std::string_view v) { return NonEmpty(o.assetsDir, v, "--assets", "a folder"); }},
    {"--check-assets", Option::OptionalValue,
     [](Options& o, std::string_view v) {
       o.checkAssets = true;
       // Without a folder of its own the check keeps the one --assets may have set. If both name a
       // folder, the later one on the line wins.
       if (!v.empty()) o.assetsDir = v;
       return std::string();
     }},
    {"--list-components", Option::Flag, SetFlag<&Options::listComponents>},
    {"--print-settings", Option::Flag, SetFlag<&Options::printSettings>},
    {"--scene", Option::Value,
     [](Options& o, std::string_view v) { return NonEmpty(o.scene, v, "--scene", "a scene name, build index or file"); }},
    {"--mission", Option::Value,
     [](Options& o, std::string_view v) {
       auto mission = ParseWhole(v, 1, MissionRun::kMissionCount);
       if (!mission) return Needs("--mission", "a mission number from 1 to " + std::to_string(MissionRun::kMissionCount), v);
       o.mission = static_cast<int>(*mission);
       return std::string();
     }},
    {"--autoplay", Option::Flag, SetFlag<&Options::autoplay>},
    {"--autoplay-trace", Option::Flag,
     [](Options& o, std::string_view v) {
       o.autoplayTrace = true;
       // Tracing switches the bot on as well, so --autoplay-trace alone is enough, and it falls
       // under the same need for --mission.
       return SetFlag<&Options::autoplay>(o, v);
     }},
    {"--difficulty", Option::Value,
     [](Options& o, std::string_view v) {
       if (v != "easy" && v != "normal" && v != "hard") return Needs("--difficulty", "easy, normal or hard", v);
       o.difficulty = v;
       return std::string();
     }},
    {"--dt", Option::Value,
     [](Options& o, std::string_view v) {
       auto seconds = ParseDecimal(v, kMinFrameSeconds, kMaxFrameSeconds);
       if (!seconds) {
         return Needs("--dt", "seconds from " + FormatNumber(kMinFrameSeconds) + " to " + FormatNumber(kMaxFrameSeconds), v);
       }
       o.frameSeconds = *seconds;
       return std::string();
     }},
    {"--script", Option::Value,
     [](Options& o, std::string_view v) {
       // A script implies a headless run. Setting the flag here also makes CheckCombination refuse
       // --script together with --screenshot.
       o.headless = true;
       return NonEmpty(o.script, v, "--script", "a file");
     }},
    {"--screenshot", Option::Value, [](Options& o, std::string_view v) { return NonEmpty(o.screenshot, v, "--screenshot", "a file name"); }},
    {"--size", Option::Value,
     [](Options& o, std::string_view v) {
       // For "1280x720" x is 4: the width is read from the 4 characters before it and the height
       // from position 5 on.
       const size_t x = v.find('x');
       auto width = ParseWhole(v.substr(0, x), 64, 16384);
       // The npos test is needed because npos + 1 wraps to 0: "800" would otherwise be read whole
       // as the height too and pass as 800 by 800.
       auto height = x == std::string_view::npos ? std::nullopt : ParseWhole(v.substr(x + 1), 64, 16384);
       if (!width || !height) return Needs("--size", "WIDTHxHEIGHT in pixels, each from 64 to 16384", v);
       o.width = static_cast<int>(*width);
       o.height = static_cast<int>(*height);
       return std::string();
     }},
    {"--fullscreen", Option::Flag, SetFlag<&Options::fullscreen>},
    {"--fps-cap", Option::Value,
     [](Options& o, std::string_view v) {
       // 0 is let through on purpose, as it stands for no cap beyond vsync.
       auto cap = ParseDecimal(v, 0, 1000);
       if (!cap) return Needs("--fps-cap", "frames a second from 0 to 1000", v);
       o.fpsCap = *cap;
       return std::string();
     }},
    {"--sensitivity", Option::Value,
     [](Options& o, std::string_view v) {
       auto sensitivity = ParseDecimal(v, 0.01, 100);
       if (!sensitivity) return Needs("--sensitivity", "a number from 0.01 to 100", v);
       o.sensitivity = static_cast<float>(*sensitivity);
       return std::string();
     }},
    {"--invert-y", Option::Flag,
     [](Options& o, std::string_view) {
       // invertY is an optional<bool>, which SetFlag cannot take. Unset has to stay distinct from
       // false, so that the settings file decides when the option is not given.
       o.invertY = true;
       return std::string();
     }},
    {"--touch-controls", Option::Flag, SetFlag<&Options::touchControls>},
    {"--debug-overlay", Option::Flag, SetFlag<&Options::debugOverlay>},
    {"--quality", Option::Value,
     [](Options& o, std::string_view v) {
       if (v != "low" && v != "medium" && v != "high") return Needs("--quality", "low, medium or high", v);
       o.quality = v;
       return std::string();
     }},
    {"--help", Option::Flag, SetFlag<&Options::help>},
    {"-h", Option::Flag, SetFlag<&Options::help>},
};

// The name must match in full: "--seed=5" is not found, as a value is a separate argument. Returns
// null for an unknown name; the pointer otherwise refers to the static table and stays valid.
const Option* FindOption(std::string_view name) {
  for (const Option& option : kOptions)
    if (name == option.name) return &option;
  return nullptr;
}

/// Options that make sense alone but not together; empty when the set is sound.
std::string CheckCombination(const Options& options) {
  if (options.headless && !options.screenshot.empty()) return "--screenshot renders in a window; leave out --headless (and --script)";
  if (!options.script.empty() && options.frames) return "--frames and --script do not go together: step frames with the script's frames command";
  // The reader of --frames accepts 0, which suits a run but leaves a screenshot with no frame to
  // write.
  if (!options.screenshot.empty() && options.frames && *options.frames < 1) return "--screenshot needs at least 1 frame";
  if (options.mission && !options.scene.empty()) return "--mission and --scene do not go together: a mission opens its own scene";
  if (options.mission && !options.script.empty()) return "--mission and --script do not go together: a script chooses its missions itself";
  if (options.autoplay && !options.mission) return "--autoplay needs --mission N: the bot plays one mission";
  // Checked here and not in the reader because it needs the frame time too, and --dt may follow
  // --frames. It returns whatever RefuseFrames says, so a check placed after it would be skipped
  // whenever frames is set.
  if (options.frames) return RefuseFrames(*options.frames, options.frameSeconds, "--frames " + std::to_string(*options.frames));
  return "";
}

}  // namespace

// Stops at the first error, and the options read up to then stay filled in, so look at error
// before using options. A repeated option is simply read again, and the later value replaces the
// earlier one. --help does not end the walk: a bad argument after it is still reported.
ParseResult ParseCommandLine(int argc, const char* const* argv) {
  ParseResult result;
  for (int i = 1; i < argc && result.error.empty(); ++i) {
    const std::string_view name = argv[i];
    const Option* option = FindOption(name);
    if (option == nullptr) {
      result.error = "unknown option " + std::string(name);
      break;
    }
    std::string_view value;
    if (option->takes == Option::Value) {
      if (i + 1 >= argc) {
        result.error = std::string(name) + " needs a value";
        break;
      }
      // The next argument is taken whatever it looks like: "--seed --headless" hands "--headless"
      // to the seed reader, which refuses it as a number. The step of i keeps the loop from
      // reading the value as an option.
      value = argv[++i];
    } else if (option->takes == Option::OptionalValue && i + 1 < argc && argv[i + 1][0] != '-') {
      value = argv[++i];
    }
    result.error = option->read(result.options, value);
  }
  if (result.error.empty()) result.error = CheckCombination(result.options);
  return result;
}

// The limits in this text are typed by hand, while kOptions takes several of its own from
// constants: the mission count, the most frames and the range of --dt. A change to one of those
// has to be repeated here.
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
         "                           a mission: until its result, or its clock and a margin run out);\n"
         "                           at most 10000000 frames and a day of game time\n"
         "  --seed N                 seed the random source\n"
         "  --data-dir DIR           where the preference store, the log and settings.json live\n"
         "  --assets DIR             the asset folder (build.json, scenes/, prefabs/)\n"
         "  --check-assets [DIR]     load every scene and prefab of DIR (or of the asset folder),\n"
         "                           and name every component that none of them carries;\n"
         "                           print every fault, exit 1 if there is one\n"
         "  --list-components        print every registered component type as JSON\n"
         "  --print-settings         print the settings in effect (settings.json and the options\n"
         "                           below) as JSON\n"
         "\n"
         "headless runs and screenshots:\n"
         "  --difficulty D           easy, normal or hard for this run, whatever the settings say\n"
         "  --dt S                   fixed frame time in seconds, 0.001 to 1 (default 1/60)\n"
         "  --script FILE            play a QA script (implies --headless), print OK or the first failure;\n"
         "                           the commands are in docs/qa.md\n"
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
         "  --quality low|medium|high  how much the renderer spends on a frame (default: low on a\n"
         "                           software renderer, else high)\n"
         "\n"
         "in the window: F3 debug overlay, F11 fullscreen; in a level a click on the view takes the\n"
         "mouse for looking around (a panel gives it back), Escape or a gamepad's Start pauses and\n"
         "resumes, Enter presses a panel's main button; any key ends the attract mode\n"
         "\n"
         "exit codes: 0 the run succeeded; 1 it failed (a script's failure, a mission lost, a scene\n"
         "or file that cannot be loaded: the reason is printed); 2 the command line cannot be used\n";
}

}  // namespace app
