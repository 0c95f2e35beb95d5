// Seeded random numbers. The generator's raw output is fixed by the C++ standard and
// the mapping to ranges is our own, so a seed gives the same game on every platform.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <random>

#include "engine/core/Color.h"

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(std::uint32_t seed = 5489u) : engine_(seed) {}
  void Seed(std::uint32_t seed) { engine_.seed(seed); }

  /// In [min, max], both ends included.
  float Range(float min, float max);
  /// In [min, max), the upper end excluded; min when the range is empty.
  int Range(int min, int max);
  /// In [0, 1], both ends included.
  float Value();
  glm::vec3 InsideUnitSphere();
  glm::vec3 OnUnitSphere();
  glm::vec2 InsideUnitCircle();
  /// A colour with hue, saturation and value drawn from the given ranges.
  Color ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                 float valueMax, float alphaMin = 1, float alphaMax = 1);

 private:
  std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }
  std::mt19937 engine_;
};

/// The current runtime's random source.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  static float Range(float min, float max);
  static int Range(int min, int max);
  static float value();
  static glm::vec3 insideUnitSphere();
  static glm::vec3 onUnitSphere();
  static glm::vec2 insideUnitCircle();
  static Color ColorHSV(float hueMin = 0, float hueMax = 1, float saturationMin = 0, float saturationMax = 1,
                        float valueMin = 0, float valueMax = 1, float alphaMin = 1, float alphaMax = 1);
};

}  // namespace engine
