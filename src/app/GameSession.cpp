/*
 * Builds one engine runtime, equips it for play and loads scenes into it on request. The
 * constructor works in order: game state is reset and hooks are installed, then the log gets its
 * listener and file, so that preferences, settings and adverts, which come later, can report
 * through it. Scenes go through the runtime's SceneLoadSystem, which opens build-list scenes
 * itself, while a scene file is read here and handed over as text. LoadOpeningScene only picks a
 * target and leaves the loading to LoadScene; both answer false with a reason on failure.
 */
#include "app/GameSession.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

#include "adnet/HouseAds.h"
#include "adnet/HouseAdsSettings.h"
#include "adnet/ScriptedAds.h"
#include "app/NumberText.h"
#include "app/SaveNotice.h"
#include "app/ShadowPrefStore.h"
#include "engine/core/FileRead.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/SqlitePrefStore.h"
#include "engine/scene/AssetFolder.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "engine/scene/SceneLoadError.h"
#include "engine/scene/SceneLoadSystem.h"
#include "engine/prefs/SettingsStore.h"
#include "game/GameHooks.h"
#include "game/mission/Difficulty.h"
#include "game/settings/GameSettings.h"
#include "game/state/CrossSceneState.h"

namespace app {

namespace fs = std::filesystem;

std::string GameSession::DefaultAssetsDir(const char* argv0) {
  std::error_code error;
  fs::path source = SP_SOURCE_DIR "/assets";
  if (fs::is_directory(source, error)) return source.string();
  // On Linux this link names the running executable whatever the working directory is. If it
  // cannot be read, argv0 stands in and is resolved against the current directory: a bare "game"
  // started in /tmp gives /tmp/assets.
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (error) exe = fs::absolute(argv0, error);
  return (exe.parent_path() / "assets").string();
}

GameSession::GameSession(const Options& options, Ads ads, engine::Logger::Listener listener, const SessionStorage& storage)
    : assetsDir_(options.assetsDir), dataDir_(options.dataDir.empty() ? engine::DefaultDataDir() : options.dataDir) {
  engine::RuntimeOptions runtimeOptions;
  runtimeOptions.seed = options.seed;
  runtime_ = std::make_unique<engine::Runtime>(std::move(runtimeOptions));
  // A session starts the game afresh: no mission chosen, the shop's first gun, the kit's
  // hook points wired to the game.
  game::CrossSceneState::Reset();
  game::GameHooks::Install();
  engine::Logger& log = runtime_->logger();
  if (listener) {
    log.SetEchoToStderr(false);
    log.AddListener(std::move(listener));
  }

  // The folder must exist before the log file and the preference database are opened in it. The
  // error_code form does not throw when the folder cannot be made, so construction carries on.
  std::error_code error;
  fs::create_directories(dataDir_, error);
  std::string logPath = dataDir_ + "/strikepoint.log";
  if (storage.logFile && !log.OpenFile(logPath))
    log.Write(engine::LogLevel::Warning, "cannot write the log file " + logPath + "; logging to the terminal only");
  // The store is wrapped from the inside out: the database, then the platform's keepPrefs, then
  // the shadow store for autoplay. The shadow store has to be outermost, so that the bot's changes
  // stop there before they reach the wrapper or the database.
  std::unique_ptr<engine::PrefStore> prefs = engine::OpenSqlitePrefStore(dataDir_ + "/prefs.db", log);
  if (storage.keepPrefs) prefs = storage.keepPrefs(std::move(prefs), log);
  // What the bot earns stays out of the saved progress.
  if (options.autoplay) prefs = std::make_unique<ShadowPrefStore>(std::move(prefs));
  runtime_->SetPrefs(std::move(prefs));
  SaveNotice::Install(*runtime_);
  LoadSettings(*runtime_, dataDir_, options);

  auto& scenes = runtime_->GetSystem<engine::SceneLoadSystem>();
  scenes.SetAssetFolder(std::make_unique<engine::DirectoryAssetFolder>(assetsDir_));

  if (ads == Ads::Scripted) {
    // Exactly one network is installed. Returning here leaves houseAds_ null, and the path below
    // leaves scriptedAds_ null, so callers can tell the kind by which pointer is set.
    scriptedAds_ = &adnet::ScriptedAds::Install(*runtime_);
    return;
  }
  // The settings file sits in the asset folder (assets/adnet/house_ads.json).
  std::string_view relative = adnet::HouseAdsSettings::kDefaultPath;
  // assetsDir_ may be a folder of another name, so the seven characters of "assets/" are cut and
  // assets/adnet/house_ads.json becomes adnet/house_ads.json below assetsDir_.
  if (relative.starts_with("assets/")) relative.remove_prefix(7);
  std::string settingsPath = assetsDir_ + "/" + std::string(relative);
  adnet::HouseAdsSettings settings;
  try {
    // When Load throws, the assignment never happens, so settings still holds its
    // default-constructed values and Install gets those.
    settings = adnet::HouseAdsSettings::Load(settingsPath);
  } catch (const adnet::SettingsError& fault) {
    log.Write(engine::LogLevel::Error, std::string(fault.what()) + "; the house adverts use their defaults");
  }
  houseAds_ = &adnet::HouseAds::Install(*runtime_, std::move(settings));
}

GameSession::~GameSession() = default;

void GameSession::LoadSettings(engine::Runtime& runtime, const std::string& dataDir, const Options& options) {
  engine::SettingsStore& store = game::GameSettings::Store();
  // The file is loaded before the overrides are laid on, so the command line wins: a width of 1280
  // in the file and 1920 in the options runs at 1920.
  store.Load(dataDir + "/settings.json");
  for (const std::string& problem : store.problems()) runtime.logger().Write(engine::LogLevel::Warning, problem);
  // The command line's values hold for this run; the file keeps the player's.
  using game::GameSettings;
  if (options.width) store.Override(GameSettings::Width, *options.width);
  if (options.height) store.Override(GameSettings::Height, *options.height);
  // Fullscreen and touch controls can only be turned on from here; without the option the file's
  // value stands. InvertY is tested for presence instead, so an explicit false overrides too.
  if (options.fullscreen) store.Override(GameSettings::Fullscreen, true);
  if (options.touchControls) store.Override(GameSettings::TouchControls, true);
  if (options.fpsCap) store.Override(GameSettings::FpsCap, *options.fpsCap);
  if (options.sensitivity) store.Override(GameSettings::LookSensitivity, *options.sensitivity);
  if (options.invertY) store.Override(GameSettings::InvertY, *options.invertY);
  if (!options.quality.empty()) store.Override(GameSettings::Quality, options.quality);
  if (!options.difficulty.empty()) store.Override(GameSettings::Difficulty, options.difficulty);
  // The enemies ask for the difficulty in effect: the settings screen's, or this run's.
  game::Difficulty::Source() = [] { return GameSettings::CurrentDifficulty(); };
}

// Tries the build list first and a file second. Text that parses as a whole number from 0 to
// INT32_MAX counts as an index alone: "3" means build index 3 and is not tried as a file name.
// "-1" falls outside the range and goes on as a name.
bool GameSession::LoadScene(std::string_view nameIndexOrFile, std::string& error) {
  auto& scenes = runtime_->GetSystem<engine::SceneLoadSystem>();
  const engine::BuildList* list = scenes.buildList();
  const std::optional<std::int64_t> parsed = ParseWhole(nameIndexOrFile, 0, INT32_MAX);
  const bool isIndex = parsed.has_value();
  const int index = isIndex ? static_cast<int>(*parsed) : 0;
  engine::SceneLoadSystem::SceneId scene = isIndex ? engine::SceneLoadSystem::SceneId(index)
                                                   : engine::SceneLoadSystem::SceneId(std::string(nameIndexOrFile));
  if (list != nullptr && (isIndex ? list->Find(index) : list->Find(nameIndexOrFile)) != nullptr)
    return scenes.LoadNow(scene, error);
  fs::path path(nameIndexOrFile);
  // An index skips the read by way of a ready-made Missing result, which falls through to the
  // closing message.
  engine::FileRead file = isIndex ? engine::FileRead{engine::FileRead::Result::Missing, "", ""}
                                  : engine::ReadFileAtMost(path.string(), engine::kMaxAssetFileBytes);
  if (file.result == engine::FileRead::Result::Refused) {
    error = "cannot read the scene file " + path.string() + ": it " + file.error;
    return false;
  }
  if (file.ok()) {
    try {
      // Unlike the build-list call above, which returns false and fills error, this overload
      // reports a faulty scene by throwing. Its last argument is the file's stem, "yard" for
      // qa/yard.json.
      scenes.LoadNow(file.text, path.string(), path.stem().string());
    } catch (const engine::SceneLoadError& fault) {
      error = std::string("cannot load scene ") + fault.what();
      return false;
    }
    return true;
  }
  std::string listed = list != nullptr ? list->Describe() : "no build list (" + scenes.buildListError() + ")";
  error = "no scene \"" + std::string(nameIndexOrFile) + "\": the build list has " + listed + ", and there is no such scene file";
  return false;
}

bool GameSession::LoadOpeningScene(const std::string& sceneArgument, std::string& error) {
  // Returns false so that it can follow || and run only after a failed load. Taking why by value
  // lets callers pass error itself, which is then assigned to.
  auto fail = [&](std::string why) {
    error = std::move(why);
    runtime_->logger().Write(engine::LogLevel::Error, error);
    return false;
  };
  if (!sceneArgument.empty()) return LoadScene(sceneArgument, error) || fail(error);
  auto& scenes = runtime_->GetSystem<engine::SceneLoadSystem>();
  const engine::BuildList* list = scenes.buildList();
  if (list == nullptr) return fail(scenes.buildListError());
  if (list->entries().empty()) return fail("the build list names no scenes");
  // front() relies on the emptiness check above. The index goes through text and is parsed back by
  // LoadScene, so 0 becomes "0" and takes the build-list path.
  return LoadScene(std::to_string(list->entries().front().index), error) || fail(error);
}

}  // namespace app
