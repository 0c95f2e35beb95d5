/*
 * Turns a quality level's name into the drawing limits that go with it.
 */
#include "engine/media/QualitySettings.h"

#include "engine/core/Runtime.h"

namespace engine {

// An unresolved "auto" would end up as high, so resolve it first. The resolution scale and device
// level are left alone.
void QualitySettings::SetLevel(std::string_view wanted) {
  level = wanted == "low" || wanted == "medium" ? std::string(wanted) : "high";
  if (level == "low") {
    drawDistance = 0.5f;
    localLights = 2;
    glows = false;
  } else if (level == "medium") {
    drawDistance = 0.75f;
    localLights = 4;
    glows = true;
  } else {
    drawDistance = 1;
    localLights = 8;
    glows = true;
  }
}

QualitySettings& QualitySettings::Current() { return Runtime::Current().GetSystem<QualitySettings>(); }

}  // namespace engine
