// A button that chooses the level scene to load: a click sets the menu's SceneToLoad to
// this button's build index. Mission selection sets it too; whichever ran last before
// the loading sequence starts is the one loaded.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace game {

class EnvironmentSelection : public engine::Component {
 public:
  /// Build index of the scene this button chooses.
  int SelectEnvironment = 1;
  /// The button on the same object, found at wake.
  engine::Ref<engine::Button> thisButton;

  /// Finds the button and listens to its clicks.
  void Awake() override;
  /// Sets MainMenuManager::Instance's SceneToLoad to SelectEnvironment.
  void EnvironmentSelect();
};

}  // namespace game
