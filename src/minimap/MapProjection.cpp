#include "minimap/MapProjection.h"

#include <cassert>
#include <cmath>

#include "engine/core/Mathf.h"

namespace minimap {

using engine::Mathf;

namespace {

// Into [0, 360): a hair below zero must read 0, not 360.
float Wrap360(float degrees) {
  if (degrees < 0) degrees += 360;
  return degrees >= 360 ? degrees - 360 : degrees;
}

}  // namespace

MapProjection::MapProjection(glm::vec2 centre, float viewerHeadingDegrees, float worldRadius, bool rotateWithViewer)
    : centre_(centre),
      worldRadius_(worldRadius),
      mapTurnDegrees_(rotateWithViewer ? viewerHeadingDegrees : 0.0f),
      cos_(std::cos(mapTurnDegrees_ * Mathf::Deg2Rad)),
      sin_(std::sin(mapTurnDegrees_ * Mathf::Deg2Rad)) {
  assert(worldRadius > 0 && "a mini-map must show some ground");
}

MapPoint MapProjection::Project(glm::vec2 groundPosition) const {
  glm::vec2 offset = (groundPosition - centre_) / worldRadius_;  // x along world X, y along world Z
  // Turning the map by the viewer's heading: the viewer's forward (sin h, cos h) maps to
  // up and its right (cos h, -sin h) to the right.
  glm::vec2 onMap{offset.x * cos_ - offset.y * sin_, offset.x * sin_ + offset.y * cos_};
  MapPoint point;
  float distance = std::sqrt(onMap.x * onMap.x + onMap.y * onMap.y);
  if (distance > 0) {
    point.bearingDegrees = Wrap360(std::atan2(onMap.x, onMap.y) * Mathf::Rad2Deg);
  }
  if (distance > 1) {
    point.onMap = false;
    onMap /= distance;
  }
  point.position = onMap;
  return point;
}

float MapProjection::IconRotation(float objectHeadingDegrees) const {
  return Wrap360(std::fmod(objectHeadingDegrees - mapTurnDegrees_, 360.0f));
}

}  // namespace minimap
