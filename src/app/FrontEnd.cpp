#include "app/FrontEnd.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "adnet/HouseAds.h"
#include "app/GameSession.h"
#include "app/MissionRun.h"
#include "app/PreviewScene.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/media/QualitySettings.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/scene/SceneLoadError.h"
#include "engine/scene/SceneLoadSystem.h"
#include "engine/ui/EventSystem.h"
#include "game/autoplay/AutoplayBot.h"
#include "game/mission/DesktopControls.h"
#include "game/settings/GameSettings.h"
#include "render/AdOverlayView.h"
#include "render/AudioOutput.h"
#include "render/FrameTimer.h"
#include "render/RenderError.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "render/SdlInputSource.h"
#include "render/TouchControls.h"
#include "render/Window.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// Real seconds the attract mode shows a mission's result before it plays the next.
constexpr double kAttractPause = 4;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

bool HasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// SDL's lifetime: events and controllers for the whole run; video and audio join later.
class SdlLibrary {
 public:
  SdlLibrary() {
    if (SDL_Init(SDL_INIT_EVENTS) != 0) throw render::RenderError(std::string("cannot start SDL: ") + SDL_GetError());
    // A machine without controllers still plays; the keyboard and mouse remain.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) std::fprintf(stderr, "strikepoint: no game controller support: %s\n", SDL_GetError());
  }
  ~SdlLibrary() { SDL_Quit(); }
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
};

}  // namespace

int FrontEnd::Run() {
  Clock::time_point start = Clock::now();
  bool screenshot = !options_.screenshot.empty();
  bool haveDisplay = HasEnvironment("DISPLAY") || HasEnvironment("WAYLAND_DISPLAY");
  if (!haveDisplay && !HasEnvironment("SDL_VIDEODRIVER")) {
    if (!screenshot) {
      std::fprintf(stderr,
                   "strikepoint: there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                   "  To play without a window:  strikepoint --headless [--script FILE]\n"
                   "  To look at a frame:        strikepoint --screenshot frame.png --frames 60\n"
                   "  Or start an X server:      xvfb-run -a strikepoint\n");
      return 1;
    }
    // A screenshot needs no screen: SDL renders through EGL into an offscreen surface.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }

  std::unique_ptr<SdlLibrary> sdl;
  try {
    sdl = std::make_unique<SdlLibrary>();
  } catch (const render::RenderError& error) {
    std::fprintf(stderr, "strikepoint: %s\n", error.what());
    return 1;
  }
  GameSession session(options_, GameSession::Ads::House);
  engine::Runtime& runtime = session.runtime();
  engine::Logger& log = runtime.logger();

  using game::GameSettings;
  engine::SettingsStore& settings = GameSettings::Store();
  render::WindowOptions windowOptions;
  windowOptions.size = {settings.GetInt(GameSettings::Width), settings.GetInt(GameSettings::Height)};
  windowOptions.fullscreen = settings.GetBool(GameSettings::Fullscreen) && !screenshot;
  windowOptions.hidden = screenshot;
  windowOptions.vsync = settings.GetBool(GameSettings::Vsync) && !screenshot;
  std::unique_ptr<render::Window> window;
  std::unique_ptr<render::Renderer> renderer;
  try {
    window = render::Window::Open(windowOptions);
    glm::ivec2 pixels = window->drawableSize();
    log.Write(engine::LogLevel::Info, "window " + std::to_string(pixels.x) + "x" + std::to_string(pixels.y) + ": " + window->description() +
                                          " on " + window->videoDriver() + (window->vsync() ? ", vsync" : ""));
    // The player's quality (--quality over it for this run); "auto" is low where the GL
    // driver draws in software. The settings screen may change it in any frame.
    auto& quality = runtime.GetSystem<engine::QualitySettings>();
    quality.deviceLevel = render::RenderQuality::Name(render::RenderQuality::ForDevice(window->description()));
    GameSettings::ApplyAll(settings);
    renderer = std::make_unique<render::Renderer>(session.assetsDir(), render::RenderQuality::From(quality));
    log.Write(engine::LogLevel::Info, std::string("render quality ") + render::RenderQuality::Name(renderer->quality().level));
  } catch (const render::RenderError& error) {
    log.Write(engine::LogLevel::Error, error.what());
    std::fprintf(stderr, "strikepoint: %s\n  To play without a window: strikepoint --headless\n", error.what());
    return 1;
  }
  // Screenshots are pictures: no sound, and no waiting for a sound device. The sound
  // starts after the first frame is on screen, so making the sounds never delays it.
  std::unique_ptr<render::AudioOutput> audio;

  auto ownedInput = std::make_unique<render::SdlInputSource>(window->size(), window->drawableSize());
  render::SdlInputSource& input = *ownedInput;
  auto& inputSystem = runtime.GetSystem<engine::InputSystem>();
  // The attract mode's bot takes the controls; of the window's own it passes on the size.
  if (options_.autoplay) {
    auto bot = std::make_unique<game::AutoplayBot>(options_.seed, std::move(ownedInput));
    if (options_.autoplayTrace) bot->SetTrace([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    inputSystem.SetSource(std::move(bot));
  } else {
    inputSystem.SetSource(std::move(ownedInput));
  }
  inputSystem.ScreenResized(window->drawableSize().x, window->drawableSize().y);
  render::TouchControls touch;
  bool touchShown = false;
  // A person at the controls: the mouse, Escape and Enter as desktop shooters have them.
  // Made before any scene so that it reads the keys before the UI's navigation does.
  game::DesktopControls* desktop = options_.autoplay ? nullptr : &runtime.GetSystem<game::DesktopControls>();

  // --mission N opens that mission as the menu would; with --autoplay the bot plays it
  // on screen, and then the next, as an attract mode.
  std::optional<MissionRun> mission;
  double resultShownAt = -1;
  if (options_.mission) {
    mission.emplace(session, *options_.mission);
    std::string error;
    if (!mission->Start(options_.frameSeconds, error)) {
      log.Write(engine::LogLevel::Error, error);
      std::fprintf(stderr, "strikepoint: cannot start mission %d: %s\n", *options_.mission, error.c_str());
      return 1;
    }
  } else if (std::string openError; !session.LoadOpeningScene(options_.scene, openError)) {
    if (!options_.scene.empty()) {
      std::fprintf(stderr, "strikepoint: cannot open the scene %s: %s\n", options_.scene.c_str(), openError.c_str());
      return 1;
    }
    try {
      runtime.GetSystem<engine::SceneLoadSystem>().LoadNow(kPreviewScene, "the built-in preview scene", "Preview");
      log.Write(engine::LogLevel::Warning, "no scene could be opened; showing the built-in preview scene");
    } catch (const engine::SceneLoadError& error) {
      log.Write(engine::LogLevel::Error, std::string("cannot load the built-in preview scene: ") + error.what());
    }
  }

  adnet::HouseAds* ads = session.houseAds();
  render::FrameTimer timer;
  bool debug = options_.debugOverlay;
  bool quit = false;
  bool firstFrameLogged = false;
  long framesDone = 0;
  std::optional<long> frameLimit = options_.frames;
  if (screenshot && !frameLimit) frameLimit = 1;
  int exitCode = 0;
  Clock::time_point frameStart = Clock::now();

  while (!quit && !runtime.application().quitRequested) {
    // --- Events ---------------------------------------------------------------------------
    SDL_Event event;
    glm::vec2 screen(window->drawableSize());
    while (SDL_PollEvent(&event) != 0) {
      switch (event.type) {
        case SDL_QUIT: quit = true; continue;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) input.Resize(window->size(), window->drawableSize());
          if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            window->SetMouseCaptured(false);
            // Away from the window, the level waits on its pause panel.
            if (desktop != nullptr) desktop->MouseLost();
          }
          continue;
        case SDL_KEYDOWN:
          // Any key ends the attract mode, as it does a screen saver.
          if (options_.autoplay && event.key.repeat == 0) {
            quit = true;
            continue;
          }
          // Escape (a phone's back button) closes an advert, as its close control does.
          if (ads != nullptr && ads->overlay() &&
              (event.key.keysym.scancode == SDL_SCANCODE_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
            if (event.key.repeat == 0) ads->Close();
            continue;
          }
          if (event.key.repeat == 0 && event.key.keysym.scancode == SDL_SCANCODE_F3) debug = !debug;
          if (event.key.repeat == 0 && event.key.keysym.scancode == SDL_SCANCODE_F11)
            settings.Set(GameSettings::Fullscreen, !settings.GetBool(GameSettings::Fullscreen));
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN: {
          // An advert above the game takes every press: its close control, a click on
          // it, or nothing; the game beneath never sees them.
          bool finger = event.type == SDL_FINGERDOWN;
          if (!finger && (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)) break;
          glm::vec2 point = finger ? glm::vec2(event.tfinger.x * screen.x, screen.y - 1 - event.tfinger.y * screen.y)
                                   : input.ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
          if (ads != nullptr && ads->overlay()) {
            auto hit = render::AdOverlayView::HitOverlay(screen, point);
            if (hit == render::AdOverlayView::Hit::Close) ads->Close();
            else if (hit == render::AdOverlayView::Hit::Advert) ads->Click();
            continue;
          }
          if (ads != nullptr && ads->banner() && render::AdOverlayView::ArrangeBanner(screen, ads->banner()->alignment).Contains(point)) continue;
          break;
        }
        default: break;
      }
      input.Queue(event);
    }
    if (quit) break;

    // --- Time --------------------------------------------------------------------------------
    std::optional<double> step = timer.Tick(Seconds(start), window->minimized() && !screenshot);
    if (audio) audio->SetPaused(!step.has_value());
    if (!step) {
      // Minimised: the game, and its sound, hold still until the window comes back.
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    double frameSeconds = screenshot ? options_.frameSeconds : *step;
    frameStart = Clock::now();

    // --- Controls ------------------------------------------------------------------------------
    bool inLevel = runtime.activeScene().buildIndex() > 0;
    bool running = runtime.time().timeScale > 0 && !(ads != nullptr && ads->overlay());
    bool showTouch = running && (options_.touchControls || (input.lastInputWasTouch() && inLevel));
    auto* events = runtime.FindSystem<engine::EventSystem>();
    auto onWidget = [events](glm::vec2 point) { return events != nullptr && events->PressTargetAt(point) != nullptr; };
    if (showTouch != touchShown) {
      if (!showTouch) touch.ReleaseAll(inputSystem);
      input.SetTouchControls(showTouch ? &touch : nullptr, onWidget);
      touchShown = showTouch;
    }
    // A level with on-screen controls of its own keeps them; ours step aside there.
    if (touchShown) touch.StepAside(onWidget, inputSystem);

    if (desktop != nullptr) desktop->advertShowing = ads != nullptr && ads->overlay().has_value();
    runtime.Step(frameSeconds);
    if (mission && options_.autoplay && mission->Observe() != MissionRun::Outcome::Playing) {
      // The attract mode moves on to the next mission a while after each result.
      if (resultShownAt < 0) resultShownAt = Seconds(start);
      // An advert over the result goes once its close control has appeared.
      bool advertHolds = ads != nullptr && ads->overlay() && ads->overlay()->secondsUntilClosable > 0;
      if (Seconds(start) - resultShownAt > kAttractPause && !advertHolds) {
        int next = mission->mission() % MissionRun::kMissionCount + 1;
        if (ads != nullptr && ads->overlay()) ads->Close();
        mission.emplace(session, next);
        std::string error;
        if (!mission->Start(frameSeconds, error)) {
          log.Write(engine::LogLevel::Error, error);
          break;
        }
        resultShownAt = -1;
      }
    }
    bool overlayUp = ads != nullptr && ads->overlay().has_value();
    window->SetMouseCaptured(inputSystem.cursorLockState() == engine::CursorLockMode::Locked && !overlayUp &&
                             (SDL_GetWindowFlags(window->handle()) & SDL_WINDOW_INPUT_FOCUS) != 0);
    SDL_ShowCursor(inputSystem.cursorVisible() || overlayUp ? SDL_ENABLE : SDL_DISABLE);
    if (audio) audio->Update(runtime);

    // --- Drawing -----------------------------------------------------------------------------------
    render::FrameOverlays overlays;
    overlays.debug = debug;
    overlays.touchControls = touchShown ? &touch : nullptr;
    overlays.ads = ads;
    overlays.frameSeconds = frameSeconds;
    if (debug) overlays.diagnostics = window->description() + ", audio " + (audio ? audio->driver() : std::string("off"));
    // Shaders and targets are rebuilt only when the settings changed.
    if (render::RenderQuality wanted = render::RenderQuality::From(runtime.GetSystem<engine::QualitySettings>()); wanted != renderer->quality())
      renderer->SetQuality(wanted);
    renderer->Draw(runtime, window->drawableSize(), overlays);
    ++framesDone;
    if (!firstFrameLogged) {
      firstFrameLogged = true;
      log.Write(engine::LogLevel::Info, "first frame drawn " + std::to_string(static_cast<int>(Seconds(start) * 1000)) + " ms after start");
    }
    if (screenshot && frameLimit && framesDone >= *frameLimit) {
      glm::ivec2 size;
      std::vector<std::uint8_t> pixels = window->ReadPixels(size);
      try {
        render::Screenshot::WritePng(options_.screenshot, std::move(pixels), size);
        log.Write(engine::LogLevel::Info, "wrote " + options_.screenshot);
      } catch (const render::RenderError& error) {
        log.Write(engine::LogLevel::Error, error.what());
        exitCode = 1;
      }
      break;
    }
    window->Swap();
    if (!audio && !screenshot) {
      audio = std::make_unique<render::AudioOutput>();
      log.Write(engine::LogLevel::Info, "sound ready " + std::to_string(static_cast<int>(Seconds(start) * 1000)) + " ms after start");
    }
    if (frameLimit && framesDone >= *frameLimit) break;

    // Without vsync the frame rate is held to the display's (or the set cap).
    // The settings screen (or F11) may have changed these during the frame.
    bool fullscreen = settings.GetBool(GameSettings::Fullscreen) && !screenshot;
    if (fullscreen != ((SDL_GetWindowFlags(window->handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0))
      SDL_SetWindowFullscreen(window->handle(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    double fpsCap = settings.GetFloat(GameSettings::FpsCap);
    double cap = fpsCap > 0 ? fpsCap : (window->vsync() || screenshot ? 0 : window->refreshRate());
    double wait = render::FrameTimer::WaitForCap(0, Seconds(frameStart), cap);
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
  }
  return exitCode;
}

}  // namespace app
