#include "game/objectives/FlagManager.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/mission/GameManager.h"
#include "game/objectives/FlagFiller.h"
#include "kit/Walker.h"

namespace game {

SP_REGISTER_COMPONENT(FlagManager) {
  type.Field("Tag", &FlagManager::Tag);
  type.Field("willSit", &FlagManager::willSit);
  type.Field("isFlag", &FlagManager::isFlag);
  type.Field("isDisposingBomb", &FlagManager::isDisposingBomb);
  type.Field("isPlantingBomb", &FlagManager::isPlantingBomb);
  type.Field("BombToActivate", &FlagManager::BombToActivate);
  type.Field("Message", &FlagManager::Message);
  type.Method("ArmPlantedBomb", &FlagManager::ArmPlantedBomb);
  type.NoFrameSteps();
}

FlagManager::Kind FlagManager::kind() const {
  if (isFlag) return Kind::Flag;
  if (isDisposingBomb) return Kind::Dispose;
  if (isPlantingBomb) return Kind::Plant;
  return Kind::Computer;
}

void FlagManager::OnEnable() {
  engine::Ref<FlagManager> self(this);
  subscription_ = FlagFiller::AddFlagFilled([self] {
    // Guarded: one zone's fault must not keep the bar from completing.
    if (FlagManager* zone = self.get())
      zone->gameObject().runtime().Guard(*zone, "FlagFilled", [zone] { zone->FlagFilled(); });
  });
}

void FlagManager::OnDisable() {
  FlagFiller::RemoveFlagFilled(subscription_);
  subscription_ = 0;
  // Switched off with the player inside (a defused bomb carries its zone): the player
  // could never step out to get the weapon back.
  if (CallThisEvent) ReleasePlayer();
}

void FlagManager::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  FPSWalkerComponent = other.gameObject().GetComponent<kit::Walker>();
  GameManager::Instance->FlagFiller->SetActive(true);
  CallThisEvent = true;
}

void FlagManager::OnTriggerStay(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  FlagFiller& bar = *FlagFiller::instance;
  Kind zone = kind();
  bar.isFlag = zone == Kind::Flag;
  bar.isDisposingBomb = zone == Kind::Dispose;
  bar.isPlantingBomb = zone == Kind::Plant;
  bar.isComputer = zone == Kind::Computer;
  bar.CompleteLevelOnFill = zone != Kind::Plant;
  bar.UpdateStatus(Message);
  bar.isBeingFilled = true;
  kit::Walker& walker = *FPSWalkerComponent;
  walker.hideWeapon = true;
  if (willSit) walker.crouch = true;
}

void FlagManager::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  ReleasePlayer();
}

void FlagManager::ReleasePlayer() {
  // Also runs while the scene is torn down, when any of these may be gone already.
  if (GameManager* mission = GameManager::Instance.get()) {
    if (engine::GameObject* bar = mission->FlagFiller.get()) bar->SetActive(false);
  }
  kit::Walker* walker = FPSWalkerComponent.get();
  if (walker != nullptr) walker->crouch = false;
  if (FlagFiller* bar = FlagFiller::instance.get()) bar->isBeingFilled = false;
  if (walker != nullptr) walker->hideWeapon = false;
  CallThisEvent = false;
}

void FlagManager::ArmPlantedBomb() {
  BombToActivate->SetActive(true);
  engine::Transform& zone = transform();
  if (zone.childCount() > 0) zone.GetChild(0).gameObject().SetActive(false);
  if (auto* volume = GetComponent<engine::Collider>()) volume->SetEnabled(false);
  if (CallThisEvent) ReleasePlayer();
}

void FlagManager::FlagFilled() {
  // By kind: a zone with every switch set is a flag zone, not a planting one.
  if (kind() == Kind::Plant && CallThisEvent) ArmPlantedBomb();
}

}  // namespace game
