// One fuzz input for settings.json, shared by the libFuzzer target and the test that
// replays saved inputs: whatever the bytes, the reader returns settings within their
// ranges and one plain line per problem.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/FrontEndSettings.h"

namespace fuzzsettings {

struct Outcome {
  app::FrontEndSettings settings;
  std::vector<std::string> problems;
  /// False when a value left its range: a bug, whatever the input.
  bool inRange = true;
};

inline Outcome RunSettingsFuzzInput(std::string_view data) {
  Outcome outcome;
  outcome.settings = app::FrontEndSettings::Parse(data, "settings.json", outcome.problems);
  const app::FrontEndSettings& s = outcome.settings;
  outcome.inRange = s.width >= 64 && s.width <= 16384 && s.height >= 64 && s.height <= 16384 && s.fpsCap >= 0 &&
                    s.fpsCap <= 1000 && s.lookSensitivity >= 0.01f && s.lookSensitivity <= 100;
  return outcome;
}

}  // namespace fuzzsettings
