#include "app/FrontEnd.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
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
#include "render/RenderError.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"
#include "render/SdlInputSource.h"
#include "render/Window.h"

namespace app {

using game::GameSettings;

namespace {

// Real seconds the attract mode shows a mission's result before it plays the next.
constexpr double kAttractPause = 4;

#ifndef __EMSCRIPTEN__
bool HasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}
#endif

}  // namespace

// SDL's lifetime: events and controllers for the whole run; video and audio join later.
class FrontEnd::SdlLibrary {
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

FrontEnd::FrontEnd(const Options& options, FrontEndPlatform platform)
    : options_(options),
      platform_(std::move(platform)),
      start_(Clock::now()),
      screenshot_(!options.screenshot.empty()),
      debug_(options.debugOverlay) {
  frameLimit_ = options.frames;
  if (screenshot_ && !frameLimit_) frameLimit_ = 1;
}

// The session (and its runtime) goes before SDL, which the window and sound still need
// while they close.
FrontEnd::~FrontEnd() = default;

engine::Runtime& FrontEnd::runtime() { return session_->runtime(); }

bool FrontEnd::contextLost() const { return window_ != nullptr && window_->contextLost(); }

int FrontEnd::Run() {
  if (!Open()) return exitCode_;
  while (Frame()) {
    if (paused_) {
      // Minimised: the game, and its sound, hold still until the window comes back.
      SDL_WaitEventTimeout(nullptr, 100);
      continue;
    }
    double wait = SecondsToNextFrame();
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
  }
  return exitCode_;
}

double FrontEnd::SecondsSinceStart() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

// --- Opening ------------------------------------------------------------------------------------

bool FrontEnd::Open() {
  exitCode_ = 1;
#ifndef __EMSCRIPTEN__  // a page is always there to draw on
  bool haveDisplay = HasEnvironment("DISPLAY") || HasEnvironment("WAYLAND_DISPLAY");
  if (!haveDisplay && !HasEnvironment("SDL_VIDEODRIVER")) {
    if (!screenshot_) {
      std::fprintf(stderr,
                   "strikepoint: there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset).\n"
                   "  To play without a window:  strikepoint --headless [--script FILE]\n"
                   "  To look at a frame:        strikepoint --screenshot frame.png --frames 60\n"
                   "  Or start an X server:      xvfb-run -a strikepoint\n");
      return false;
    }
    // A screenshot needs no screen: SDL renders through EGL into an offscreen surface.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
#endif
  try {
    sdl_ = std::make_unique<SdlLibrary>();
  } catch (const render::RenderError& error) {
    std::fprintf(stderr, "strikepoint: %s\n", error.what());
    return false;
  }
  session_ = std::make_unique<GameSession>(options_, GameSession::Ads::House, engine::Logger::Listener{}, platform_.storage);
  if (!OpenWindow()) return false;
  ConnectControls();
  if (!OpenFirstScene()) return false;
  exitCode_ = 0;
  frameStart_ = Clock::now();
  return true;
}

bool FrontEnd::OpenWindow() {
  engine::Logger& log = runtime().logger();
  engine::SettingsStore& settings = GameSettings::Store();
  render::WindowOptions windowOptions;
  windowOptions.size = {settings.GetInt(GameSettings::Width), settings.GetInt(GameSettings::Height)};
  windowOptions.fullscreen = settings.GetBool(GameSettings::Fullscreen) && !screenshot_;
  windowOptions.hidden = screenshot_;
  windowOptions.vsync = settings.GetBool(GameSettings::Vsync) && !screenshot_;
  try {
    window_ = render::Window::Open(windowOptions);
    glm::ivec2 pixels = window_->drawableSize();
    log.Write(engine::LogLevel::Info, "window " + std::to_string(pixels.x) + "x" + std::to_string(pixels.y) + ": " + window_->description() +
                                          " on " + window_->videoDriver() + (window_->vsync() ? ", vsync" : ""));
    // The player's quality (--quality over it for this run); "auto" is low where the GL
    // driver draws in software. The settings screen may change it in any frame.
    auto& quality = runtime().GetSystem<engine::QualitySettings>();
    quality.deviceLevel = render::RenderQuality::Name(render::RenderQuality::ForDevice(window_->description()));
    GameSettings::ApplyAll(settings);
    renderer_ = std::make_unique<render::Renderer>(session_->assetsDir(), render::RenderQuality::From(quality));
    log.Write(engine::LogLevel::Info, std::string("render quality ") + render::RenderQuality::Name(renderer_->quality().level));
  } catch (const render::RenderError& error) {
    log.Write(engine::LogLevel::Error, error.what());
    std::fprintf(stderr, "strikepoint: %s\n  To play without a window: strikepoint --headless\n", error.what());
    return false;
  }
  return true;
}

void FrontEnd::ConnectControls() {
  auto ownedInput = std::make_unique<render::SdlInputSource>(window_->size(), window_->drawableSize());
  input_ = ownedInput.get();
  if (platform_.touchScreen) input_->PreferTouch();
  inputSystem_ = &runtime().GetSystem<engine::InputSystem>();
  // The attract mode's bot takes the controls; of the window's own it passes on the size.
  if (options_.autoplay) {
    auto bot = std::make_unique<game::AutoplayBot>(options_.seed, std::move(ownedInput));
    if (options_.autoplayTrace) bot->SetTrace([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    inputSystem_->SetSource(std::move(bot));
  } else {
    inputSystem_->SetSource(std::move(ownedInput));
    // A person at the controls: the mouse, Escape and Enter as desktop shooters have them.
    // Made before any scene so that it reads the keys before the UI's navigation does.
    desktop_ = &runtime().GetSystem<game::DesktopControls>();
  }
  inputSystem_->ScreenResized(window_->drawableSize().x, window_->drawableSize().y);
}

// --mission N opens that mission as the menu would; with --autoplay the bot plays it on
// screen, and then the next, as an attract mode.
bool FrontEnd::OpenFirstScene() {
  engine::Logger& log = runtime().logger();
  if (options_.mission) {
    mission_ = std::make_unique<MissionRun>(*session_, *options_.mission);
    std::string error;
    if (!mission_->Start(options_.frameSeconds, error)) {
      log.Write(engine::LogLevel::Error, error);
      std::fprintf(stderr, "strikepoint: cannot start mission %d: %s\n", *options_.mission, error.c_str());
      return false;
    }
    return true;
  }
  std::string openError;
  if (session_->LoadOpeningScene(options_.scene, openError)) return true;
  if (!options_.scene.empty()) {
    std::fprintf(stderr, "strikepoint: cannot open the scene %s: %s\n", options_.scene.c_str(), openError.c_str());
    return false;
  }
  try {
    runtime().GetSystem<engine::SceneLoadSystem>().LoadNow(kPreviewScene, "the built-in preview scene", "Preview");
    log.Write(engine::LogLevel::Warning, "no scene could be opened; showing the built-in preview scene");
  } catch (const engine::SceneLoadError& error) {
    log.Write(engine::LogLevel::Error, std::string("cannot load the built-in preview scene: ") + error.what());
  }
  return true;
}

// --- The frame ----------------------------------------------------------------------------------

bool FrontEnd::Frame() {
  if (!RouteEvents() || runtime().application().quitRequested) return false;

  // Nothing can be drawn while the GL context is lost: the game holds still.
  bool hold = (window_->minimized() && !screenshot_) || window_->contextLost();
  std::optional<double> step = timer_.Tick(SecondsSinceStart(), hold);
  paused_ = !step.has_value();
  if (audio_) audio_->SetPaused(paused_);
  if (paused_) return true;
  if (window_->TakeContextRestored()) {
    // A context given back holds none of the renderer's buffers, textures or shaders.
    renderer_.reset();
    renderer_ = std::make_unique<render::Renderer>(session_->assetsDir(), render::RenderQuality::From(runtime().GetSystem<engine::QualitySettings>()));
    runtime().logger().Write(engine::LogLevel::Info, "the GL context was restored; the renderer is made anew");
  }
  double frameSeconds = screenshot_ ? options_.frameSeconds : *step;
  frameStart_ = Clock::now();

  ArrangeTouchControls();
  if (desktop_ != nullptr) desktop_->advertShowing = session_->houseAds() != nullptr && session_->houseAds()->overlay().has_value();
  runtime().Step(frameSeconds);
  FollowCursor();
  if (!StepAttractMode(frameSeconds)) return false;
  if (audio_) audio_->Update(runtime());
  if (!DrawAndPresent(frameSeconds)) return false;
  FollowFullscreenSetting();
  // Sound starts once the first picture is up: making the sounds takes a moment that
  // picture need not wait for. Screenshots are pictures only, with no sound device.
  if (!audio_ && !screenshot_) {
    audio_ = std::make_unique<render::AudioOutput>();
    runtime().logger().Write(engine::LogLevel::Info, "sound ready " + std::to_string(static_cast<int>(SecondsSinceStart() * 1000)) + " ms after start");
  }
  return !runtime().application().quitRequested;
}

// The settings screen (or F11) may have changed it during the frame.
void FrontEnd::FollowFullscreenSetting() {
  bool fullscreen = GameSettings::Store().GetBool(GameSettings::Fullscreen) && !screenshot_;
  if (fullscreen != ((SDL_GetWindowFlags(window_->handle()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0))
    SDL_SetWindowFullscreen(window_->handle(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

double FrontEnd::SecondsToNextFrame() const {
  // Without vsync the frame rate is held to the display's (or the set cap).
  double fpsCap = GameSettings::Store().GetFloat(GameSettings::FpsCap);
  double cap = fpsCap > 0 ? fpsCap : (window_->vsync() || screenshot_ ? 0 : window_->refreshRate());
  return render::FrameTimer::WaitForCap(0, std::chrono::duration<double>(Clock::now() - frameStart_).count(), cap);
}

// --- Event routing ------------------------------------------------------------------------------

bool FrontEnd::RouteEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) return false;
    if (!Intercept(event)) input_->Queue(event);
  }
  return true;
}

bool FrontEnd::Intercept(const SDL_Event& event) {
  adnet::HouseAds* ads = session_->houseAds();
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) input_->Resize(window_->size(), window_->drawableSize());
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        window_->SetMouseCaptured(false);
        // Away from the window, the level waits on its pause panel.
        if (desktop_ != nullptr) desktop_->MouseLost();
      }
      return true;
    case SDL_KEYDOWN: {
      SDL_Scancode key = event.key.keysym.scancode;
      bool first = event.key.repeat == 0;
      // Any key ends the attract mode, as it does a screen saver.
      if (options_.autoplay && first) {
        runtime().application().quitRequested = true;
        return true;
      }
      // Escape (a phone's back button) closes an advert, as its close control does.
      if (ads != nullptr && ads->overlay() && (key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_AC_BACK)) {
        if (first) ads->Close();
        return true;
      }
      if (first && key == SDL_SCANCODE_F3) debug_ = !debug_;
      if (first && key == SDL_SCANCODE_F11) {
        engine::SettingsStore& settings = GameSettings::Store();
        settings.Set(GameSettings::Fullscreen, !settings.GetBool(GameSettings::Fullscreen));
      }
      return false;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_FINGERDOWN: return InterceptPress(event);
    default: return false;
  }
}

bool FrontEnd::InterceptPress(const SDL_Event& event) {
  // An advert above the game takes every press: its close control, a click on it, or
  // nothing; the game beneath never sees them.
  bool finger = event.type == SDL_FINGERDOWN;
  if (!finger && (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)) return false;
  glm::vec2 screen(window_->drawableSize());
  glm::vec2 point = finger ? glm::vec2(event.tfinger.x * screen.x, screen.y - 1 - event.tfinger.y * screen.y)
                           : input_->ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
  adnet::HouseAds* ads = session_->houseAds();
  if (ads != nullptr && ads->overlay()) {
    auto hit = render::AdOverlayView::HitOverlay(screen, point);
    if (hit == render::AdOverlayView::Hit::Close) ads->Close();
    else if (hit == render::AdOverlayView::Hit::Advert) ads->Click();
    return true;
  }
  return ads != nullptr && ads->banner() && render::AdOverlayView::ArrangeBanner(screen, ads->banner()->alignment).Contains(point);
}

// --- Around the game's step ---------------------------------------------------------------------

void FrontEnd::ArrangeTouchControls() {
  engine::Runtime& game = runtime();
  adnet::HouseAds* ads = session_->houseAds();
  bool inLevel = game.activeScene().buildIndex() > 0;
  bool running = game.time().timeScale > 0 && !(ads != nullptr && ads->overlay());
  bool showTouch = running && (options_.touchControls || (input_->lastInputWasTouch() && inLevel));
  auto* events = game.FindSystem<engine::EventSystem>();
  auto onWidget = [events](glm::vec2 point) { return events != nullptr && events->PressTargetAt(point) != nullptr; };
  if (showTouch != touchShown_) {
    if (!showTouch) touch_.ReleaseAll(*inputSystem_);
    input_->SetTouchControls(showTouch ? &touch_ : nullptr, onWidget);
    touchShown_ = showTouch;
  }
  // A level with on-screen controls of its own keeps them; ours step aside there.
  if (touchShown_) touch_.StepAside(onWidget, *inputSystem_);
}

void FrontEnd::FollowCursor() {
  // A browser's Escape ends the capture without telling the page: as Escape, it pauses.
  if (desktop_ != nullptr && window_->MouseCaptureLost()) desktop_->MouseLost();
  bool locked = inputSystem_->cursorLockState() == engine::CursorLockMode::Locked;
  adnet::HouseAds* ads = session_->houseAds();
  bool overlayUp = ads != nullptr && ads->overlay().has_value();
  window_->SetMouseCaptured(locked && !overlayUp && (SDL_GetWindowFlags(window_->handle()) & SDL_WINDOW_INPUT_FOCUS) != 0);
  SDL_ShowCursor(inputSystem_->cursorVisible() || overlayUp ? SDL_ENABLE : SDL_DISABLE);
}

bool FrontEnd::StepAttractMode(double frameSeconds) {
  if (!mission_ || !options_.autoplay || mission_->Observe() == MissionRun::Outcome::Playing) return true;
  if (resultShownAt_ < 0) resultShownAt_ = SecondsSinceStart();
  adnet::HouseAds* ads = session_->houseAds();
  // An advert over the result goes once its close control has appeared.
  bool advertHolds = ads != nullptr && ads->overlay() && ads->overlay()->secondsUntilClosable > 0;
  if (SecondsSinceStart() - resultShownAt_ <= kAttractPause || advertHolds) return true;
  int next = mission_->mission() % MissionRun::kMissionCount + 1;
  if (ads != nullptr && ads->overlay()) ads->Close();
  mission_ = std::make_unique<MissionRun>(*session_, next);
  resultShownAt_ = -1;
  std::string error;
  if (mission_->Start(frameSeconds, error)) return true;
  runtime().logger().Write(engine::LogLevel::Error, error);
  return false;
}

// --- Drawing and presenting ---------------------------------------------------------------------

bool FrontEnd::DrawAndPresent(double frameSeconds) {
  render::FrameOverlays overlays;
  overlays.debug = debug_;
  overlays.touchControls = touchShown_ ? &touch_ : nullptr;
  overlays.ads = session_->houseAds();
  overlays.frameSeconds = frameSeconds;
  if (debug_) overlays.diagnostics = window_->description() + ", audio " + (audio_ ? audio_->driver() : std::string("off"));
  // Shaders and targets are rebuilt only when the settings changed.
  if (render::RenderQuality wanted = render::RenderQuality::From(runtime().GetSystem<engine::QualitySettings>()); wanted != renderer_->quality())
    renderer_->SetQuality(wanted);
  renderer_->Draw(runtime(), window_->drawableSize(), overlays);
  if (++framesDone_ == 1)
    runtime().logger().Write(engine::LogLevel::Info, "first frame drawn " + std::to_string(static_cast<int>(SecondsSinceStart() * 1000)) + " ms after start");
  bool last = frameLimit_ && framesDone_ >= *frameLimit_;
  // The screenshot is read back before the swap leaves the back buffer undefined.
  if (screenshot_ && last) {
    WriteScreenshot();
    return false;
  }
  window_->Swap();
  return !last;
}

void FrontEnd::WriteScreenshot() {
  glm::ivec2 size;
  std::vector<std::uint8_t> pixels = window_->ReadPixels(size);
  try {
    render::Screenshot::WritePng(options_.screenshot, std::move(pixels), size);
    runtime().logger().Write(engine::LogLevel::Info, "wrote " + options_.screenshot);
  } catch (const render::RenderError& error) {
    runtime().logger().Write(engine::LogLevel::Error, error.what());
    exitCode_ = 1;
  }
}

}  // namespace app
