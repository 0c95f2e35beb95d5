/*
 * Turns the build list's JSON into entries sorted by index, and looks them up by index or by name.
 * Parse is strict: the first thing out of place throws a SceneLoadError pointing at it, so a list
 * that is returned holds unique indices and unique, valid names.
 */
#include "engine/scene/BuildList.h"

#include <algorithm>

#include "engine/scene/AssetFolder.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/SceneLoadError.h"

namespace engine {

BuildList BuildList::Parse(const JsonDocument& document) {
  // Always throws, so each check below can rely on the ones before it, such as both iterators
  // being valid once they have been compared with end().
  auto fail = [&](const std::string& pointer, const std::string& message) {
    throw SceneLoadError(document.file, pointer, message);
  };
  const nlohmann::json& root = document.root;
  if (!root.is_object()) fail("", "expected an object {\"scenes\": [...]}");
  for (const auto& [key, unused] : root.items())
    if (key != "scenes") fail(PointerToken(key), "expected only the key \"scenes\"");
  auto scenes = root.find("scenes");
  if (scenes == root.end()) fail("", "expected the key \"scenes\"");
  if (!scenes->is_array()) fail("/scenes", "expected a list of {\"index\": n, \"name\": \"Scene\"}");

  BuildList list;
  for (size_t i = 0; i < scenes->size(); ++i) {
    const nlohmann::json& entry = (*scenes)[i];
    std::string at = "/scenes/" + std::to_string(i);
    if (!entry.is_object()) fail(at, "expected {\"index\": n, \"name\": \"Scene\"}");
    for (const auto& [key, unused] : entry.items())
      if (key != "index" && key != "name") fail(at + PointerToken(key), "expected only the keys index and name");
    auto index = entry.find("index");
    auto name = entry.find("name");
    if (index == entry.end() || name == entry.end()) fail(at, "expected both \"index\" and \"name\"");
    // The range is tested as long long before the value is narrowed to int. An unsigned number too
    // large for long long turns negative there and is refused too; 3.0 is no integer and fails
    // first.
    if (!index->is_number_integer() || index->get<long long>() < 0 || index->get<long long>() > 9999)
      fail(at + "/index", "expected a build index from 0 to 9999");
    if (!name->is_string() || !IsValidAssetName(name->get_ref<const std::string&>()))
      fail(at + "/name", "expected a scene name of letters, digits, spaces, _, - and .");
    BuildEntry parsed{index->get<int>(), name->get<std::string>()};
    // Both lookups run before the entry is added, so they see only the earlier ones.
    if (list.Find(parsed.index)) fail(at + "/index", "expected each build index once; " + std::to_string(parsed.index) + " is given twice");
    if (list.Find(parsed.name)) fail(at + "/name", "expected each scene once; \"" + ShownKey(parsed.name) + "\" is given twice");
    list.entries_.push_back(std::move(parsed));
  }
  // Indices are unique, so the order is fully settled whatever the order in the file.
  std::sort(list.entries_.begin(), list.entries_.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
  return list;
}

// The pointer leads into the list's own storage, so it must not outlive the list; null when there
// is no such index.
const BuildEntry* BuildList::Find(int index) const {
  for (const BuildEntry& entry : entries_)
    if (entry.index == index) return &entry;
  return nullptr;
}

const BuildEntry* BuildList::Find(std::string_view name) const {
  for (const BuildEntry& entry : entries_)
    if (entry.name == name) return &entry;
  return nullptr;
}

// Gives text such as "0 Menu, 1 Level1".
std::string BuildList::Describe() const {
  if (entries_.empty()) return "nothing";
  std::string out;
  for (const BuildEntry& entry : entries_) {
    if (!out.empty()) out += ", ";
    out += std::to_string(entry.index) + " " + entry.name;
  }
  return out;
}

}  // namespace engine
