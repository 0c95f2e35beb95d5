// How much the renderer spends on a frame: low for phones and software renderers (no
// shadows, no normal maps, no soft particles, lamps lit per vertex, fewer pixels scaled
// up), medium (a 1024² sun shadow over the play area), high (a second, near shadow
// cascade in a 2048x1024 set, normal maps, soft particles, every pixel, anisotropic
// textures). The command line or the settings screen picks one, or the renderer picks for
// the device.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
struct QualitySettings;
}

namespace render {

enum class QualityLevel { Low, Medium, High };

struct RenderQuality {
  QualityLevel level = QualityLevel::High;
  /// The share of the window's width and height the 3D view is drawn at (then scaled up).
  float resolutionScale = 1;
  /// 0: no shadows. Each cascade's square tile is this many texels across.
  int shadowTileSize = 0;
  /// 1 over the play area, or 2 with a sharper one near the camera.
  int cascades = 1;
  bool normalMaps = false;
  bool softParticles = false;
  /// Lamps and muzzle flashes lit per pixel (else per vertex).
  bool pixelLights = false;
  /// The most anisotropic filtering asked of textures (1: none).
  float anisotropy = 1;
  /// The share of a camera's far plane drawn (the fog closes in to match).
  float drawDistance = 1;
  /// Lamps and muzzle flashes lighting a frame at most.
  int localLights = 8;
  /// Bright emission glows past the mesh's edge.
  bool glows = true;

  bool operator==(const RenderQuality&) const = default;

  static RenderQuality For(QualityLevel level);
  /// The player's settings: their level's quality, at their share of its resolution and with
  /// their distance, lamps and glows.
  static RenderQuality From(const engine::QualitySettings& settings);
  /// "low", "medium" or "high"; nullopt for anything else.
  static std::optional<QualityLevel> Parse(std::string_view name);
  static const char* Name(QualityLevel level);
  /// The level for a GL renderer string: low on a software renderer, else high.
  static QualityLevel ForDevice(std::string_view glRenderer);
  /// Whether a GL renderer string names one that draws on the processor.
  static bool IsSoftware(std::string_view glRenderer);
};

}  // namespace render
