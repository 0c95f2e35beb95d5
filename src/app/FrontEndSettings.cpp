/*
 * Turns the text of a JSON settings file into a FrontEndSettings, starting from the defaults and
 * overwriting one field for each key that passes its check. Load reads the file and hands its text
 * to Parse, which looks each key up in the table from Settings() and runs that entry's reader.
 * Problems are appended to the caller's list and nothing here throws on a bad value, so a usable
 * settings object comes back even from a malformed file.
 */
#include "app/FrontEndSettings.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/FileRead.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/SceneLoadError.h"

namespace app {

namespace {

using nlohmann::json;

// One key of the file: reads its value into the settings, or says what it expected.
struct Setting {
  const char* key;
  // An empty optional means the value was stored; a returned text means the field was left
  // untouched.
  std::function<std::optional<std::string>(const json& value, FrontEndSettings& settings)> read;
};

template <class T>
Setting Number(const char* key, T FrontEndSettings::*field, double low, double high) {
  return {key, [field, low, high](const json& value, FrontEndSettings& settings) -> std::optional<std::string> {
            // Integers beyond a double's range cannot come from the parser; floats are finite.
            const double number = value.is_number() ? value.get<double>() : std::nan("");
            // For an integer field 720 and 720.0 both pass, while 720.5 is refused; for a
            // floating-point field this is true whatever the value.
            const bool whole = !std::is_integral_v<T> || value.is_number_integer() || number == std::floor(number);
            // A value that is not a number became NaN above, which fails both comparisons too.
            if (!value.is_number() || !(number >= low && number <= high) || !whole) {
              char expected[96];
              std::snprintf(expected, sizeof expected, "%s from %g to %g", std::is_integral_v<T> ? "a whole number" : "a number",
                            low, high);
              return std::string(expected);
            }
            // The cast comes after the range check because converting an out-of-range double to an
            // integer type is undefined.
            settings.*field = static_cast<T>(number);
            return std::nullopt;
          }};
}

Setting Flag(const char* key, bool FrontEndSettings::*field) {
  return {key, [field](const json& value, FrontEndSettings& settings) -> std::optional<std::string> {
            if (!value.is_boolean()) return std::string("true or false");
            settings.*field = value.get<bool>();
            return std::nullopt;
          }};
}

const std::vector<Setting>& Settings() {
  // Built on the first call and shared by the lookup in Parse and the list in KnownKeys, so the
  // two cannot disagree.
  static const std::vector<Setting> settings = {
      Number("width", &FrontEndSettings::width, 64, 16384),
      Number("height", &FrontEndSettings::height, 64, 16384),
      Flag("fullscreen", &FrontEndSettings::fullscreen),
      Flag("vsync", &FrontEndSettings::vsync),
      Number("fpsCap", &FrontEndSettings::fpsCap, 0, 1000),
      Number("lookSensitivity", &FrontEndSettings::lookSensitivity, 0.01, 100),
      Flag("invertY", &FrontEndSettings::invertY),
  };
  return settings;
}

std::string KnownKeys() {
  std::string keys;
  for (const Setting& setting : Settings()) keys += (keys.empty() ? "" : ", ") + std::string(setting.key);
  return keys;
}

}  // namespace

FrontEndSettings FrontEndSettings::Load(const std::string& path, std::vector<std::string>& problems) {
  engine::FileRead file = engine::ReadFileAtMost(path, kMaxBytes);
  // A missing file is a normal first run, so it adds no problem, unlike a file that cannot be
  // read.
  if (file.result == engine::FileRead::Result::Missing) return {};
  if (!file.ok()) {
    problems.push_back(path + " " + file.error + "; using the default window settings");
    return {};
  }
  return Parse(file.text, path, problems);
}

FrontEndSettings FrontEndSettings::Parse(std::string_view text, const std::string& fileName, std::vector<std::string>& problems) {
  FrontEndSettings settings;
  std::shared_ptr<const engine::JsonDocument> document;
  try {
    document = engine::JsonDocument::Parse(fileName, text);
  } catch (const engine::SceneLoadError& fault) {
    problems.push_back(std::string(fault.what()) + "; using the default window settings");
    return settings;
  }
  if (!document->root.is_object()) {
    problems.push_back(fileName + ": expected an object of settings, found " + engine::DescribeJsonValue(document->root) +
                       "; using the default window settings");
    return settings;
  }
  // Each key stands alone: {"width": 10, "vsync": false} reports width and keeps 1280, yet still
  // turns vsync off.
  for (const auto& [key, value] : document->root.items()) {
    const Setting* setting = nullptr;
    for (const Setting& candidate : Settings())
      if (key == candidate.key) setting = &candidate;
    if (setting == nullptr) {
      // The key is wrapped as a JSON value so that it is described the same way as a wrong value.
      problems.push_back(fileName + ": unknown setting " + engine::DescribeJsonValue(json(key)) + " (settings: " + KnownKeys() + ")");
    } else if (std::optional<std::string> expected = setting->read(value, settings)) {
      problems.push_back(fileName + ": /" + key + ": expected " + *expected + ", found " + engine::DescribeJsonValue(value) +
                         "; keeping the default");
    }
  }
  return settings;
}

}  // namespace app
