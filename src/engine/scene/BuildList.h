// The build list (build.json): which scenes the game can load, by build index and name.
//   {"scenes": [{"index": 0, "name": "MainMenu"}, {"index": 1, "name": "Level1"}]}
// Scene "Name" lives in scenes/Name.json. Only scenes that exist belong in the list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct JsonDocument;

struct BuildEntry {
  int index;
  std::string name;
  /// The scene file, relative to the asset folder.
  std::string path() const { return "scenes/" + name + ".json"; }
};

class BuildList {
 public:
  /// Reads build.json; throws SceneLoadError on any fault.
  static BuildList Parse(const JsonDocument& document);

  const BuildEntry* Find(int index) const;
  const BuildEntry* Find(std::string_view name) const;
  /// Ordered by index.
  const std::vector<BuildEntry>& entries() const { return entries_; }
  /// "0 MainMenu, 1 Level1", or "nothing" for an empty list, for messages.
  std::string Describe() const;

 private:
  std::vector<BuildEntry> entries_;
};

}  // namespace engine
