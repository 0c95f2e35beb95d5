/*
 * Runs the tutorial as a counter, Current, that moves up one step each time a check passes.
 * EnableCount reveals a step and starts the clock; Update adds up the time, and once it reaches
 * TimeToCheck, CheckInteraction asks StepPassed whether the step is done. Passing shows the next
 * message, takes a new camera and position baseline and stops the clock until EnableCount runs
 * again. Looking and moving are measured against that baseline, while the other steps read flags
 * that LatchInteractions sets from frame to frame.
 */
#include "game/tutorial/TutorialManager.h"

#include <glm/geometric.hpp>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/mission/GameManager.h"
#include "kit/Player.h"
#include "kit/PlayerInput.h"
#include "kit/Weapon.h"

namespace game {

// InitTimeCheck is a registered field but TimeToCheck is not: the first step waits TimeToCheck's
// own 10 seconds, and InitTimeCheck counts from the second step on.
SP_REGISTER_COMPONENT(TutorialManager) {
  type.Field("GamePlayElement", &TutorialManager::GamePlayElement);
  type.Field("InstructionsHand", &TutorialManager::InstructionsHand);
  type.Field("MessagePanel", &TutorialManager::MessagePanel);
  type.Field("MessageText", &TutorialManager::MessageText);
  type.Field("Player", &TutorialManager::Player);
  type.Field("MainCamera", &TutorialManager::MainCamera);
  type.Field("Current", &TutorialManager::Current);
  type.Field("TimeSinceButtonInteraction", &TutorialManager::TimeSinceButtonInteraction);
  type.Field("InitTimeCheck", &TutorialManager::InitTimeCheck);
  type.Field("StartTime", &TutorialManager::StartTime);
  type.Field("CrouchInteracted", &TutorialManager::CrouchInteracted);
  type.Field("JumpInteracted", &TutorialManager::JumpInteracted);
  type.Field("ShootInteracted", &TutorialManager::ShootInteracted);
  type.Field("AimInteracted", &TutorialManager::AimInteracted);
  type.Field("ReloadInteracted", &TutorialManager::ReloadInteracted);
  type.Field("AutofireInteracted", &TutorialManager::AutofireInteracted);
  type.Field("EnemyInteracted", &TutorialManager::EnemyInteracted);
  type.Field("EnemyToActivate", &TutorialManager::EnemyToActivate);
  type.Method("EnableCount", &TutorialManager::EnableCount);
  type.Method("EnableNext", &TutorialManager::EnableNext);
  type.Method("ShowMessage", &TutorialManager::ShowMessage);
}

namespace {

// A turn of about 0.16 degrees or more. No absolute value: a quaternion whose sign
// flipped after a long turn also reads as turned, which it was.
constexpr float kSameRotationDot = 0.999999f;
// A displacement of 0.00001 units or more.
constexpr float kMovedSquaredDistance = 1e-10f;

// Messages shown when step i passes.
constexpr const char* kPassMessages[TutorialManager::kLastStep] = {
    "WellDone, Now Let's Try walking",
    "WellDone, Now Let's Try Running",
    "WellDone, Now Let's Try Crouch",
    "WellDone, Now Let's Try Jump",
    "WellDone, Now Let's Try Shooting",
    "WellDone, Now Let's Try Aim",
    "WellDone, Now Let's Try Reload",
    "WellDon, Let's Try AutoFire",
    "WellDon, Go and pick the Gun and try Switching",
};

constexpr int kShootStep = 5;
constexpr int kEnemyStep = 8;

}  // namespace

void TutorialManager::Start() {
  for (auto& element : GamePlayElement)
    if (element) element->SetActive(false);
  for (auto& hand : InstructionsHand)
    if (hand) hand->SetActive(false);
  RecordInitials();
  ShowMessage("Welcome to Tutorial Level");
}

void TutorialManager::Update() {
  if (StartTime) TimeSinceButtonInteraction += engine::Time::deltaTime();
  // Compared whether or not the clock runs: with InitTimeCheck at 0 the next step is
  // checked on the very next frame.
  if (TimeSinceButtonInteraction >= TimeToCheck) CheckInteraction();
  LatchInteractions();
}

void TutorialManager::EnableCount() {
  StartTime = true;
  EnableNext();
}

void TutorialManager::EnableNext() {
  // Clears every hint first, so those of earlier steps go away; controls revealed by earlier steps
  // are left as they are.
  for (auto& hand : InstructionsHand)
    if (hand) hand->SetActive(false);
  SetEntryActive(GamePlayElement, Current, true);
  SetEntryActive(InstructionsHand, Current, true);
  // Shooting needs the look hint again: the player aims by looking.
  if (Current == kShootStep) SetEntryActive(InstructionsHand, 0, true);
}

void TutorialManager::ShowMessage(const std::string& Message) {
  MessagePanel->SetActive(true);
  MessageText->text = Message;
}

void TutorialManager::RecordInitials() {
  CurrentTransform = MainCamera->rotation();
  InitPos = Player->transform().position();
  StartTime = false;
}

void TutorialManager::CheckInteraction() {
  // Keeps Current within kPassMessages, which has entries for steps 0 to 8; at step 9 nothing is
  // checked any more.
  if (Current < 0 || Current >= kLastStep) return;
  if (!StepPassed()) {
    // A failed check leaves the clock running and starts a new wait: with TimeToCheck at 10, the
    // tests come about 10, 20 and 30 seconds after continue.
    TimeSinceButtonInteraction = 0;
    return;
  }
  if (Current == 0) SetEntryActive(GamePlayElement, 0, false);
  // The message is picked before Current goes up: passing step 3 (crouch) shows entry 3, which
  // introduces jumping.
  ShowMessage(kPassMessages[Current]);
  ++Current;
  TimeSinceButtonInteraction = 0;
  TimeToCheck = InitTimeCheck;
  // The fresh baseline makes step 2 need movement of its own; the distance covered in step 1 does
  // not count.
  RecordInitials();
}

bool TutorialManager::StepPassed() {
  switch (Current) {
    case 0: return CameraTurned();
    case 1:
    case 2: return PlayerMoved();
    case 3: return CrouchInteracted;
    case 4: return JumpInteracted;
    case 5: return ShootInteracted;
    case 6: return AimInteracted;
    case 7: return ReloadInteracted;
    case kEnemyStep:
      if (!AutofireInteracted) return false;
      // A kill latched earlier passes the step at once, without activating the enemy.
      if (EnemyInteracted) return true;
      // CallOnce limits the activation to the first check that finds auto fire used but no kill;
      // later checks only wait for the kill.
      if (!CallOnce) {
        ActivateEnemy();
        CallOnce = true;
        if (!AutofireInteracted) return false;
      }
      return EnemyInteracted;
    default: return false;
  }
}

void TutorialManager::ActivateEnemy() {
  EnemyToActivate->SetActive(true);
  GameManager& mission = *GameManager::Instance;
  mission.ShowArgMessage = true;
  mission.ShowMessage("Enemy Activated, Go and Kill the enemy shown in the map!");
}

// Flags are only set here, never cleared, so a press that ends before the next check is not lost.
void TutorialManager::LatchInteractions() {
  kit::Player& player = *Player;
  const kit::PlayerInput& input = player.input();
  if (input.crouchHold) CrouchInteracted = true;
  if (input.jumpHold) JumpInteracted = true;
  if (const kit::Weapon* weapon = player.weapon()) {
    if (weapon->shooting) ShootInteracted = true;
    if (weapon->reloading) ReloadInteracted = true;
  }
  if (player.zoomed) AimInteracted = true;
  const GameManager& mission = *GameManager::Instance;
  if (mission.AutoFire) AutofireInteracted = true;
  if (mission.NPCKilled >= 1) EnemyInteracted = true;
}

// For unit quaternions the dot product is the cosine of half the turn between them; acos(0.999999)
// is about 0.081 degrees, hence a full turn of about 0.16.
bool TutorialManager::CameraTurned() const {
  const glm::quat now = MainCamera->rotation();
  return glm::dot(now, CurrentTransform) <= kSameRotationDot;
}

// Compares squares to avoid a root: 0.00001 squared is 1e-10. It measures the net offset from the
// baseline, so a player back on the same spot has not moved.
bool TutorialManager::PlayerMoved() const {
  const glm::vec3 offset = Player->transform().position() - InitPos;
  return glm::dot(offset, offset) >= kMovedSquaredDistance;
}

void TutorialManager::SetEntryActive(std::vector<engine::Ref<engine::GameObject>>& list, int index, bool active) {
  if (index >= 0 && index < static_cast<int>(list.size()) && list[index]) {
    list[index]->SetActive(active);
    return;
  }
  // The scene supplies an entry per step; a short list is a scene fault, not a reason
  // to stop the tutorial.
  engine::Log::Warning("TutorialManager on '" + gameObject().name() + "': no list entry for step " +
                       std::to_string(index));
}

}  // namespace game
