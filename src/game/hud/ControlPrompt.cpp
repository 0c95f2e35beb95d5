/*
 * Tells a new template from its own output by comparing the text with what it last wrote, then
 * expands the template for the device used last.
 */
#include "game/hud/ControlPrompt.h"

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/settings/ControlNames.h"

namespace game {

SP_REGISTER_COMPONENT(ControlPrompt) { type.Field("HideOnTouch", &ControlPrompt::HideOnTouch); }

void ControlPrompt::Refresh(bool always) {
  auto* text = GetComponent<engine::Text>();
  if (text == nullptr) return;
  engine::InputDevice device = ControlNames::LastDevice();
  bool rewritten = text->text != shown_;  // by someone else: a new template
  if (rewritten) template_ = text->text;
  if (!rewritten && !always && device == device_) return;
  device_ = device;
  // The blank is remembered in shown_ too; otherwise the next frame would take the empty text for
  // a new template.
  shown_ = HideOnTouch && device == engine::InputDevice::Touch ? "" : ControlNames::Expand(template_, device);
  text->text = shown_;
}

}  // namespace game
