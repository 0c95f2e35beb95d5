#include "app/FrontEndSettings.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {

FrontEndSettings FrontEndSettings::Load(const std::string& path, std::vector<std::string>& problems) {
  FrontEndSettings settings;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return settings;
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  if (!file) {
    problems.push_back("cannot read " + path + "; using the default window settings");
    return settings;
  }
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& fault) {
    problems.push_back(path + ": not valid JSON (" + fault.what() + "); using the default window settings");
    return settings;
  }
  if (!document.is_object()) {
    problems.push_back(path + ": expected an object of settings; using the default window settings");
    return settings;
  }
  auto problem = [&](const std::string& key, const std::string& expected, const nlohmann::json& found) {
    problems.push_back(path + ": /" + key + ": expected " + expected + ", found " + found.dump() + "; keeping the default");
  };
  auto number = [&](const std::string& key, const nlohmann::json& value, double low, double high, auto& out) {
    if (!value.is_number() || value.get<double>() < low || value.get<double>() > high) {
      char range[64];
      std::snprintf(range, sizeof range, "a number from %g to %g", low, high);
      problem(key, range, value);
      return;
    }
    out = static_cast<std::remove_reference_t<decltype(out)>>(value.get<double>());
  };
  auto flag = [&](const std::string& key, const nlohmann::json& value, bool& out) {
    if (!value.is_boolean()) return problem(key, "true or false", value);
    out = value.get<bool>();
  };
  for (const auto& [key, value] : document.items()) {
    if (key == "width") number(key, value, 64, 16384, settings.width);
    else if (key == "height") number(key, value, 64, 16384, settings.height);
    else if (key == "fullscreen") flag(key, value, settings.fullscreen);
    else if (key == "vsync") flag(key, value, settings.vsync);
    else if (key == "fpsCap") number(key, value, 0, 1000, settings.fpsCap);
    else if (key == "lookSensitivity") number(key, value, 0.01, 100, settings.lookSensitivity);
    else if (key == "invertY") flag(key, value, settings.invertY);
    else problems.push_back(path + ": unknown setting \"" + key + "\" (settings: width, height, fullscreen, vsync, fpsCap, lookSensitivity, invertY)");
  }
  return settings;
}

}  // namespace app
