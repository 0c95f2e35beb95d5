// Starting a mission without a person at the menu (the --mission option, the attract
// mode, screenshots and benchmarks), yet as the menu starts it: the menu scene is loaded
// and its controller selects the mission, so the cross-scene choice (mission, award) and
// the scene to load are the menu's own; then that level scene replaces the menu at once,
// without the loading screen.
#pragma once

#include <string>

namespace engine {
class Runtime;
}

namespace game {

/// Loads the menu, steps its first frame (frameSeconds long), selects mission (1-based;
/// a locked one too) and loads the level scene it names from the build list; the level
/// has not run a frame yet. False with the reason in error.
bool LaunchMission(engine::Runtime& runtime, int mission, double frameSeconds, std::string& error);

}  // namespace game
