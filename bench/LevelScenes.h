// The shipped level scenes as the benches read them: the files' text, and which level
// of a scene is the busiest, found from the file as the mission controller counts it.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace bench {

// The project's assets, wherever the bench is run from.
inline std::filesystem::path AssetsFolder() { return std::filesystem::path(SP_SOURCE_DIR) / "assets"; }

inline std::string ReadScene(const std::string& name) {
  std::ifstream file(AssetsFolder() / "scenes" / (name + ".json"));
  if (!file) return {};
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The level index whose enemy group has the most enemies (its direct children), read
// from the scene file as the controller reads LevelsEnemy; -1 when there is none.
inline int BusiestLevelIndex(const std::string& sceneText, int& enemies) {
  nlohmann::json scene = nlohmann::json::parse(sceneText, nullptr, false);
  if (scene.is_discarded()) return -1;
  std::map<std::string, int> childrenById;
  nlohmann::json groups;
  std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& object) {
    const nlohmann::json none = nlohmann::json::array();
    const nlohmann::json& children = object.contains("children") ? object["children"] : none;
    if (object.contains("id")) childrenById[object["id"].dump()] = static_cast<int>(children.size());
    if (object.contains("components"))
      for (const auto& component : object["components"])
        if (component.value("type", "") == "GameManager") groups = component["fields"].value("LevelsEnemy", nlohmann::json::array());
    for (const auto& child : children) visit(child);
  };
  for (const auto& object : scene["objects"]) visit(object);
  int busiest = -1;
  enemies = 0;
  for (size_t i = 0; i < groups.size(); ++i) {
    int count = childrenById[groups[i].value("ref", nlohmann::json()).dump()];
    if (count > enemies) {
      enemies = count;
      busiest = static_cast<int>(i);
    }
  }
  return busiest;
}

}  // namespace bench
