// The scene's look, one per scene: the sky's gradient and clouds, the ambient light it
// gives, and the fog. The sun is the scene's strongest directional Light, not a setting
// here; a night map dims it and draws it as a moon, and turns up the stars. The renderer reads the first
// enabled RenderSettings of the loaded scene and falls back to the defaults below.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class RenderSettings final : public Component {
 public:
  // A clear day: the look of a scene without settings.
  static constexpr Color kDaySky{0.22f, 0.42f, 0.78f};
  static constexpr Color kDayHorizon{0.70f, 0.80f, 0.90f};
  static constexpr Color kDayGround{0.33f, 0.31f, 0.28f};

  /// The sky straight overhead.
  Color skyColor = kDaySky;
  /// The sky at the horizon, where it meets the fog.
  Color horizonColor = kDayHorizon;
  /// Below the horizon, and the ambient light from below.
  Color groundColor = kDayGround;
  Color fogColor = kDayHorizon;
  /// The clouds' colour where the sun lights them.
  Color cloudColor = Color::White();
  /// The sun's light is the moon's: a pale, cratered disc and a soft halo.
  bool moon = false;

  /// Exponential-squared fog per metre: a mesh at 1 / fogDensity metres keeps about a
  /// third of its colour. 0 leaves the fog to the camera: it thickens to nearly opaque at
  /// the far plane, so the far clip never shows.
  float fogDensity() const { return fogDensity_; }
  /// Scales the ambient light from the sky and the ground (1: the day's).
  float ambientIntensity() const { return ambientIntensity_; }
  /// Stars on the sky above the horizon, 0 (none) to 1.
  float starBrightness() const { return starBrightness_; }
  /// How much of the sky the clouds cover, 0 (a clear sky) to 1.
  float cloudCover() const { return cloudCover_; }
  // Each throws FieldError, as a scene file's fault, for a value out of its range.
  void SetFogDensity(float density);
  void SetAmbientIntensity(float intensity);
  void SetStarBrightness(float brightness);
  void SetCloudCover(float cover);

  void OnEnable() override;
  void OnDisable() override;

  /// The settings the renderer uses now: the first enabled ones, or null for the defaults.
  static const RenderSettings* Active();

 private:
  float fogDensity_ = 0;
  float ambientIntensity_ = 1;
  float starBrightness_ = 0;
  float cloudCover_ = 0;
};

}  // namespace engine
