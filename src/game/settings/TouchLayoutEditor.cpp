/*
 * Edits the saved touch layout through presses, drags and buttons. Open clears the canvas around
 * the controls and Close undoes that. A press sets selected_, the object name that the drag
 * handlers, Resize and Fade use as the key of the layout entry they change. Each saving edit takes
 * a copy of the stored layout, alters it and sets it back; TouchLayout listens to the store and
 * moves the real controls. A drag applies its working copy directly and saves once, at its end.
 */
#include "game/settings/TouchLayoutEditor.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/settings/GameSettings.h"
#include "game/settings/TouchLayout.h"

namespace game {

using nlohmann::json;

namespace {

constexpr float kStep = 0.1f;
// The reference canvas's half size: a control may go anywhere on it.
constexpr glm::vec2 kHalfCanvas{960, 540};

std::string Percent(float share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + "%"; }

// An object counts as containing itself, so the branch test also holds when the child is the
// controls object or the editor.
bool Contains(const engine::GameObject& ancestor, const engine::GameObject& object) {
  return &ancestor == &object || object.transform().IsChildOf(ancestor.transform());
}

}  // namespace

SP_REGISTER_COMPONENT(TouchLayoutEditor) {
  type.Field("Layout", &TouchLayoutEditor::Layout);
  type.Field("Selection", &TouchLayoutEditor::Selection);
  type.Field("SelectedName", &TouchLayoutEditor::SelectedName);
  type.Field("ScaleText", &TouchLayoutEditor::ScaleText);
  type.Field("OpacityText", &TouchLayoutEditor::OpacityText);
  type.Field("LeftHandedToggle", &TouchLayoutEditor::LeftHandedToggle);
  type.Method("Open", &TouchLayoutEditor::Open);
  type.Method("Close", &TouchLayoutEditor::Close);
  type.Method("Resize", &TouchLayoutEditor::Resize);
  type.Method("Fade", &TouchLayoutEditor::Fade);
  type.Method("SetLeftHanded", &TouchLayoutEditor::SetLeftHanded);
  type.Method("ResetLayout", &TouchLayoutEditor::ResetLayout);
  type.SinglePerObject();
}

TouchLayout& TouchLayoutEditor::Edited() {
  // Looked up on first need and then kept in Layout, so later calls skip the search.
  if (!Layout) Layout = engine::Runtime::Current().FindObjectOfType<TouchLayout>(true);
  if (!Layout) throw engine::MissingReference("TouchLayoutEditor: the scene has no TouchLayout to edit");
  return *Layout;
}

// --- Opening and closing -----------------------------------------------------------------------------

void TouchLayoutEditor::Open() {
  engine::GameObject& controls = Edited().gameObject();
  engine::GameObject& editor = gameObject();
  // Climbs to the topmost parent, from which the walk below decides branch by branch what stays
  // visible.
  engine::Transform* top = &controls.transform();
  while (top->parent() != nullptr) top = top->parent();
  // Down from the canvas: the branches that hold the controls or the editor stay (and are
  // shown), every other branch is hidden.
  hidden_.clear();
  shown_.clear();
  // A lambda cannot call itself by name, so it receives itself as its first argument.
  auto keep = [&](auto& self, engine::GameObject& node) -> void {
    // Just the nodes that were inactive are noted, so Close turns off what Open turned on and
    // leaves the others active.
    if (!node.activeSelf()) {
      node.SetActive(true);
      shown_.emplace_back(&node);
    }
    // The walk ends here: whatever lies under the controls or the editor keeps its own active
    // state.
    if (&node == &controls || &node == &editor) return;
    for (size_t i = 0; i < node.transform().childCount(); ++i) {
      engine::GameObject& child = node.transform().GetChild(i).gameObject();
      if (Contains(child, controls) || Contains(child, editor)) {
        self(self, child);
      } else if (child.activeSelf()) {
        // A branch that was already hidden is not noted, so Close does not bring it up by mistake.
        child.SetActive(false);
        hidden_.emplace_back(&child);
      }
    }
  };
  keep(keep, top->gameObject());
  selected_.clear();
  // Read after the controls are shown, because leftHanded() tells what the last Apply found and
  // TouchLayout applies the saved layout on enabling. Set without notifying, since nothing has
  // changed that needs saving.
  if (engine::Toggle* toggle = LeftHandedToggle.get()) toggle->SetIsOnWithoutNotify(Edited().leftHanded());
}

void TouchLayoutEditor::Close() {
  // The lists hold Refs, so an object destroyed while the editor was open is passed over.
  for (auto& object : shown_)
    if (engine::GameObject* live = object.get()) live->SetActive(false);
  for (auto& object : hidden_)
    if (engine::GameObject* live = object.get()) live->SetActive(true);
  shown_.clear();
  hidden_.clear();
  // Needed besides the loop above: an editor that was already active when Open ran is not in
  // shown_.
  gameObject().SetActive(false);
}

// --- Choosing and moving -----------------------------------------------------------------------------

engine::GameObject* TouchLayoutEditor::ControlAt(glm::vec2 point) {
  engine::GameObject* found = nullptr;
  for (auto& control : Edited().Controls) {
    engine::GameObject* object = control.get();
    if (object != nullptr && object->activeInHierarchy() && engine::RectTransform::Of(*object).screenRect().Contains(point))
      found = object;  // later ones lie on top
  }
  return found;
}

engine::GameObject* TouchLayoutEditor::ControlNamed(const std::string& name) {
  for (auto& control : Edited().Controls)
    if (control && control->name() == name) return control.get();
  return nullptr;
}

void TouchLayoutEditor::OnPointerDown(const engine::PointerEventData& event) {
  engine::GameObject* control = ControlAt(event.position);
  // A press on empty space clears the choice, and with it the drag handlers, Resize and Fade do
  // nothing.
  selected_ = control != nullptr ? control->name() : "";
  ShowSelection();
}

void TouchLayoutEditor::OnBeginDrag(const engine::PointerEventData& event) {
  if (selected_.empty()) return;
  // Taken from the saved layout, not from the control on screen, because the saved place is
  // unmirrored as the drag's sums expect.
  dragStart_ = Edited().PlacementOf(GameSettings::Store().Get(GameSettings::TouchLayout), selected_).position;
  // The press point rather than the current one, so the distance covered before the drag was
  // recognised counts too.
  pointerStart_ = event.pressPosition;
}

void TouchLayoutEditor::OnDrag(const engine::PointerEventData& event) {
  if (selected_.empty()) return;
  TouchLayout& layout = Edited();
  engine::GameObject* control = ControlNamed(selected_);
  if (control == nullptr) return;
  glm::vec2 scale = engine::RectTransform::Of(*control).layout().positionScale;
  // Turns screen distance into canvas units: 150 pixels at a position scale of 1.5 are 100 units.
  // The lower bound keeps a zero scale from dividing by zero.
  glm::vec2 moved = (event.position - pointerStart_) / glm::max(scale, glm::vec2(1e-6f));
  if (layout.leftHanded()) moved.x = -moved.x;  // saved unmirrored
  // Measured from the start of the drag each time, so rounding does not add up. Left-handed, a
  // control saved at x -700 shows at 700; dragged 100 units right, moved.x is -100, the place
  // becomes -800, and Apply shows it at 800.
  glm::vec2 place = glm::clamp(dragStart_ + moved, -kHalfCanvas, kHalfCanvas);
  json working = GameSettings::Store().Get(GameSettings::TouchLayout);
  // Indexing creates the control's entry if it has none yet and leaves its scale and opacity
  // alone.
  working["controls"][selected_]["x"] = std::round(place.x);
  working["controls"][selected_]["y"] = std::round(place.y);
  layout.Apply(working);  // shown as it moves; saved when the finger lifts
}

void TouchLayoutEditor::OnEndDrag(const engine::PointerEventData& event) {
  if (selected_.empty()) return;
  // Brings the control to the final pointer position first, because the place saved below is read
  // back from the control itself.
  OnDrag(event);
  TouchLayout& layout = Edited();
  engine::GameObject* control = ControlNamed(selected_);
  if (control == nullptr) return;
  json working = GameSettings::Store().Get(GameSettings::TouchLayout);
  glm::vec2 place = engine::RectTransform::Of(*control).anchoredPosition;
  // Undoes the mirroring that Apply put on the control; without it a left-handed player's control
  // would jump to the other side once saved.
  if (layout.leftHanded()) place.x = -place.x;
  working["controls"][selected_]["x"] = std::round(place.x);
  working["controls"][selected_]["y"] = std::round(place.y);
  GameSettings::Store().Set(GameSettings::TouchLayout, working);
}

// --- Size, opacity, hand -----------------------------------------------------------------------------

void TouchLayoutEditor::Change(const std::string& member, float value) {
  if (selected_.empty()) return;
  json working = GameSettings::Store().Get(GameSettings::TouchLayout);
  // Rounded to hundredths, so that repeated steps of a tenth do not gather float error.
  working["controls"][selected_][member] = std::round(value * 100) / 100;
  GameSettings::Store().Set(GameSettings::TouchLayout, working);
}

void TouchLayoutEditor::Resize(int by) {
  if (selected_.empty()) return;
  float scale = Edited().PlacementOf(GameSettings::Store().Get(GameSettings::TouchLayout), selected_).scale;
  // Stays between half and double size: from 1.0 a step of -1 gives 0.9, and at 2.0 a step of 1
  // saves 2.0 again.
  Change("scale", std::clamp(scale + kStep * static_cast<float>(by), 0.5f, 2.0f));
}

void TouchLayoutEditor::Fade(int by) {
  if (selected_.empty()) return;
  float opacity = Edited().PlacementOf(GameSettings::Store().Get(GameSettings::TouchLayout), selected_).opacity;
  // The floor of 0.1 keeps the player from fading a control away altogether.
  Change("opacity", std::clamp(opacity + kStep * static_cast<float>(by), 0.1f, 1.0f));
}

void TouchLayoutEditor::SetLeftHanded(bool on) {
  json working = GameSettings::Store().Get(GameSettings::TouchLayout);
  // Just the flag changes; the saved places stay unmirrored, so switching back returns each
  // control to where it was.
  working["leftHanded"] = on;
  GameSettings::Store().Set(GameSettings::TouchLayout, working);
}

void TouchLayoutEditor::ResetLayout() {
  GameSettings::Store().Reset(GameSettings::TouchLayout);
  // Without notifying, as the toggle's handler, SetLeftHanded, would save a layout again right
  // after the reset.
  if (engine::Toggle* toggle = LeftHandedToggle.get()) toggle->SetIsOnWithoutNotify(false);
}

// --- Showing the choice --------------------------------------------------------------------------------

void TouchLayoutEditor::Update() { ShowSelection(); }

// Run on each update as well as on a press, so the frame and the figures follow drags, resizing
// and resets. A chosen name that no control carries is shown as no choice.
void TouchLayoutEditor::ShowSelection() {
  engine::GameObject* control = selected_.empty() ? nullptr : ControlNamed(selected_);
  if (engine::GameObject* frame = Selection.get()) {
    frame->SetActive(control != nullptr);
    if (control != nullptr) {
      // The frame, a child of this full-screen overlay, over the control's rectangle.
      engine::RectLayout overlay = engine::RectTransform::Of(gameObject()).layout();
      engine::Rect target = engine::RectTransform::Of(*control).screenRect();
      engine::RectTransform& rect = engine::RectTransform::Of(*frame);
      // Both anchors at the centre make the position an offset from the overlay's centre and
      // sizeDelta the full size.
      rect.anchorMin = rect.anchorMax = glm::vec2(0.5f);
      // Screen pixels become overlay units: a control 300 pixels right of the centre at scale 1.5
      // gets x 200.
      rect.anchoredPosition = (target.center() - overlay.screen.center()) / overlay.scale;
      // Adds 16 units to each dimension so the frame stands clear of the control: 240 pixels at
      // scale 1.5 give 160 + 16 = 176.
      rect.sizeDelta = target.size() / overlay.scale + glm::vec2(16);
    }
  }
  json layout = GameSettings::Store().Get(GameSettings::TouchLayout);
  TouchLayout::Placement placement = control != nullptr ? Edited().PlacementOf(layout, selected_) : TouchLayout::Placement{};
  if (engine::Text* name = SelectedName.get()) {
    // Capitals go into a copy, since selected_ must keep the object's exact name for lookups and
    // layout entries.
    std::string caption = control != nullptr ? selected_ : "TAP A CONTROL";
    std::transform(caption.begin(), caption.end(), caption.begin(), [](unsigned char c) { return std::toupper(c); });
    name->text = caption;
  }
  if (engine::Text* text = ScaleText.get()) text->text = control != nullptr ? Percent(placement.scale) : "";
  if (engine::Text* text = OpacityText.get()) text->text = control != nullptr ? Percent(placement.opacity) : "";
}

}  // namespace game
