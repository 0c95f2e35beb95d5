/*
 * Connects a button's click to a write of a scene index into the shared menu. Awake finds the
 * button and subscribes; EnvironmentSelect does the write and is also registered by name. The menu
 * instance is looked up at the time of the call, so the menu may wake after this component.
 */
#include "game/menu/EnvironmentSelection.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "game/menu/MainMenuManager.h"

namespace game {

SP_REGISTER_COMPONENT(EnvironmentSelection) {
  type.Field("SelectEnvironment", &EnvironmentSelection::SelectEnvironment);
  type.Method("EnvironmentSelect", &EnvironmentSelection::EnvironmentSelect);
  type.NoFrameSteps();
}

void EnvironmentSelection::Awake() {
  thisButton = GetComponent<engine::Button>();
  if (thisButton == nullptr) {
    throw engine::MissingReference("EnvironmentSelection on \"" + name() + "\" needs a Button on the same object");
  }
  // The listener outlives nothing it names: a removed component is skipped.
  engine::Ref<EnvironmentSelection> self = this;
  thisButton->onClick.AddListener([self](const engine::MethodArg&) {
    if (EnvironmentSelection* selection = self.get()) selection->EnvironmentSelect();
  });
}

void EnvironmentSelection::EnvironmentSelect() { MainMenuManager::Instance->SceneToLoad = SelectEnvironment; }

}  // namespace game
