// What the window and the headless runner share: one runtime set up as the game runs it
// (the preference store and the log file in the data folder, the asset folder, the
// offline advert network or, for QA scripts, the scripted one) and the loading of scenes
// by build-list name, build index or file. When the autoplay bot plays, the saved
// preferences are read as they are and its changes kept in memory (ShadowPrefStore).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "engine/core/PrefStore.h"
#include "engine/core/Runtime.h"

namespace adnet {
class HouseAds;
class ScriptedAds;
}  // namespace adnet

namespace app {

/// What a platform changes in how a session keeps its files in the data folder.
struct SessionStorage {
  /// Wraps the preference store as opened (a browser journals every write until its copy
  /// of the data folder is safe).
  std::function<std::unique_ptr<engine::PrefStore>(std::unique_ptr<engine::PrefStore>, engine::Logger&)> keepPrefs;
  /// A log file in the data folder besides the terminal. A browser keeps that folder in
  /// its storage, no place for a log that only grows.
  bool logFile = true;
};

class GameSession {
 public:
  enum class Ads { House, Scripted };

  /// Makes the runtime; logs (and carries on past) a store, log file or advert settings
  /// file that cannot be used. listener, when given, hears every log line from the start
  /// and the terminal does not (the headless runner prints them itself).
  GameSession(const Options& options, Ads ads, engine::Logger::Listener listener = {}, const SessionStorage& storage = {});
  ~GameSession();

  engine::Runtime& runtime() { return *runtime_; }
  /// The installed network of its kind, or null.
  adnet::HouseAds* houseAds() const { return houseAds_; }
  adnet::ScriptedAds* scriptedAds() const { return scriptedAds_; }
  const std::string& assetsDir() const { return assetsDir_; }
  const std::string& dataDir() const { return dataDir_; }

  /// Replaces the active scene now (between frames) with a build-list scene (by name or
  /// index) or a scene file. False with the reason in error, the scene left as it was.
  bool LoadScene(std::string_view nameIndexOrFile, std::string& error);
  /// The scene the game opens on: --scene, else the first of the build list. False, with
  /// the reason in error and in the log, when it cannot be opened.
  bool LoadOpeningScene(const std::string& sceneArgument, std::string& error);

  /// The assets folder when none is given: the source tree's while developing, else
  /// assets/ next to the executable.
  static std::string DefaultAssetsDir(const char* argv0);
  /// Reads <dataDir>/settings.json into the runtime's settings store (logging what it
  /// could not use) and lays the command line's values over it for this run.
  static void LoadSettings(engine::Runtime& runtime, const std::string& dataDir, const Options& options);

 private:
  std::unique_ptr<engine::Runtime> runtime_;
  std::string assetsDir_;
  std::string dataDir_;
  adnet::HouseAds* houseAds_ = nullptr;
  adnet::ScriptedAds* scriptedAds_ = nullptr;
};

}  // namespace app
