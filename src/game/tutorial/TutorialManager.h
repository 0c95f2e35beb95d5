// The tutorial level's coach: one control at a time (look, walk, run, crouch, jump,
// shoot, aim, reload, auto fire and a kill, switching guns) it shows a message, reveals
// that step's on-screen control and hint when the player presses continue, and then,
// every TimeToCheck seconds of game time, checks whether the control has been used.
// Uses of crouch, jump, fire, aim, reload, auto fire and kills are latched as soon as
// they happen, so a control tried early counts when its step comes. It only reads the
// kit's flags and the mission controller; the level itself runs as any other.
#pragma once

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace kit {
class Player;
}

namespace game {

class TutorialManager final : public engine::Component {
 public:
  /// The last step; its check never passes.
  static constexpr int kLastStep = 9;

  void Start() override;
  void Update() override;

  // --- Continue control ------------------------------------------------------------------------
  /// Starts the check clock and reveals the current step's control and hint.
  void EnableCount();
  /// Reveals the current step's control and hint, without starting the clock.
  void EnableNext();
  /// Shows the tutorial's own message panel with this text.
  void ShowMessage(const std::string& Message);

  // --- State for tests and tools -----------------------------------------------------------------
  float timeToCheck() const { return TimeToCheck; }
  bool enemyActivated() const { return CallOnce; }

  // --- Fields: scene ---------------------------------------------------------------------------
  std::vector<engine::Ref<engine::GameObject>> GamePlayElement;
  std::vector<engine::Ref<engine::GameObject>> InstructionsHand;
  engine::Ref<engine::GameObject> MessagePanel;
  engine::Ref<engine::Text> MessageText;
  engine::Ref<kit::Player> Player;
  engine::Ref<engine::Transform> MainCamera;

  // --- Fields: progress ------------------------------------------------------------------------
  int Current = 0;
  float TimeSinceButtonInteraction = 0;
  float InitTimeCheck = 10;
  bool StartTime = false;
  bool CrouchInteracted = false;
  bool JumpInteracted = false;
  bool ShootInteracted = false;
  bool AimInteracted = false;
  bool ReloadInteracted = false;
  bool AutofireInteracted = false;
  bool EnemyInteracted = false;
  engine::Ref<engine::GameObject> EnemyToActivate;

 private:
  void RecordInitials();
  void CheckInteraction();
  void ActivateEnemy();
  bool StepPassed();
  void LatchInteractions();
  bool CameraTurned() const;
  bool PlayerMoved() const;
  void SetEntryActive(std::vector<engine::Ref<engine::GameObject>>& list, int index, bool active);

  // All zero until the first baseline, as a fresh component holds them.
  glm::quat CurrentTransform{0, 0, 0, 0};
  glm::vec3 InitPos{0};
  float TimeToCheck = 10;
  bool CallOnce = false;
};

}  // namespace game
