/*
 * Gives the mission settings the names that scene data fills in, and carries out the few actions
 * the level does itself. Start settles the bomb's state without being asked, while the two
 * Activate methods wait for a caller. Arming a planted bomb goes out as a message, so this code
 * does not depend on the type that answers it.
 */
#include "game/mission/LevelManager.h"

#include "engine/core/Runtime.h"

namespace game {

SP_REGISTER_COMPONENT(LevelManager) {
  type.Field("TutorialLevel", &LevelManager::TutorialLevel);
  type.Field("ActivateFlag", &LevelManager::ActivateFlag);
  type.Field("PlantBomb", &LevelManager::PlantBomb);
  type.Field("BombToPlant", &LevelManager::BombToPlant);
  type.Field("BombToActivateOnFill", &LevelManager::BombToActivateOnFill);
  type.Field("DisposeBomb", &LevelManager::DisposeBomb);
  type.Field("ActivateBombInStart", &LevelManager::ActivateBombInStart);
  type.Field("DefendFlag", &LevelManager::DefendFlag);
  type.Field("FlagToDefend", &LevelManager::FlagToDefend);
  type.Field("TimeToDefend", &LevelManager::TimeToDefend);
  type.Field("CompleteOnTimeOver", &LevelManager::CompleteOnTimeOver);
  type.Field("KillsLevel", &LevelManager::KillsLevel);
  type.Field("NumberOfKills", &LevelManager::NumberOfKills);
  type.Field("HeadShotLevel", &LevelManager::HeadShotLevel);
  type.Field("NumberOfHeadshots", &LevelManager::NumberOfHeadshots);
  type.Field("TimeLevel", &LevelManager::TimeLevel);
  type.Field("TotalTime", &LevelManager::TotalTime);
  type.Field("LevelDetails", &LevelManager::LevelDetails);
  type.Field("LevelHints", &LevelManager::LevelHints);
  type.Field("ActivateAnotherObjectAfterFirstFlag", &LevelManager::ActivateAnotherObjectAfterFirstFlag);
  type.Field("FirstKills", &LevelManager::FirstKills);
  type.Field("Bomb", &LevelManager::Bomb);
  type.Field("PlayerInitialPosition", &LevelManager::PlayerInitialPosition);
  type.Field("Flag", &LevelManager::Flag);
  type.Field("AdditionalObjectToActivate", &LevelManager::AdditionalObjectToActivate);
  type.Method("ActivateBombOnFill", &LevelManager::ActivateBombOnFill);
  type.Method("ActivateAdditionalObjects", &LevelManager::ActivateAdditionalObjects);
}

// ActivateBombInStart overrides the state the scene gave the bomb: false switches off even one
// left active. A level with no Bomb skips this.
void LevelManager::Start() {
  if (engine::GameObject* bomb = Bomb.get()) bomb->SetActive(ActivateBombInStart);
}

// BombToPlant must be set before this is called. A message that nothing answers throws with the
// zone's name, so a wrongly built zone shows up here and not as a bomb that silently stays
// unarmed.
void LevelManager::ActivateBombOnFill() {
  engine::GameObject& zone = *BombToPlant;
  // The zone's FlagManager arms it; objectives build on the level configuration, so it is
  // reached by its message.
  if (!zone.SendMessage("ArmPlantedBomb"))
    throw engine::MissingReference("the plant zone \"" + zone.name() + "\" has no FlagManager");
}

// Unset entries are skipped, so one gap does not keep the later objects switched off.
void LevelManager::ActivateAdditionalObjects() {
  for (const auto& object : AdditionalObjectToActivate)
    if (engine::GameObject* target = object.get()) target->SetActive(true);
}

}  // namespace game
