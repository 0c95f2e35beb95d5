// One fuzz input for settings.json, shared by the libFuzzer target and the test that
// replays saved inputs: whatever the bytes, the store holds only values that fit their
// settings and says each problem in one plain line.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/SettingsStore.h"
#include "game/settings/GameSettings.h"

namespace fuzzsettings {

struct Outcome {
  std::vector<std::string> problems;
  /// False when a value in effect does not fit its setting: a bug, whatever the input.
  bool inRange = true;
};

inline Outcome RunSettingsFuzzInput(std::string_view data) {
  engine::SettingsStore store;
  game::GameSettings::Define(store);
  store.Parse(data, "settings.json");
  Outcome outcome;
  outcome.problems = store.problems();
  for (const engine::SettingDefinition& definition : store.definitions())
    if (definition.Check(store.Get(definition.key))) outcome.inRange = false;
  return outcome;
}

}  // namespace fuzzsettings
