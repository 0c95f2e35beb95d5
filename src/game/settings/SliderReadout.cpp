/*
 * Writes a slider's position within its range as a whole percentage on every update, so the text
 * follows however the slider was moved: 0.456 reads "46%".
 */
#include "game/settings/SliderReadout.h"

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

SP_REGISTER_COMPONENT(SliderReadout) {
  type.Field("Source", &SliderReadout::Source);
  type.Field("Value", &SliderReadout::Value);
}

void SliderReadout::Awake() {
  // A Source set in the scene wins over the slider on this object.
  if (!Source) Source = GetComponent<engine::Slider>();
}

void SliderReadout::Update() {
  Value->text = std::to_string(static_cast<int>(std::lround(Source->normalizedValue() * 100))) + "%";
}

}  // namespace game
