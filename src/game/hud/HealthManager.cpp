/*
 * Maps a pushed pair of hit-point numbers onto a slider. The caller writes HealthPoints and
 * MaximumHealthPoints first and then calls ChangeHealth, because nothing here polls the fields.
 */
#include "game/hud/HealthManager.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"
#include "game/state/CrossSceneState.h"

namespace game {

SP_CROSS_SCENE_STATE(HealthManager) { HealthManager::Instance = nullptr; }

SP_REGISTER_COMPONENT(HealthManager) {
  type.Field("HealthPoints", &HealthManager::HealthPoints);
  type.Field("MaximumHealthPoints", &HealthManager::MaximumHealthPoints);
  type.Field("HealthSlider", &HealthManager::HealthSlider);
  type.Method("ChangeHealth", &HealthManager::ChangeHealth);
}

void HealthManager::Awake() {
  Instance = this;
  if (auto* own = GetComponent<engine::Slider>()) HealthSlider = own;
}

void HealthManager::Start() { HealthSlider->SetValue(HealthSlider->maxValue); }

void HealthManager::ChangeHealth() {
  engine::Slider& bar = *HealthSlider;
  float share = MaximumHealthPoints > 0 ? HealthPoints / MaximumHealthPoints : 0.0f;
  // With 185 of 370 points the share is 0.5, which puts a slider running from 10 to 20 at 15.
  bar.SetValue(bar.minValue + (bar.maxValue - bar.minValue) * share);
}

}  // namespace game
