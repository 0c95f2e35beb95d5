// One fuzz input for the build list (build.json), shared by the libFuzzer target and the
// test that replays saved inputs: the bytes give a list of distinct indices and valid
// scene names in index order, or a SceneLoadError.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/scene/AssetFolder.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/SceneLoadError.h"

namespace fuzzbuildlist {

struct Outcome {
  std::optional<engine::BuildList> list;
  std::string error;
  bool sound = true;
};

inline Outcome RunBuildListFuzzInput(std::string_view data) {
  Outcome outcome;
  try {
    outcome.list = engine::BuildList::Parse(*engine::JsonDocument::Parse("build.json", data));
  } catch (const engine::SceneLoadError& error) {
    outcome.error = error.what();
    return outcome;
  }
  std::set<std::string> names;
  int last = -1;
  for (const engine::BuildEntry& entry : outcome.list->entries()) {
    outcome.sound = outcome.sound && entry.index > last && engine::IsValidAssetName(entry.name) && names.insert(entry.name).second;
    last = entry.index;
  }
  return outcome;
}

}  // namespace fuzzbuildlist
