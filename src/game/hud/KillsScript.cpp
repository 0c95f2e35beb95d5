#include "game/hud/KillsScript.h"

#include "engine/core/Format.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "game/state/CrossSceneState.h"

namespace game {

SP_CROSS_SCENE_STATE(KillsScript) { KillsScript::instance = nullptr; }

SP_REGISTER_COMPONENT(KillsScript) {
  type.Field("NPCKilled", &KillsScript::NPCKilled);
  type.Field("NPCToKill", &KillsScript::NPCToKill);
  type.Field("KillsText", &KillsScript::KillsText);
  type.Field("HeadShots", &KillsScript::HeadShots);
  type.Method("NPCKillsUpdate", &KillsScript::NPCKillsUpdate);
}

void KillsScript::Awake() { instance = this; }

namespace {

KillsScript::Counts Read() {
  if (KillsScript::ReadMission == nullptr) throw engine::MissingReference("the kill counter has no mission to read");
  return KillsScript::ReadMission();
}

}  // namespace

void KillsScript::Start() {
  // The controller refreshes the counter at the end of its own set-up; one that has not
  // set up yet (it starts after this) would show a target of 0 for now.
  if (Read().setUp) NPCKillsUpdate();
}

void KillsScript::NPCKillsUpdate() {
  Counts counts = Read();
  if (!counts.setUp) throw engine::MissingReference("the mission controller has not set up its level");
  NPCKilled = counts.killed;
  NPCToKill = counts.toKill;

  KillsText->text = counts.pureDefend
                        ? engine::FormatDecimal(NPCKilled)
                        : engine::FormatDecimal(NPCKilled) + " / " + engine::FormatDecimal(NPCToKill);

  std::string headShots = engine::Format00(counts.headShots);
  if (counts.headShotLevel) headShots += " / " + engine::Format00(counts.headShotTarget);
  HeadShots->text = headShots;
}

}  // namespace game
