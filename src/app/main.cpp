// strikepoint: the game's executable. It plays in a window, runs headless (QA scripts),
// writes screenshots, and checks or lists the assets.
#include <cstdio>
#include <string>
#include <vector>

#include "adnet/HouseAdsSettings.h"
#include "app/CommandLine.h"
#include "app/FrontEnd.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/scene/AssetCheck.h"
#include "engine/scene/ComponentListing.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "game/content/ComponentCoverage.h"
#include "game/mission/Difficulty.h"
#include "game/settings/GameSettings.h"
#include "render/ShippedAssets.h"

namespace {

// The house adverts' pictures are sprites too.
void CheckAdvertPictures(const std::string& dir, const render::ShippedAssets& shipped, engine::AssetCheckResult& result) {
  std::string relative = adnet::HouseAdsSettings::kDefaultPath;
  relative.erase(0, std::string("assets/").size());
  std::string path = dir + "/" + relative;
  adnet::HouseAdsSettings settings;
  try {
    settings = adnet::HouseAdsSettings::Load(path);
  } catch (const adnet::SettingsError& error) {
    result.faults.push_back(error.what());
    return;
  }
  for (size_t i = 0; i < settings.adverts.size(); ++i) {
    const std::string& picture = settings.adverts[i].picture;
    if (picture.empty()) continue;
    result.names[engine::AssetKind::Sprite].insert(picture);
    if (!shipped.Provides(engine::AssetKind::Sprite, picture))
      result.faults.push_back(path + ": /adverts/" + std::to_string(i) + "/picture: no sprite \"" + picture + "\" (expected " +
                              shipped.Sources(engine::AssetKind::Sprite) + ")");
  }
}

int CheckAssets(const std::string& dir) {
  engine::Runtime runtime;  // in-memory preferences: a check touches no saved state
  engine::DirectoryAssetFolder folder(dir);
  render::ShippedAssets shipped(dir);
  engine::AssetCheckResult result = engine::CheckAssetFolder(runtime, folder, &shipped);
  CheckAdvertPictures(dir, shipped, result);
  for (const std::string& type : game::UncarriedComponents(folder))
    result.faults.push_back("no scene or prefab carries the component " + type + ": no player meets it");
  for (const std::string& fault : result.faults) std::printf("%s\n", fault.c_str());
  size_t faults = result.faults.size();
  std::printf("%s: %s: %s\n", dir.c_str(), result.Summary().c_str(),
              faults == 0 ? "no faults" : (std::to_string(faults) + (faults == 1 ? " fault" : " faults")).c_str());
  return faults == 0 ? 0 : 1;
}

// The settings a run with these options would use, for players and support: every
// setting, whether it comes from the file, the command line or the defaults.
int PrintSettings(const app::Options& options) {
  engine::Runtime runtime;  // what the file could not give goes to standard error as the log's warnings
  app::GameSession::LoadSettings(runtime, options.dataDir.empty() ? engine::DefaultDataDir() : options.dataDir, options);
  std::printf("%s\n", game::GameSettings::Store().Effective().dump(2).c_str());
  return 0;
}

int ListComponents() {
  engine::Runtime runtime;  // some components may reach the runtime while constructed
  std::printf("%s\n", engine::ListComponents().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  app::ParseResult parsed = app::ParseCommandLine(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "strikepoint: %s\n\n%s", parsed.error.c_str(), app::UsageText());
    return 2;
  }
  app::Options& options = parsed.options;
  if (options.help) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }
  if (options.assetsDir.empty()) options.assetsDir = app::GameSession::DefaultAssetsDir(argv[0]);
  if (!options.difficulty.empty()) game::Difficulty::Source() = [choice = options.difficulty] { return choice; };
  if (options.listComponents) return ListComponents();
  if (options.printSettings) return PrintSettings(options);
  if (options.checkAssets) return CheckAssets(options.assetsDir);
  if (options.headless) return app::HeadlessRunner(options).Run();
  return app::FrontEnd(options).Run();
}
