/*
 * Turns a JSON text into house advert settings and refuses whatever it does not recognise. Load
 * fetches the file and passes its text to Parse, which starts from the struct's defaults and has a
 * Reader overwrite a field when its key is present and valid. The first fault ends the work with a
 * SettingsError, so a caller gets either complete settings or none.
 */
#include "adnet/HouseAdsSettings.h"

#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/SceneLoadError.h"

namespace adnet {

namespace {

using nlohmann::json;

// No pause of the house adverts is meant to outlast a day of play.
constexpr double kMaxSeconds = 86400;

// Reads one file's values, each fault reported with the file and the JSON path.
class Reader {
 public:
  explicit Reader(const std::string& fileName) : fileName_(fileName) {}

  [[noreturn]] void Fail(const std::string& path, const std::string& expected, const json* found = nullptr) const {
    std::string message = fileName_ + ": " + (path.empty() ? "/" : path) + ": expected " + expected;
    // A word on what is there, never the whole of it: the value may be nested without end.
    if (found != nullptr) message += ", found " + engine::DescribeJsonValue(*found);
    throw SettingsError(message);
  }

  // Has to run before the Read methods on the same value: find on a JSON value that is not an
  // object gives end(), so a section of the wrong type would pass as one with its keys left out.
  void ExpectKeys(const json& object, const std::string& path, std::initializer_list<const char*> known) const {
    if (!object.is_object()) Fail(path, "an object", &object);
    for (const auto& [key, value] : object.items()) {
      bool isKnown = false;
      std::string list;
      for (const char* name : known) {
        isKnown = isKnown || key == name;
        list += (list.empty() ? "" : ", ") + std::string(name);
      }
      if (!isKnown) Fail(path, "only the known settings here (" + list + "), found " + engine::DescribeJsonValue(json(key)));
    }
  }

  // With positive set, 0 is refused too: it will do for loadDelaySeconds but not for
  // lengthSeconds. Exactly 86400 passes either way. out is written last, so a missing key leaves
  // the default in place.
  void ReadSeconds(const json& object, const std::string& path, const char* key, double& out, bool positive) const {
    auto found = object.find(key);
    if (found == object.end()) return;
    std::string where = path + "/" + key;
    if (!found->is_number()) Fail(where, positive ? "a number of seconds above 0, at most a day" : "a number of seconds from 0 to a day", &*found);
    double value = found->get<double>();
    if (!std::isfinite(value) || value < 0 || (positive && value == 0) || value > kMaxSeconds)
      Fail(where, positive ? "a number of seconds above 0, at most a day" : "a number of seconds from 0 to a day", &*found);
    out = value;
  }

  // An empty text is refused even for an optional key, so an advert without a picture leaves the
  // key out; "picture": "" is an error.
  void ReadText(const json& object, const std::string& path, const char* key, std::string& out, bool required) const {
    auto found = object.find(key);
    std::string where = path + "/" + key;
    if (found == object.end()) {
      if (required) Fail(where, "a text that is not empty (it is missing)");
      return;
    }
    if (!found->is_string() || found->get_ref<const std::string&>().empty())
      Fail(where, "a text that is not empty", &*found);
    out = found->get<std::string>();
  }

 private:
  // A reference, not a copy: the string given to the constructor must outlive the Reader, as
  // Parse's parameter does.
  const std::string& fileName_;
};

}  // namespace

HouseAdsSettings HouseAdsSettings::Parse(std::string_view text, const std::string& fileName) {
  // Declared outside the try block because root refers into the document, which must stay alive
  // until the last value is read.
  std::shared_ptr<const engine::JsonDocument> document;
  try {
    document = engine::JsonDocument::Parse(fileName, text);
  } catch (const engine::SceneLoadError& error) {
    throw SettingsError(error.what());
  }
  const json& root = document->root;

  Reader reader(fileName);
  HouseAdsSettings settings;
  reader.ExpectKeys(root, "",
                    {"appKey", "loadDelaySeconds", "interstitialCloseDelaySeconds", "interstitial", "rewardedVideo", "adverts"});
  reader.ReadText(root, "", "appKey", settings.appKey, false);
  reader.ReadSeconds(root, "", "loadDelaySeconds", settings.loadDelaySeconds, false);
  reader.ReadSeconds(root, "", "interstitialCloseDelaySeconds", settings.interstitialClosableAfterSeconds, false);

  if (auto interstitial = root.find("interstitial"); interstitial != root.end()) {
    reader.ExpectKeys(*interstitial, "/interstitial", {"firstAfterSeconds", "minIntervalSeconds"});
    reader.ReadSeconds(*interstitial, "/interstitial", "firstAfterSeconds", settings.interstitialFirstAfterSeconds, false);
    reader.ReadSeconds(*interstitial, "/interstitial", "minIntervalSeconds", settings.interstitialMinIntervalSeconds, false);
  }
  if (auto video = root.find("rewardedVideo"); video != root.end()) {
    reader.ExpectKeys(*video, "/rewardedVideo", {"lengthSeconds"});
    reader.ReadSeconds(*video, "/rewardedVideo", "lengthSeconds", settings.rewardedVideoSeconds, true);
  }
  if (auto adverts = root.find("adverts"); adverts != root.end()) {
    if (!adverts->is_array() || adverts->empty()) reader.Fail("/adverts", "a list of at least one advert", &*adverts);
    // The file's list replaces the built-in advert instead of adding to it. The check above
    // ensures that at least one entry follows, so adverts does not end up empty.
    settings.adverts.clear();
    for (size_t i = 0; i < adverts->size(); ++i) {
      // Positions count from 0: a fault in the second advert's title is reported at
      // /adverts/1/title.
      std::string path = "/adverts/" + std::to_string(i);
      const json& entry = (*adverts)[i];
      reader.ExpectKeys(entry, path, {"title", "text", "picture"});
      HouseAdvert advert;
      reader.ReadText(entry, path, "title", advert.title, true);
      reader.ReadText(entry, path, "text", advert.text, true);
      reader.ReadText(entry, path, "picture", advert.picture, false);
      settings.adverts.push_back(std::move(advert));
    }
  }
  return settings;
}

HouseAdsSettings HouseAdsSettings::Load(const std::string& path) {
  engine::FileRead file = engine::ReadFileAtMost(path, kMaxBytes);
  // Only a missing file gives the defaults; any other failed read throws, so a damaged setup is
  // not mistaken for an absent one.
  if (file.result == engine::FileRead::Result::Missing) return HouseAdsSettings{};
  if (!file.ok()) throw SettingsError(path + " " + file.error);
  return Parse(file.text, path);
}

}  // namespace adnet
