/*
 * Turns a level name, a player's settings or a GL renderer string into the one set of numbers and
 * switches the renderer reads. Settings pass through their level's preset first and are then
 * narrowed by the player's own values, so for resolution the preset stays the upper limit. Nothing
 * here calls GL or keeps state.
 */
#include "render/RenderQuality.h"

#include <algorithm>

#include "engine/media/QualitySettings.h"

namespace render {

RenderQuality RenderQuality::For(QualityLevel level) {
  RenderQuality quality;
  quality.level = level;
  switch (level) {
    case QualityLevel::Low:
      // A software renderer's cost is in its pixels: a quarter of them, lit simply.
      quality.resolutionScale = 0.5f;
      break;
    case QualityLevel::Medium:
      quality.resolutionScale = 0.85f;
      quality.shadowTileSize = 1024;
      quality.pixelLights = true;
      quality.anisotropy = 4;
      break;
    case QualityLevel::High:
      quality.shadowTileSize = 1024;
      quality.cascades = 2;
      quality.normalMaps = true;
      quality.softParticles = true;
      quality.pixelLights = true;
      quality.anisotropy = 8;
      break;
  }
  return quality;
}

RenderQuality RenderQuality::From(const engine::QualitySettings& settings) {
  // A level name that Parse does not know counts as High.
  RenderQuality quality = For(Parse(settings.level).value_or(QualityLevel::High));
  // Multiplies the preset where the fields below replace it: Medium's 0.85 with a setting of 0.5
  // gives 0.425, and a setting above 1 is held at 1.
  quality.resolutionScale *= std::clamp(settings.resolutionScale, 0.5f, 1.0f);
  quality.drawDistance = std::clamp(settings.drawDistance, 0.1f, 1.0f);
  quality.localLights = std::max(settings.localLights, 0);
  quality.glows = settings.glows;
  return quality;
}

std::optional<QualityLevel> RenderQuality::Parse(std::string_view name) {
  if (name == "low") return QualityLevel::Low;
  if (name == "medium") return QualityLevel::Medium;
  if (name == "high") return QualityLevel::High;
  return std::nullopt;
}

const char* RenderQuality::Name(QualityLevel level) {
  switch (level) {
    case QualityLevel::Low: return "low";
    case QualityLevel::Medium: return "medium";
    case QualityLevel::High: return "high";
  }
  return "high";
}

QualityLevel RenderQuality::ForDevice(std::string_view glRenderer) { return IsSoftware(glRenderer) ? QualityLevel::Low : QualityLevel::High; }

bool RenderQuality::IsSoftware(std::string_view glRenderer) {
  // The match is case-sensitive and may lie anywhere in the string.
  for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader", "swrast", "Software"})
    if (glRenderer.find(software) != std::string_view::npos) return true;
  return false;
}

}  // namespace render
