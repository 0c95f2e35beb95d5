#include "game/hud/HealthManager.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"
#include "game/state/CrossSceneState.h"

namespace game {

SP_CROSS_SCENE_STATE(HealthManager) { HealthManager::Instance = nullptr; }

SP_REGISTER_COMPONENT(HealthManager) {
  type.Field("HealthPoints", &HealthManager::HealthPoints);
  type.Field("HealthSlider", &HealthManager::HealthSlider);
  type.Method("ChangeHealth", &HealthManager::ChangeHealth);
}

void HealthManager::Awake() {
  Instance = this;
  if (auto* own = GetComponent<engine::Slider>()) HealthSlider = own;
}

void HealthManager::Start() { HealthSlider->SetValue(100); }

void HealthManager::ChangeHealth() { HealthSlider->SetValue(HealthPoints); }

}  // namespace game
