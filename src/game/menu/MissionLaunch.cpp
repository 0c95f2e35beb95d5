#include "game/menu/MissionLaunch.h"

#include <exception>

#include "engine/core/Runtime.h"
#include "engine/scene/SceneLoadSystem.h"
#include "game/menu/MainMenuManager.h"

namespace game {

bool LaunchMission(engine::Runtime& runtime, int mission, double frameSeconds, std::string& error) {
  auto& scenes = runtime.GetSystem<engine::SceneLoadSystem>();
  // Leaving a level frozen on its result panel, as every way out of one does, time runs again.
  runtime.time().timeScale = 1;
  if (!scenes.LoadNow(std::string("MainMenu"), error)) return false;
  runtime.Step(frameSeconds);  // the menu's first frame: its start-up selects the newest mission
  MainMenuManager* menu = MainMenuManager::Instance.get();
  if (menu == nullptr) {
    error = "the scene MainMenu has no MainMenuManager to choose mission " + std::to_string(mission) + " with";
    return false;
  }
  try {
    menu->MissionSelection(mission - 1);
  } catch (const std::exception& fault) {
    error = "the menu cannot select mission " + std::to_string(mission) + ": " + fault.what();
    return false;
  }
  if (MainMenuManager::CurrentMission != mission) {
    error = "the menu lists no mission " + std::to_string(mission);
    return false;
  }
  return scenes.LoadNow(menu->SceneToLoad, error);
}

}  // namespace game
