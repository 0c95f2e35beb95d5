// A zone met by standing in it while the shared bar fills: a flag to capture, a bomb to
// dispose of, a place to plant a bomb, or a computer to work. While the player is inside
// it keeps the bar filling with its caption and icon, lowers the player's weapon and,
// unless told otherwise, makes the player crouch; leaving empties the bar.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace kit {
class Walker;
}

namespace game {

class FlagManager : public engine::Component {
 public:
  /// The zone's kind, from its switches in the order isFlag, isDisposingBomb, isPlantingBomb.
  enum class Kind { Flag, Dispose, Plant, Computer };
  Kind kind() const;
  /// The player entered and has not left.
  bool playerInside() const { return CallThisEvent; }

  // --- Operations ------------------------------------------------------------------------------
  /// Arms the bomb of this plant zone: switches BombToActivate on, hides the zone's first
  /// child and switches its trigger volume off. A player still inside is let go as if
  /// stepping out, since the zone can no longer be left.
  void ArmPlantedBomb();

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // --- Fields ----------------------------------------------------------------------------------
  std::string Tag = "Flag";  // carried for the scene; nothing reads it
  bool willSit = true;
  bool isFlag = true;
  bool isDisposingBomb = false;
  bool isPlantingBomb = false;
  /// For a plant zone: the bomb switched on when planting completes.
  engine::Ref<engine::GameObject> BombToActivate;
  /// The bar's caption while the player is inside.
  std::string Message = "Capturing Flag";

 private:
  void FlagFilled();
  /// What leaving does: the bar off and emptied, the player standing with the weapon up.
  void ReleasePlayer();

  engine::Ref<kit::Walker> FPSWalkerComponent;
  bool CallThisEvent = false;
  int subscription_ = 0;
};

}  // namespace game
