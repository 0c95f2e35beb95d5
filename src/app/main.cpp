// strikepoint: the game's executable. It plays in a window, runs headless (QA scripts),
// writes screenshots, and checks or lists the assets.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FrontEnd.h"
#include "app/GameSession.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Runtime.h"
#include "engine/scene/AssetCheck.h"
#include "engine/scene/ComponentListing.h"
#include "engine/scene/DirectoryAssetFolder.h"
#include "game/content/ComponentCoverage.h"
#include "game/mission/Difficulty.h"

namespace {

int CheckAssets(const std::string& dir) {
  engine::Runtime runtime;  // in-memory preferences: a check touches no saved state
  engine::DirectoryAssetFolder folder(dir);
  std::vector<std::string> faults = engine::CheckAssets(runtime, folder);
  for (const std::string& type : game::UncarriedComponents(folder))
    faults.push_back("no scene or prefab carries the component " + type + ": no player meets it");
  for (const std::string& fault : faults) std::printf("%s\n", fault.c_str());
  if (faults.empty()) {
    std::printf("%s: every scene and prefab loads\n", dir.c_str());
    return 0;
  }
  std::printf("%s: %zu fault%s\n", dir.c_str(), faults.size(), faults.size() == 1 ? "" : "s");
  return 1;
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
  if (options.checkAssets) return CheckAssets(options.assetsDir);
  if (options.headless) return app::HeadlessRunner(options).Run();
  return app::FrontEnd(options).Run();
}
