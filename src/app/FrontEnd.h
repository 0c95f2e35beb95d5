// strikepoint in a window: SDL2 and OpenGL, the renderer, sound, and every control
// (keyboard and mouse, a game controller, on-screen touch controls) feeding the engine's
// input. Also --screenshot: the same frames in a hidden window at a fixed frame time,
// the last written as a PNG.
//
// The run is a per-frame step: Open once, then Frame until it says the run is over. The
// desktop loop (Run) calls it and waits between frames itself; a browser's main loop
// calls Frame from its animation frames instead.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "render/FrameTimer.h"
#include "render/TouchControls.h"

union SDL_Event;

namespace engine {
class InputSystem;
class Runtime;
}  // namespace engine
namespace game {
class DesktopControls;
}
namespace render {
class AudioOutput;
class Renderer;
class SdlInputSource;
class Window;
}  // namespace render

namespace app {

class MissionRun;

/// What the platform under the window changes (a browser's page).
struct FrontEndPlatform {
  SessionStorage storage;
  /// A touch screen: levels show the on-screen controls before the first touch is seen.
  bool touchScreen = false;
};

class FrontEnd {
 public:
  explicit FrontEnd(const Options& options, FrontEndPlatform platform = {});
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  /// Opens the window and plays until it closes; the process's exit code.
  int Run();

  // --- The per-frame step -----------------------------------------------------------------
  /// Starts SDL, the game session, the window, sound and controls, and the opening scene
  /// or mission. False (after saying why) when the game cannot start; see exitCode().
  bool Open();
  /// One frame: the events, a step of the game, drawing and presenting. False once the
  /// run is over (the window closed, the game quit, the frame limit, a screenshot taken).
  bool Frame();
  /// True when the last frame held the game still (the window minimised, the page hidden,
  /// its GL context lost).
  bool paused() const { return paused_; }
  /// Seconds a loop of its own waits after the frame that just ended (the frame-rate cap).
  double SecondsToNextFrame() const;
  int exitCode() const { return exitCode_; }

  // --- What a page shows or its tests read -----------------------------------------------------
  engine::Runtime& runtime();
  /// The on-screen controls, while they are shown.
  const render::TouchControls* touchControls() const { return touchShown_ ? &touch_ : nullptr; }
  long framesDrawn() const { return framesDone_; }
  /// The window's GL context is lost (a browser took it away) and not yet given back.
  bool contextLost() const;

 private:
  class SdlLibrary;
  using Clock = std::chrono::steady_clock;

  // --- Opening ------------------------------------------------------------------------------
  bool OpenWindow();
  void ConnectControls();
  bool OpenFirstScene();

  // --- Event routing ------------------------------------------------------------------------
  /// Takes every pending event; false when the window was closed.
  bool RouteEvents();
  /// The front end's own meaning of an event (adverts, the mouse, F3, F11); true when it is
  /// used up there and the game must not see it.
  bool Intercept(const SDL_Event& event);
  bool InterceptPress(const SDL_Event& event);

  // --- Around the game's step ---------------------------------------------------------------
  /// Shows or hides the on-screen touch controls for the frame about to run.
  void ArrangeTouchControls();
  /// The mouse and cursor follow what the frame left the game wanting.
  void FollowCursor();
  /// The attract mode moves on to the next mission a while after each result; false when
  /// that mission cannot start.
  bool StepAttractMode(double frameSeconds);
  /// The window goes to or from full screen when the setting changed.
  void FollowFullscreenSetting();

  // --- Drawing and presenting ---------------------------------------------------------------
  /// Draws the frame, then shows it (or writes it as the screenshot); false once the run is over.
  bool DrawAndPresent(double frameSeconds);
  void WriteScreenshot();

  double SecondsSinceStart() const;

  const Options& options_;
  FrontEndPlatform platform_;
  Clock::time_point start_;
  bool screenshot_ = false;

  // Opened in this order, closed in reverse.
  std::unique_ptr<SdlLibrary> sdl_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<render::Window> window_;
  std::unique_ptr<render::Renderer> renderer_;
  std::unique_ptr<render::AudioOutput> audio_;

  // --- Controls: the input source is the input system's; these point at it.
  render::SdlInputSource* input_ = nullptr;
  engine::InputSystem* inputSystem_ = nullptr;
  render::TouchControls touch_;
  bool touchShown_ = false;
  /// The desktop's mouse, Escape and Enter in a level; none for the attract mode's bot.
  game::DesktopControls* desktop_ = nullptr;

  // --- The run -------------------------------------------------------------------------------
  std::unique_ptr<MissionRun> mission_;  // --mission N (and the attract mode's next ones)
  double resultShownAt_ = -1;            // seconds since start; -1 while there is no result
  render::FrameTimer timer_;
  Clock::time_point frameStart_;
  bool debug_ = false;
  bool paused_ = false;
  long framesDone_ = 0;
  std::optional<long> frameLimit_;
  int exitCode_ = 0;
};

}  // namespace app
