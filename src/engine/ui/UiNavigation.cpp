/*
 * Turns each frame's key, d-pad and stick state into calls to Move, Next, Submit or Cancel. The
 * first three rebuild the candidate list on each call, so a widget covered or disabled since the
 * last press is not acted on. The focus outlives its display: hiding clears only shown_, and the
 * next press shows it again where it was. held_ and repeatAt_ carry a held direction from frame to
 * frame.
 */
#include "engine/ui/UiNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CancelButton.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/NavigationGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// A held direction steps once, then again after this delay, then at this interval.
constexpr double kRepeatDelay = 0.4;
// With both values a held direction steps at about 0, 0.4, 0.52 and 0.64 seconds, each on the
// first frame at or past its time.
constexpr double kRepeatInterval = 0.12;
// How far the stick must lean to count as a direction.
constexpr float kStickThreshold = 0.5f;
constexpr KeyCode kPadA = PadKey(PadButton::A);
constexpr KeyCode kPadB = PadKey(PadButton::B);
constexpr KeyCode kPadUp = PadKey(PadButton::DpadUp);
constexpr KeyCode kPadDown = PadKey(PadButton::DpadDown);
constexpr KeyCode kPadLeft = PadKey(PadButton::DpadLeft);
constexpr KeyCode kPadRight = PadKey(PadButton::DpadRight);

// The zero fallback does not arise for candidates, since Reachable demands a RectTransform.
glm::vec2 CenterOf(const Selectable& widget) {
  auto* rect = widget.gameObject().GetComponent<RectTransform>();
  return rect != nullptr ? rect->screenRect().center() : glm::vec2(0);
}

}  // namespace

UiNavigation::UiNavigation(Runtime& runtime) : runtime_(runtime), input_(runtime.GetSystem<InputSystem>()) {}

// With held_ zeroed, a key still down does not repeat until it is pressed again, while a leaning
// stick counts as a fresh press.
void UiNavigation::SceneUnloading(const Scene&) {
  focused_.reset();
  held_ = glm::vec2(0);
}

// Changes only how the focused widget looks; focused_ itself stays.
void UiNavigation::SetShown(bool shown) {
  shown_ = shown;
  if (Selectable* widget = focused_.get()) widget->SetFocused(shown);
}

// --- Candidates -----------------------------------------------------------------------------------

bool UiNavigation::Reachable(Selectable& widget) const {
  if (!widget.IsInteractable()) return false;
  auto* rect = widget.gameObject().GetComponent<RectTransform>();
  if (rect == nullptr) return false;
  Rect screen = rect->screenRect();
  if (screen.width() <= 0 || screen.height() <= 0) return false;
  auto& events = runtime_.GetSystem<EventSystem>();
  // In a scroll view the widget may be scrolled out of sight; the view must be uncovered.
  if (auto* scroll = widget.gameObject().GetComponentInParent<ScrollRect>()) {
    Graphic* hit = events.Raycast(scroll->viewRect().center());
    // Any graphic inside the view will do, so the widget itself need not be the one hit.
    return hit != nullptr && hit->transform().IsChildOf(scroll->transform());
  }
  // The press must land on this very widget; anything else on top at its centre rules it out.
  return events.PressTargetAt(screen.center()) == &widget;
}

std::vector<Selectable*> UiNavigation::Candidates() const {
  std::vector<Selectable*> reachable;
  for (NavigationGroup* group : runtime_.FindObjectsOfType<NavigationGroup>()) {
    if (!group->isActiveAndEnabled()) continue;
    // A group inside another (a settings screen in a menu) adds nothing the outer one lacks.
    Transform* parent = group->transform().parent();
    // The search starts at the parent so that the group does not find itself. Under a disabled
    // outer group, the inner one still lists its widgets.
    if (parent != nullptr) {
      NavigationGroup* outer = parent->gameObject().GetComponentInParent<NavigationGroup>();
      if (outer != nullptr && outer->isActiveAndEnabled()) continue;
    }
    for (Selectable* widget : group->gameObject().GetComponentsInChildren<Selectable>())
      if (Reachable(*widget)) reachable.push_back(widget);
  }
  return reachable;
}

Selectable* UiNavigation::FirstCandidate(const std::vector<Selectable*>& candidates) const {
  for (Selectable* widget : candidates)
    if (widget->focusFirst) return widget;
  return candidates.empty() ? nullptr : candidates.front();
}

// --- Moving the focus -----------------------------------------------------------------------------

void UiNavigation::Focus(Selectable* widget) {
  Selectable* previous = focused_.get();
  if (previous != nullptr && previous != widget) previous->SetFocused(false);
  focused_ = widget;
  shown_ = true;
  if (widget == nullptr) return;
  widget->SetFocused(true);
  if (auto* scroll = widget->gameObject().GetComponentInParent<ScrollRect>())
    scroll->BringIntoView(RectTransform::Of(widget->gameObject()));
  // Runs last, once the focus is settled, so a listener may move it again. Showing a hidden focus
  // on the same widget runs no onSelect.
  if (widget != previous) {
    runtime_.Guard(*widget, "onSelect", [widget] { widget->onSelect.Invoke(); });
  }
}

void UiNavigation::Move(glm::vec2 direction) {
  std::vector<Selectable*> candidates = Candidates();
  Selectable* current = focused_.get();
  // A focused widget that is no longer a candidate is treated like no focus at all, and the move
  // starts over from the first candidate.
  bool valid = current != nullptr && std::find(candidates.begin(), candidates.end(), current) != candidates.end();
  if (!valid) {
    // The first press shows where the focus is (or starts it) without moving it.
    if (Selectable* first = FirstCandidate(candidates)) Focus(first);
    return;
  }
  if (!shown_) {
    SetShown(true);
    return;
  }
  // The focused widget is asked first; true means it used the step itself, as a slider does along
  // its axis.
  if (current->OnNavigate(direction)) return;
  // The nearest widget that way, a sideways offset costing twice a distance straight on.
  glm::vec2 from = CenterOf(*current);
  Selectable* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  for (Selectable* widget : candidates) {
    if (widget == current) continue;
    glm::vec2 offset = CenterOf(*widget) - from;
    float along = glm::dot(offset, direction);
    // Drops widgets behind or level with the current one, which would otherwise win with a tiny or
    // negative cost.
    if (along <= 1) continue;
    float across = std::abs(offset.x * direction.y - offset.y * direction.x);
    // Going right, a widget offset by (100, 30) has along 100 and across 30, so it costs 160: it
    // beats one straight ahead at 170 but loses to one at 150.
    float cost = along + 2 * across;
    if (cost < bestCost) {
      bestCost = cost;
      best = widget;
    }
  }
  if (best != nullptr) Focus(best);
}

void UiNavigation::Next(bool backwards) {
  std::vector<Selectable*> candidates = Candidates();
  if (candidates.empty()) return;
  auto found = std::find(candidates.begin(), candidates.end(), focused_.get());
  // A lost focus starts at the first candidate and a hidden one is shown where it was; neither
  // case advances.
  if (found == candidates.end() || !shown_) {
    Focus(found == candidates.end() ? FirstCandidate(candidates) : *found);
    return;
  }
  auto index = static_cast<std::ptrdiff_t>(found - candidates.begin());
  auto count = static_cast<std::ptrdiff_t>(candidates.size());
  // Going back adds count - 1 instead of subtracting 1, so the index never turns negative: from 0
  // of 3 it gives (0 + 2) % 3 = 2, the last widget.
  index = (index + (backwards ? count - 1 : 1)) % count;
  Focus(candidates[static_cast<size_t>(index)]);
}

void UiNavigation::Submit() {
  std::vector<Selectable*> candidates = Candidates();
  Selectable* current = focused_.get();
  // Each of these three cases makes Move return before it looks for a neighbour, so the zero
  // direction passed below is never used.
  if (current == nullptr || !shown_ || std::find(candidates.begin(), candidates.end(), current) == candidates.end()) {
    // A press with nothing shown focused first shows the focus, so Enter never acts blind.
    Move({0, 0});
    return;
  }
  runtime_.Guard(*current, "OnSubmit", [current] { current->OnSubmit(); });
}

bool UiNavigation::Cancel() {
  auto& events = runtime_.GetSystem<EventSystem>();
  Button* chosen = nullptr;
  for (CancelButton* marker : runtime_.FindObjectsOfType<CancelButton>()) {
    if (!marker->isActiveAndEnabled() || marker->gameObject().GetComponentInParent<NavigationGroup>() == nullptr) continue;
    auto* button = marker->gameObject().GetComponent<Button>();
    if (button == nullptr || !button->IsInteractable()) continue;
    // The button must itself receive a press at its centre, so one under a dialog is passed over.
    // If several qualify, the last one found wins.
    if (events.PressTargetAt(CenterOf(*button)) == button) chosen = button;
  }
  if (chosen == nullptr) return false;
  runtime_.Guard(*chosen, "Press", [chosen] { chosen->Press(); });
  return true;
}

// --- The frame ------------------------------------------------------------------------------------

glm::vec2 UiNavigation::HeldDirection(bool& freshPress) const {
  struct Way {
    KeyCode key, pad;
    glm::vec2 direction;
  };
  static constexpr Way kWays[] = {{KeyCode::UpArrow, kPadUp, {0, 1}},
                                  {KeyCode::DownArrow, kPadDown, {0, -1}},
                                  {KeyCode::LeftArrow, kPadLeft, {-1, 0}},
                                  {KeyCode::RightArrow, kPadRight, {1, 0}}};
  freshPress = false;
  // New presses are looked for before held keys, so a second arrow takes effect at once while the
  // first is still down. Among held keys the table's order decides.
  for (const Way& way : kWays) {
    if (input_.GetKeyDown(way.key) || input_.GetKeyDown(way.pad)) {
      freshPress = true;
      return way.direction;
    }
  }
  for (const Way& way : kWays)
    if (input_.GetKey(way.key) || input_.GetKey(way.pad)) return way.direction;
  glm::vec2 stick(input_.controllerAxis(ControllerAxis::LeftX), input_.controllerAxis(ControllerAxis::LeftY));
  if (std::abs(stick.x) >= kStickThreshold || std::abs(stick.y) >= kStickThreshold) {
    // The larger lean wins and a tie goes to the vertical: (0.7, 0.6) gives (1, 0).
    glm::vec2 direction = std::abs(stick.x) > std::abs(stick.y) ? glm::vec2(stick.x > 0 ? 1 : -1, 0)
                                                                : glm::vec2(0, stick.y > 0 ? 1 : -1);
    // A stick has no key-down event, so a direction other than the one held stands in for it.
    // Letting it return to the centre clears held_, and the same lean then counts as new.
    freshPress = direction != held_;
    return direction;
  }
  return {0, 0};
}

void UiNavigation::BeginFrame() {
  // A mouse that moves or clicks, or a finger, takes over from the keys: the focus hides.
  if (shown_ && (!input_.pointerEvents().empty() || !input_.touches().empty())) SetShown(false);
  // Done before any key is handled, so a disabled widget cannot be submitted.
  if (Selectable* widget = focused_.get(); widget != nullptr && !widget->isActiveAndEnabled()) {
    widget->SetFocused(false);
    focused_.reset();
  }
  if (suspended) {
    held_ = glm::vec2(0);
    return;
  }

  // Unscaled, so repeats keep their pace when the game's time is slowed or stopped.
  double now = runtime_.time().unscaledTime;
  bool fresh = false;
  glm::vec2 direction = HeldDirection(fresh);
  if (direction == glm::vec2(0)) {
    held_ = direction;
  } else if (fresh) {
    held_ = direction;
    repeatAt_ = now + kRepeatDelay;
    Move(direction);
  } else if (direction == held_ && now >= repeatAt_) {
    repeatAt_ = now + kRepeatInterval;
    Move(direction);
  }

  if (input_.GetKeyDown(KeyCode::Tab))
    Next(input_.GetKey(KeyCode::LeftShift) || input_.GetKey(KeyCode::RightShift));
  // Comes after the direction and Tab, so Enter pressed in the same frame acts on the widget they
  // have just focused.
  if (input_.GetKeyDown(KeyCode::Return) || input_.GetKeyDown(KeyCode::KeypadEnter) ||
      input_.GetKeyDown(KeyCode::Space) || input_.GetKeyDown(kPadA))
    Submit();
  if (input_.GetKeyDown(KeyCode::Escape) || input_.GetKeyDown(kPadB)) Cancel();
}

}  // namespace engine
