/*
 * Moves, scales and fades the on-screen controls to match the saved touch layout. Awake records
 * each control's scene state, which stays the base for all later work; OnEnable then applies the
 * saved layout and listens for changes to it. Places are stored unmirrored, and Apply flips them
 * for a left-handed player as its last step on the position.
 */
#include "game/settings/TouchLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/settings/GameSettings.h"

namespace game {

using nlohmann::json;

SP_REGISTER_COMPONENT(TouchLayout) {
  type.Field("Controls", &TouchLayout::Controls);
  type.Field("MirrorOnly", &TouchLayout::MirrorOnly);
  type.NoFrameSteps();
}

void TouchLayout::Awake() {
  auto remember = [this](engine::GameObject& object, bool editable) {
    // Must be recorded before the first Apply, which overwrites anchoredPosition; otherwise a
    // moved place would pass for the default.
    Original original{&object, engine::RectTransform::Of(object).anchoredPosition, editable, {}};
    for (engine::Graphic* graphic : object.GetComponentsInChildren<engine::Graphic>(true))
      original.alphas.emplace_back(graphic, graphic->color.a);
    originals_.push_back(std::move(original));
  };
  for (auto& control : Controls) remember(*control, true);
  for (auto& control : MirrorOnly) remember(*control, false);
}

void TouchLayout::OnEnable() {
  // The callback holds a Ref instead of the bare pointer, so it can tell when the component is
  // gone.
  engine::Ref<TouchLayout> self = this;
  listener_ = GameSettings::Store().AddListener([self](const std::string& key) {
    if (TouchLayout* layout = self.get(); layout != nullptr && key == GameSettings::TouchLayout)
      layout->Apply(GameSettings::Store().Get(GameSettings::TouchLayout));
  });
  Apply(GameSettings::Store().Get(GameSettings::TouchLayout));
}

void TouchLayout::OnDisable() {
  // The runtime may already be gone when this is disabled, and then there is no store to leave.
  if (engine::Runtime* runtime = engine::Runtime::TryCurrent()) runtime->GetSystem<engine::SettingsStore>().RemoveListener(listener_);
}

const TouchLayout::Original* TouchLayout::Find(const std::string& control) const {
  for (const Original& original : originals_)
    if (original.object->name() == control) return &original;
  return nullptr;
}

glm::vec2 TouchLayout::DefaultPosition(const std::string& control) const {
  const Original* original = Find(control);
  // A name that is not among the recorded controls gets the canvas centre, (0, 0).
  return original != nullptr ? original->position : glm::vec2(0);
}

// Each missing piece falls back on its own: an entry holding just "scale": 1.5 keeps the default
// place and full opacity, and a layout without "controls" gives the defaults throughout.
TouchLayout::Placement TouchLayout::PlacementOf(const json& layout, const std::string& control) const {
  Placement placement;
  placement.position = DefaultPosition(control);
  auto controls = layout.find("controls");
  if (controls == layout.end() || !controls->is_object()) return placement;
  auto entry = controls->find(control);
  if (entry == controls->end() || !entry->is_object()) return placement;
  placement.position.x = entry->value("x", placement.position.x);
  placement.position.y = entry->value("y", placement.position.y);
  placement.scale = entry->value("scale", 1.0f);
  placement.opacity = entry->value("opacity", 1.0f);
  return placement;
}

void TouchLayout::Apply(const json& layout) {
  leftHanded_ = layout.value("leftHanded", false);
  for (const Original& original : originals_) {
    // Mirror-only objects ignore any entry under their name and keep their own place, scale 1 and
    // opacity 1.
    Placement placement = original.editable ? PlacementOf(layout, original.object->name()) : Placement{original.position};
    glm::vec2 position = placement.position;
    if (leftHanded_) position.x = -position.x;  // the canvas's centre is 0: a mirror across it
    engine::RectTransform::Of(*original.object).anchoredPosition = position;
    original.object->transform().SetLocalScale({placement.scale, placement.scale, 1});
    // Multiplies the recorded alpha, not the current one, so that applying a layout again does not
    // fade further: 0.8 at opacity 0.5 is 0.4 every time.
    for (const auto& [graphic, alpha] : original.alphas)
      if (engine::Graphic* live = graphic.get()) live->color.a = alpha * placement.opacity;
  }
}

}  // namespace game
