// How much the renderer draws, one per runtime: the player's quality level (low, medium,
// high) turned into the renderer's own terms. High draws everything a scene holds; lower
// levels give up distance, lamps and glows, which cost most on a phone or a software
// renderer.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/System.h"

namespace engine {

class Runtime;

struct QualitySettings final : System {
  explicit QualitySettings(Runtime& runtime) { (void)runtime; }

  /// The level in effect: "low", "medium" or "high" (an "auto" choice already resolved).
  std::string level = "high";
  /// Share of a camera's far clip distance drawn; the fog closes in to match.
  float drawDistance = 1;
  /// Point and spot lights lighting a frame at most (the shader takes 8).
  int localLights = 8;
  /// Glowing meshes get their halo.
  bool glows = true;
  /// Share of the window's pixels rendered, 0.5 to 1 (the player's resolution scale).
  float resolutionScale = 1;
  /// The level the window picked for its GL driver (low where it draws in software);
  /// an "auto" quality takes it.
  std::string deviceLevel = "high";

  /// Sets the level and the three values bound to it for "low", "medium" or "high"
  /// (anything else: high).
  void SetLevel(std::string_view level);
  /// The current runtime's.
  static QualitySettings& Current();
};

}  // namespace engine
