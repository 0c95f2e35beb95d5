/*
 * Registers a scene's sky, fog and ambient settings by name, checks the numeric ones, and gives
 * access to the active instance. An enabled component is listed in the MediaRegistry, and Active
 * asks that registry which one applies.
 */
#include "engine/media/RenderSettings.h"

#include "engine/core/ComponentType.h"
#include "engine/core/Runtime.h"
#include "engine/media/MediaRegistry.h"

namespace engine {

SP_REGISTER_COMPONENT(RenderSettings) {
  type.Field("skyColor", &RenderSettings::skyColor);
  type.Field("horizonColor", &RenderSettings::horizonColor);
  type.Field("groundColor", &RenderSettings::groundColor);
  type.Field("fogColor", &RenderSettings::fogColor);
  // Registered with their setters rather than as plain fields, so a value set by name passes the
  // range checks below.
  type.Property("fogDensity", &RenderSettings::fogDensity, &RenderSettings::SetFogDensity);
  type.Property("ambientIntensity", &RenderSettings::ambientIntensity, &RenderSettings::SetAmbientIntensity);
  type.Property("starBrightness", &RenderSettings::starBrightness, &RenderSettings::SetStarBrightness);
  type.Property("cloudCover", &RenderSettings::cloudCover, &RenderSettings::SetCloudCover);
  type.Field("cloudColor", &RenderSettings::cloudColor);
  type.Field("moon", &RenderSettings::moon);
  type.SinglePerObject();
  type.NoFrameSteps();
}

void RenderSettings::SetFogDensity(float density) {
  // Written as a negation so that NaN, which fails every comparison, is refused too. The throw
  // comes before the assignment, so the old value survives a bad one.
  if (!(density >= 0)) throw FieldError{"a fog density of 0 or more per metre"};
  fogDensity_ = density;
}

void RenderSettings::SetAmbientIntensity(float intensity) {
  if (!(intensity >= 0)) throw FieldError{"an ambient intensity of 0 or more"};
  ambientIntensity_ = intensity;
}

void RenderSettings::SetStarBrightness(float brightness) {
  // Both ends of the range are allowed, and NaN is refused here as well.
  if (!(brightness >= 0 && brightness <= 1)) throw FieldError{"a star brightness from 0 to 1"};
  starBrightness_ = brightness;
}

void RenderSettings::SetCloudCover(float cover) {
  if (!(cover >= 0 && cover <= 1)) throw FieldError{"a cloud cover from 0 to 1"};
  cloudCover_ = cover;
}

void RenderSettings::OnEnable() { gameObject().runtime().GetSystem<MediaRegistry>().Add(*this); }
void RenderSettings::OnDisable() { gameObject().runtime().GetSystem<MediaRegistry>().Remove(*this); }

// Callers must be ready for null, which is the answer when there is no current runtime or it has
// no MediaRegistry.
const RenderSettings* RenderSettings::Active() {
  Runtime* runtime = Runtime::TryCurrent();
  if (runtime == nullptr) return nullptr;
  auto* registry = runtime->FindSystem<MediaRegistry>();
  return registry != nullptr ? registry->activeRenderSettings() : nullptr;
}

}  // namespace engine
