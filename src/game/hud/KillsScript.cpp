#include "game/hud/KillsScript.h"

#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelManager.h"

namespace game {

SP_REGISTER_COMPONENT(KillsScript) {
  type.Field("NPCKilled", &KillsScript::NPCKilled);
  type.Field("NPCToKill", &KillsScript::NPCToKill);
  type.Field("KillsText", &KillsScript::KillsText);
  type.Field("HeadShots", &KillsScript::HeadShots);
  type.Method("NPCKillsUpdate", &KillsScript::NPCKillsUpdate);
}

void KillsScript::Awake() { instance = this; }

void KillsScript::Start() {
  // The controller refreshes the counter at the end of its own set-up; one that has not
  // set up yet (it starts after this) would show a target of 0 for now.
  GameManager* mission = GameManager::Instance.get();
  if (mission == nullptr || mission->setUp()) NPCKillsUpdate();
}

void KillsScript::NPCKillsUpdate() {
  GameManager& mission = *GameManager::Instance;
  const LevelManager& level = *mission.LevelManagerObj;
  NPCKilled = mission.NPCKilled;
  NPCToKill = mission.NPCToKill;

  bool pureDefend = level.DefendFlag && !level.ActivateAnotherObjectAfterFirstFlag;
  KillsText->text = pureDefend ? engine::FormatDecimal(NPCKilled)
                               : engine::FormatDecimal(NPCKilled) + " / " + engine::FormatDecimal(NPCToKill);

  std::string headShots = engine::Format00(mission.HeadShots);
  if (level.HeadShotLevel) headShots += " / " + engine::Format00(level.NumberOfHeadshots);
  HeadShots->text = headShots;
}

}  // namespace game
