// The kills and head-shot read-outs of a level. The counts live in the mission
// controller; the kit's enemy-death and head-shot hooks raise them and ask for a
// refresh, which is the only time the texts change (besides the first refresh, which
// the controller's set-up makes so the kill target shows from the first frame). The
// controller builds on the HUD, so the counter reads it through a function that the
// game's wiring (game::GameHooks) sets.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class KillsScript : public engine::Component {
 public:
  /// The counter of the current level scene; set when it wakes.
  static inline engine::Ref<KillsScript> instance;

  /// What a refresh shows, as the mission controller holds it.
  struct Counts {
    int killed = 0;
    int toKill = 0;
    int headShots = 0;
    int headShotTarget = 0;
    bool pureDefend = false;  // a defend mission without a kill target: the kills alone
    bool headShotLevel = false;
    bool setUp = false;  // false until the controller has set up its level
  };
  /// Reads the current mission controller; throws engine::MissingReference without one.
  static inline Counts (*ReadMission)() = nullptr;

  /// Copies the controller's kills and target, then writes "killed / target" (a bare
  /// count in a pure defend mission) and the head shots in the "00" pattern, with
  /// " / " and the target in a head-shot mission.
  void NPCKillsUpdate();

  void Awake() override;
  void Start() override;

  // --- Fields ----------------------------------------------------------------------------------
  int NPCKilled = 0;
  int NPCToKill = 0;
  engine::Ref<engine::Text> KillsText;
  engine::Ref<engine::Text> HeadShots;
};

}  // namespace game
