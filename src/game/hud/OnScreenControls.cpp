#include "game/hud/OnScreenControls.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/SettingsStore.h"
#include "game/settings/GameSettings.h"

namespace game {

SP_REGISTER_COMPONENT(OnScreenControls) { type.Field("Controls", &OnScreenControls::Controls); }

void OnScreenControls::Update() {
  engine::GameObject* controls = Controls.get();
  if (controls == nullptr) return;
  bool shown = gameObject().runtime().GetSystem<engine::InputSystem>().touchSeen() ||
               GameSettings::Store().GetBool(GameSettings::TouchControls);
  // Only on a change: the touch layout editor shows them while it is open, and closes them again.
  if (shown == shown_) return;
  shown_ = shown;
  controls->SetActive(shown);
}

}  // namespace game
