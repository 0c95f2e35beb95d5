// One level's mission configuration, on the level's enemy group (whose direct children
// are the level's enemies). Scene data the mission controller reads: which objective the
// mission has, its numbers, the objects the objective uses, the player's start and the
// texts. Of its own it sets its bomb's starting state, arms a planted bomb and switches
// on a list of extra objects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class LevelManager : public engine::Component {
 public:
  void Start() override;

  // --- Operations ----------------------------------------------------------------------------
  /// Arms the planted bomb: switches on the bomb the plant zone names, hides the zone's
  /// first child and retires the zone, so it no longer reacts to the player.
  void ActivateBombOnFill();
  /// Switches on every object of AdditionalObjectToActivate, in list order.
  void ActivateAdditionalObjects();

  // --- Fields, in the designer's order ---------------------------------------------------------
  bool TutorialLevel = false;
  bool ActivateFlag = false;  // carried for the scene; nothing reads it
  bool PlantBomb = false;
  /// The plant zone: a FlagManager naming the bomb to arm, a first child shown until
  /// then, and a trigger volume.
  engine::Ref<engine::GameObject> BombToPlant;
  engine::Ref<engine::GameObject> BombToActivateOnFill;  // carried for the scene; nothing reads it
  bool DisposeBomb = false;
  bool ActivateBombInStart = false;
  bool DefendFlag = false;
  engine::Ref<engine::GameObject> FlagToDefend;
  float TimeToDefend = 120;
  bool CompleteOnTimeOver = false;
  bool KillsLevel = false;  // carried for the scene; nothing reads it
  int NumberOfKills = 1;    // carried for the scene; the kill target comes from elsewhere
  bool HeadShotLevel = false;
  int NumberOfHeadshots = 1;
  bool TimeLevel = false;
  float TotalTime = 180;
  std::string LevelDetails;
  std::string LevelHints;
  bool ActivateAnotherObjectAfterFirstFlag = false;
  int FirstKills = 6;
  engine::Ref<engine::GameObject> Bomb;
  engine::Ref<engine::Transform> PlayerInitialPosition;
  engine::Ref<engine::GameObject> Flag;
  std::vector<engine::Ref<engine::GameObject>> AdditionalObjectToActivate;
};

}  // namespace game
