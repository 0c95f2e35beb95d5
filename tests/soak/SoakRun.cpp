// make soak SOAK_MINUTES=N: the autoplay bot plays missions back to back for N minutes in
// one game session, each chosen through the menu as a player chooses it (the menu scene
// loaded, the mission selected, its level loaded), while the process's memory (its
// resident anonymous pages) is sampled. It looks for what a long session breaks: it fails
// on a crash (named with the mission it struck), on memory that grows more than 5 % past
// its size after the warm-up, on a mission that ends without a result (a hang), on a
// frame that takes over a minute, and on easy (the default) on more than one mission lost
// in 1,000: the bot wins every mission there, so a loss is the game's fault. On normal and
// hard the bot loses some of the later missions by design (make balance weighs that), so
// there losses are figures, not faults.
//
//   sp_soak [--minutes N] [--difficulty easy|normal|hard] [--assets DIR] [--dt SECONDS]
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/MissionRun.h"
#include "app/NumberText.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "game/autoplay/AutoplayBot.h"

namespace {

using Clock = std::chrono::steady_clock;

// Memory settles once the levels, their grids and the menu have each been built a few
// times; what it does after that is what a long session does.
constexpr double kWarmUpShare = 0.1;
constexpr int kWarmUpMissions = 60;
constexpr double kAllowedGrowth = 0.05;
constexpr int kStallSeconds = 60;
constexpr long kAllowedLossesPerThousand = 1;

/// The process's resident anonymous memory (its heap and stacks) in bytes. The pages of
/// the program's own files are left out: a busy machine takes those back and they come
/// again, so they would show as memory that falls and grows with no leak.
long ResidentBytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("RssAnon:", 0) == 0) return std::atol(line.c_str() + 8) * 1024;
  }
  return 0;
}

// What a crash prints: written before each mission, so the handler only copies it out.
char crashNote[160];
size_t crashNoteLength = 0;

void NoteMission(int mission, long seed) {
  int length = std::snprintf(crashNote, sizeof crashNote, "soak: FAIL the game crashed in mission %d (seed %ld)\n", mission, seed);
  crashNoteLength = static_cast<size_t>(std::clamp(length, 0, static_cast<int>(sizeof crashNote) - 1));
}

void OnCrash(int signal) {
  ssize_t ignored = write(STDOUT_FILENO, crashNote, crashNoteLength);
  (void)ignored;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

double Megabytes(long bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

struct Figures {
  long missions = 0, won = 0, lost = 0, unfinished = 0;
  std::array<long, app::MissionRun::kMissionCount + 1> lostBy{};  // by mission number
  double gameSeconds = 0;
  long warmRss = 0, lastRss = 0, peakRss = 0;
  std::string difficulty;
};

/// A line of figures (once a minute, so memory can be followed over the run); the last
/// report adds the rates and where the missions were lost.
void Report(const Figures& f, double wallSeconds, bool last) {
  std::printf("soak: %.1f min on %s, %ld missions (won %ld, lost %ld, without a result %ld), memory %.1f MB", wallSeconds / 60,
              f.difficulty.c_str(), f.missions, f.won, f.lost, f.unfinished, Megabytes(f.lastRss));
  if (f.warmRss > 0) {
    std::printf(" (%+.1f %% on %.1f MB after the warm-up, %.1f MB at most)",
                100.0 * (static_cast<double>(f.lastRss) / static_cast<double>(f.warmRss) - 1), Megabytes(f.warmRss), Megabytes(f.peakRss));
  }
  std::printf("\n");
  if (!last) return;
  std::printf("soak: %.1f missions a minute, %.0f s of game time; lost %.1f per 1,000\n", f.missions / std::max(wallSeconds / 60, 1e-9),
              f.gameSeconds, f.missions > 0 ? 1000.0 * static_cast<double>(f.lost) / static_cast<double>(f.missions) : 0.0);
  if (f.lost > 0) {
    std::string line = "soak: lost, by mission (times):";
    for (size_t mission = 1; mission < f.lostBy.size(); ++mission) {
      if (f.lostBy[mission] > 0) line += " " + std::to_string(mission) + " (" + std::to_string(f.lostBy[mission]) + "),";
    }
    line.back() = '\n';
    std::fputs(line.c_str(), stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  double minutes = 20;
  app::Options options;
  options.headless = true;
  options.autoplay = true;  // what the bot earns stays in memory
  options.assetsDir = SP_SOURCE_DIR "/assets";
  options.frameSeconds = 1.0 / 30;
  options.difficulty = "easy";
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    if (name == "--minutes") minutes = app::ParseDecimal(argv[i + 1], 0.1, 24 * 60).value_or(-1);
    else if (name == "--assets") options.assetsDir = argv[i + 1];
    else if (name == "--difficulty" && (argv[i + 1] == std::string("easy") || argv[i + 1] == std::string("normal") ||
                                        argv[i + 1] == std::string("hard")))
      options.difficulty = argv[i + 1];
    else if (name == "--dt") options.frameSeconds = app::ParseDecimal(argv[i + 1], app::kMinFrameSeconds, app::kMaxFrameSeconds).value_or(-1);
    else minutes = -1;
  }
  if (minutes < 0 || options.frameSeconds < 0 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: sp_soak [--minutes 0.1..1440] [--difficulty easy|normal|hard] [--assets DIR] [--dt 0.001..1]\n");
    return 2;
  }
  std::string data = (std::filesystem::temp_directory_path() / ("sp-soak-" + std::to_string(getpid()))).string();
  options.dataDir = data;

  // The watchdog: a frame (or a load) that takes a minute is a hang.
  std::atomic<long> heartbeat{0};
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    long seen = -1;
    auto since = Clock::now();
    while (!done) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      if (heartbeat != seen) {
        seen = heartbeat;
        since = Clock::now();
      } else if (Clock::now() - since > std::chrono::seconds(kStallSeconds)) {
        std::printf("soak: FAIL nothing moved for %d s: the game hangs (mission %ld of the soak)\n", kStallSeconds, heartbeat.load());
        std::fflush(stdout);
        std::_Exit(1);
      }
    }
  });

  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // a crash loses no line printed before it
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, OnCrash);

  int status = 0;
  Figures figures;
  figures.difficulty = options.difficulty;
  std::printf("soak: %.1f min on %s; %s\n", minutes, options.difficulty.c_str(),
              options.difficulty == "easy" ? "more than 1 mission lost in 1,000 fails" : "lost missions are reported, not failed");
  const auto start = Clock::now();
  auto elapsed = [&start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  double nextReport = 60;
  {
    app::GameSession session(options, app::GameSession::Ads::House, [](engine::LogLevel, std::string_view) {});
    engine::Runtime& runtime = session.runtime();
    runtime.application().urlOpener = [](const std::string&) { return true; };
    auto& input = runtime.GetSystem<engine::InputSystem>();
    while (elapsed() < minutes * 60) {
      const int mission = static_cast<int>(figures.missions % app::MissionRun::kMissionCount) + 1;
      NoteMission(mission, figures.missions);
      app::MissionRun run(session, mission);
      std::string error;
      if (!run.Start(options.frameSeconds, error)) {
        std::printf("soak: FAIL mission %d does not start: %s\n", mission, error.c_str());
        status = 1;
        break;
      }
      input.SetSource(std::make_unique<game::AutoplayBot>(static_cast<unsigned>(figures.missions)));
      const double started = runtime.time().time;
      std::int64_t limit = app::kMaxFrames;
      for (std::int64_t frame = 0; frame < limit; ++frame) {
        runtime.Step(options.frameSeconds);
        ++heartbeat;
        if (run.Observe() != app::MissionRun::Outcome::Playing) break;
        if (frame == 0) {
          double allowed = std::min(run.SecondsAllowed(), app::kMaxGameSeconds);
          limit = static_cast<std::int64_t>(std::ceil(allowed / options.frameSeconds));
        }
      }
      ++figures.missions;
      figures.gameSeconds += runtime.time().time - started;
      switch (run.outcome()) {
        case app::MissionRun::Outcome::Completed: ++figures.won; break;
        case app::MissionRun::Outcome::Failed:
          ++figures.lost;
          ++figures.lostBy[static_cast<size_t>(mission)];
          std::printf("soak: lost: %s (seed %ld)\n", run.Summary().c_str(), figures.missions - 1);
          break;
        case app::MissionRun::Outcome::Playing:
          ++figures.unfinished;
          std::printf("soak: FAIL no result: %s (seed %ld)\n", run.Summary().c_str(), figures.missions - 1);
          break;
      }
      figures.lastRss = ResidentBytes();
      figures.peakRss = std::max(figures.peakRss, figures.lastRss);
      if (figures.warmRss == 0 && figures.missions >= kWarmUpMissions && elapsed() >= kWarmUpShare * minutes * 60) {
        figures.warmRss = figures.lastRss;
      }
      if (elapsed() >= nextReport) {
        Report(figures, elapsed(), false);
        nextReport += 60;
      }
    }
  }
  done = true;
  watchdog.join();
  std::filesystem::remove_all(data);

  Report(figures, elapsed(), true);
  if (figures.unfinished > 0) status = 1;
  if (figures.warmRss > 0 && static_cast<double>(figures.lastRss) > (1 + kAllowedGrowth) * static_cast<double>(figures.warmRss)) {
    std::printf("soak: FAIL memory grew more than %.0f %% after the warm-up\n", 100 * kAllowedGrowth);
    status = 1;
  }
  if (options.difficulty == "easy" && figures.lost * 1000 > kAllowedLossesPerThousand * figures.missions) {
    std::printf("soak: FAIL %ld of %ld missions lost on easy, more than %ld in 1,000\n", figures.lost, figures.missions,
                kAllowedLossesPerThousand);
    status = 1;
  }
  if (figures.warmRss == 0) std::printf("soak: too short a run to judge memory (under %d missions)\n", kWarmUpMissions);
  std::printf("soak: %s\n", status == 0 ? "OK" : "FAIL");
  return status;
}
