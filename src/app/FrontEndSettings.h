// The player's window settings, kept in <data dir>/settings.json and overridden by the
// command line: window size and fullscreen, vsync, a frame-rate cap, look sensitivity
// and inverted vertical look.
//
//   {"width": 1280, "height": 720, "fullscreen": false, "vsync": true, "fpsCap": 0,
//    "lookSensitivity": 1.0, "invertY": false}
//
// Every key may be left out. A key with a wrong value is reported (file, key, what was
// expected) and keeps its default; so does an unknown key, most likely a typo.
#pragma once

#include <string>
#include <vector>

namespace app {

struct FrontEndSettings {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  /// Frames a second at most; 0 for no cap beyond vsync.
  double fpsCap = 0;
  float lookSensitivity = 1;
  bool invertY = false;

  /// Reads the file; a missing file gives the defaults. Faults go to problems, one line each.
  static FrontEndSettings Load(const std::string& path, std::vector<std::string>& problems);
};

}  // namespace app
