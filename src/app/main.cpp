// strikepoint: the game's executable.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/prefs/DataDir.h"

namespace {

struct Options {
  bool headless = false;
  long frames = 600;
  unsigned seed = 5489u;
  std::string dataDir;
};

void PrintUsage() {
  std::puts(
      "usage: strikepoint [--headless] [--frames N] [--seed N] [--data-dir DIR]\n"
      "  --headless      run without a window\n"
      "  --frames N      step N frames, then exit (headless)\n"
      "  --seed N        seed the random source\n"
      "  --data-dir DIR  where the preference store lives");
}

bool ParseNumber(const char* text, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "strikepoint: %s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    long number = 0;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      if (!ParseNumber(value("--frames"), number) || number < 0) return std::fprintf(stderr, "strikepoint: bad --frames\n"), 2;
      options.frames = number;
    } else if (arg == "--seed") {
      if (!ParseNumber(value("--seed"), number)) return std::fprintf(stderr, "strikepoint: bad --seed\n"), 2;
      options.seed = static_cast<unsigned>(number);
    } else if (arg == "--data-dir") {
      options.dataDir = value("--data-dir");
    } else if (arg == "--help" || arg == "-h") {
      PrintUsage();
      return 0;
    } else {
      std::fprintf(stderr, "strikepoint: unknown option %s\n", argv[i]);
      PrintUsage();
      return 2;
    }
  }

  if (options.dataDir.empty()) options.dataDir = engine::DefaultDataDir();
  engine::RuntimeOptions runtimeOptions;
  runtimeOptions.seed = options.seed;
  engine::Runtime runtime(std::move(runtimeOptions));
  runtime.SetPrefs(engine::OpenSqlitePrefStore(options.dataDir + "/prefs.db", runtime.logger()));

  if (!options.headless) {
    engine::Log::Warning("this build has no window front end yet; running headless");
  }
  for (long frame = 0; frame < options.frames && !runtime.application().quitRequested; ++frame) {
    runtime.Step(1.0 / 60.0);
  }
  engine::Log::Info("stepped " + std::to_string(runtime.time().frameCount) + " frames");
  return 0;
}
