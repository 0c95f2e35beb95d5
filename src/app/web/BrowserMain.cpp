// strikepoint in a browser's page (web/page). The page starts this program with its
// arguments from the page's address (?mission=5&autoplay), the assets preloaded at
// /assets and the saved data's folder at /save, read back from IndexedDB before main runs
// (web/pre.js). Each of the browser's animation frames is one frame of the front end;
// the program lives on after main returns, as long as the page.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/FrontEnd.h"
#include "app/web/BrowserPrefStore.h"
#include "app/web/PageProbe.h"
#include "engine/prefs/SettingsStore.h"

namespace {

// The page's side, in web/pre.js.
EM_JS(int, IsTouchScreen, (), { return Module.page.touchScreen() ? 1 : 0; });
EM_JS(void, ReportFailure, (const char* message), { Module.page.failed(UTF8ToString(message)); });
EM_JS(void, ReportFirstFrame, (), { Module.page.firstFrame(); });
EM_JS(void, ReportEnd, (int exitCode), { Module.page.ended(exitCode); });
EM_JS(void, KeepSettings, (const char* text), { Module.savedData.settingsWritten(UTF8ToString(text)); });

app::FrontEnd* frontEnd = nullptr;

void Frame() {
  double start = emscripten_get_now();
  bool going = frontEnd->Frame();
  if (!frontEnd->paused()) app::web::PageProbe::FrameCost(emscripten_get_now() - start);
  static bool shown = false;
  if (!shown && frontEnd->framesDrawn() > 0) {
    shown = true;
    ReportFirstFrame();
  }
  if (going) return;
  emscripten_cancel_main_loop();
  ReportEnd(frontEnd->exitCode());
}

}  // namespace

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseCommandLine(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "strikepoint: %s\n", parsed.error.c_str());
    ReportFailure(("the page's address asks for what the game cannot do: " + parsed.error).c_str());
    return 2;
  }
  // The page lives longer than main: what the frames use is never destroyed.
  static app::Options options = parsed.options;
  if (options.assetsDir.empty()) options.assetsDir = "/assets";
  if (options.dataDir.empty()) options.dataDir = "/save";

  app::FrontEndPlatform platform;
  platform.storage.keepPrefs = [](std::unique_ptr<engine::PrefStore> saved, engine::Logger& log) -> std::unique_ptr<engine::PrefStore> {
    return std::make_unique<app::web::BrowserPrefStore>(std::move(saved), log);
  };
  platform.storage.logFile = false;  // the browser's console has the log
  platform.touchScreen = IsTouchScreen() != 0;
  frontEnd = new app::FrontEnd(options, std::move(platform));
  if (!frontEnd->Open()) {
    ReportFailure("the game could not start; the browser's console says why");
    return frontEnd->exitCode();
  }
  app::web::PageProbe::Watch(*frontEnd);
  // A changed setting outlives a tab closed before the folder's next copy into IndexedDB.
  engine::SettingsStore::Current().OnWritten([](const std::string& text) { KeepSettings(text.c_str()); });
  // 0 frames a second: one frame per animation frame of the browser, paced by the display.
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
