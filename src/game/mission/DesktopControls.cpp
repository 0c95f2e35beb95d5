/*
 * Turns keys and clicks into pausing, hints, panel presses and mouse capture. BeginFrame handles
 * the keys before it decides who has the mouse, so a pause or resume made by a key already counts
 * in the same frame. retake_ carries a captured mouse across a panel: it is set when the mouse is
 * let go and spent once nothing wants the pointer. EndFrame notes whether navigation had widgets
 * to reach, which the next frame's keys consult.
 */
#include "game/mission/DesktopControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNavigation.h"
#include "game/mission/GameManager.h"
#include "game/mission/PointerPanel.h"

namespace game {

namespace {

using engine::KeyCode;
using engine::PadButton;
using engine::PadKey;

// A list that is too short, an empty entry and a panel under an inactive parent read alike as not
// shown. The index must not be negative.
bool PanelShown(const GameManager& mission, int index) {
  if (index >= static_cast<int>(mission.MenuPanels.size())) return false;
  const engine::GameObject* panel = mission.MenuPanels[static_cast<size_t>(index)].get();
  return panel != nullptr && panel->activeInHierarchy();
}

}  // namespace

DesktopControls::DesktopControls(engine::Runtime& runtime)
    : runtime_(runtime),
      input_(runtime.GetSystem<engine::InputSystem>()),
      // Made first, the UI's events step before this: a press they took is known here.
      events_(runtime.GetSystem<engine::EventSystem>()) {}

bool DesktopControls::mouseTaken() const { return input_.cursorLockState() == engine::CursorLockMode::Locked; }

void DesktopControls::TakeMouse(bool take) {
  input_.SetCursorLockState(take ? engine::CursorLockMode::Locked : engine::CursorLockMode::None);
  input_.SetCursorVisible(!take);
}

// Asks the UI what a press at the button's centre would reach. A panel lying under another is
// therefore passed over, although its own button is interactable.
PointerPanel* DesktopControls::UncoveredPanel() const {
  for (PointerPanel* panel : runtime_.FindObjectsOfType<PointerPanel>()) {
    engine::Button* button = panel->MainButton.get();
    if (button == nullptr || !button->IsInteractable()) continue;
    glm::vec2 centre = engine::RectTransform::Of(button->gameObject()).screenRect().center();
    if (events_.PressTargetAt(centre) == button) return panel;
  }
  return nullptr;
}

bool DesktopControls::Navigating() const {
  // The last frame's answer counts too. Otherwise a key press that closes the last navigable
  // screen could also pause the level or press a panel's button in the same frame.
  if (navigatingBefore_) return true;
  auto* navigation = runtime_.FindSystem<engine::UiNavigation>();
  return navigation != nullptr && !navigation->Candidates().empty();
}

bool DesktopControls::WantsPointer(GameManager* mission) const {
  // Stopped time covers the pause and result panels, which GameManager opens with the time scale
  // at 0, so they need no PointerPanel of their own.
  if (mission == nullptr || !mission->setUp() || advertShowing || runtime_.time().timeScale <= 0) return true;
  for (PointerPanel* panel : runtime_.FindObjectsOfType<PointerPanel>())
    if (panel->isActiveAndEnabled()) return true;
  return false;
}

bool DesktopControls::Playing(const GameManager& mission) {
  // Hints neither stops time nor changes the menu panels, so a level with its hints open still
  // counts as in play.
  return mission.setUp() && engine::Time::timeScale() > 0 && PanelShown(mission, GameManager::kPlayPanel);
}

void DesktopControls::MouseLost() {
  // A mouse that was not taken cannot be lost, so a loss reported after an ordinary release does
  // not pause the level.
  if (!mouseTaken()) return;
  TakeMouse(false);
  GameManager* mission = GameManager::Instance.get();
  if (mission == nullptr || !Playing(*mission)) return;
  // Remembered here because BeginFrame will find the mouse already free and would not set it.
  // After Resume the mouse is then taken again without a click.
  retake_ = true;
  mission->Pause();
}

void DesktopControls::Keys(GameManager* mission) {
  if (mission == nullptr || !mission->setUp() || advertShowing) return;
  // The hints key opens and closes them as the "?" button and the panel's X do; the hints'
  // own Close button would otherwise hold the keys for navigating.
  if (input_.GetButtonDown("Hints")) {
    engine::GameObject* hints = mission->HintsPanel.get();
    if (hints != nullptr && hints->activeInHierarchy()) runtime_.Guard(*mission, "Close", [mission] { mission->Close(); });
    else if (Playing(*mission)) runtime_.Guard(*mission, "Hints", [mission] { mission->Hints(); });
    // Ends the key handling even when neither case applied, so a press of the hints key never also
    // acts as another key in that frame.
    return;
  }
  if (Navigating()) return;
  if (input_.GetKeyDown(KeyCode::Escape) || input_.GetKeyDown(PadKey(PadButton::Start))) {
    if (Playing(*mission)) mission->Pause();
    else if (PanelShown(*mission, GameManager::kPausePanel)) mission->Resume();
    return;
  }
  bool submit = input_.GetKeyDown(KeyCode::Return) || input_.GetKeyDown(KeyCode::KeypadEnter) ||
                input_.GetKeyDown(KeyCode::Space) || input_.GetKeyDown(PadKey(PadButton::A));
  // The panels are searched only when a submit key went down, since the search looks through the
  // scene's objects.
  if (PointerPanel* panel = submit ? UncoveredPanel() : nullptr) {
    engine::Button* button = panel->MainButton.get();
    runtime_.Guard(*button, "Press", [button] { button->Press(); });
  }
}

void DesktopControls::BeginFrame() {
  GameManager* mission = GameManager::Instance.get();
  Keys(mission);

  bool inLevel = runtime_.activeScene().buildIndex() > 0;
  if (WantsPointer(mission)) {
    if (mouseTaken()) {
      TakeMouse(false);
      // Set only in the frame that lets the mouse go. Later frames of the same panel find it free
      // and leave retake_ as it is; the scene with build index 0 clears it.
      retake_ = inLevel;
    }
    if (!inLevel) retake_ = false;
    return;
  }
  if (mouseTaken()) return;
  if (retake_) {
    retake_ = false;
    TakeMouse(true);
    return;
  }
  // A click on the view itself: no widget took it.
  std::int64_t frame = runtime_.time().frameCount;
  for (const engine::PointerEvent& event : input_.pointerEvents()) {
    if (event.kind != engine::PointerKind::Mouse || event.phase != engine::PointerPhase::Down) continue;
    // A widget has already been pressed in this frame, so the click belongs to it and the mouse
    // stays free.
    if (events_.lastPressedFrame() == frame) return;
    TakeMouse(true);
    // Marks the press as used, so the click that takes the mouse does not also fire.
    events_.TakePress(frame);
    return;
  }
}

void DesktopControls::EndFrame() {
  // Only a level's keys need it (a menu navigates by itself).
  auto* navigation = runtime_.FindSystem<engine::UiNavigation>();
  navigatingBefore_ = GameManager::Instance && navigation != nullptr && !navigation->Candidates().empty();
}

}  // namespace game
