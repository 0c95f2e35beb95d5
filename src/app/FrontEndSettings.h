// The player's window settings, kept in <data dir>/settings.json and overridden by the
// command line: window size and fullscreen, vsync, a frame-rate cap, look sensitivity
// and inverted vertical look.
//
//   {"width": 1280, "height": 720, "fullscreen": false, "vsync": true, "fpsCap": 0,
//    "lookSensitivity": 1.0, "invertY": false}
//
// Every key may be left out. The file is read strictly (see engine::JsonDocument: each key
// once, at most 256 levels deep) and is at most kMaxBytes. A key with a wrong value is
// reported (file, key, what was expected, a short word on what was found) and keeps its
// default; so does an unknown key, most likely a typo. The keys are one table in
// FrontEndSettings.cpp: a new setting is one line there and a field here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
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

  /// Far more than any settings file needs.
  static constexpr std::size_t kMaxBytes = 1 << 20;

  /// Reads the file; a missing file gives the defaults. Faults go to problems, one line each.
  static FrontEndSettings Load(const std::string& path, std::vector<std::string>& problems);
  /// Reads settings text; fileName names it in the problems.
  static FrontEndSettings Parse(std::string_view text, const std::string& fileName, std::vector<std::string>& problems);
};

}  // namespace app
