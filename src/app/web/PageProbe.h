// What the page's tests, and a developer at the browser's console, read of the running
// game: functions the page calls by name (Module.ccall), each answering in JSON.
//   sp_probe_state()       the scene, the clocks, whether the game holds still, the GL
//                          context, the on-screen controls' places, the player's place,
//                          hit points and rounds, the render quality, and what the last
//                          frames cost
//   sp_probe_widget(path)  the object at a path from a scene root ("Canvas/Menu/PlayBtn"):
//                          active or not, its first text, and its place on the canvas as
//                          fractions of it from the top-left corner
//   sp_probe_pref(key)     a saved preference: whether it is there, as integer and float
// Reading changes nothing.
#pragma once

namespace app {
class FrontEnd;
}

namespace app::web {

class PageProbe {
 public:
  /// The front end the probe reads; it must outlive the page's calls.
  static void Watch(FrontEnd& frontEnd);
  /// Milliseconds one frame of the front end took, its waits for the browser left out.
  static void FrameCost(double milliseconds);
};

}  // namespace app::web
