// Where a point of the level lands on a round mini-map centred on the viewer: within the
// rim as a map point, beyond it pinned to the rim, where the off-screen indicator goes.
// Map coordinates run from -1 to 1 across the map, x to the right and y up; with
// rotateWithViewer the viewer's forward is up, otherwise world +Z is.
#pragma once

#include <glm/vec2.hpp>

namespace minimap {

struct MapPoint {
  /// In -1..1; on the rim (length 1) when the point lies beyond it.
  glm::vec2 position{0};
  /// False when the point lies beyond the rim and was pinned to it.
  bool onMap = true;
  /// Degrees clockwise from up on the map towards the point (where an indicator points).
  float bearingDegrees = 0;
};

class MapProjection {
 public:
  /// centre and viewerHeadingDegrees as Marker reports them; worldRadius in metres is
  /// what the rim stands for, and must be above zero.
  MapProjection(glm::vec2 centre, float viewerHeadingDegrees, float worldRadius, bool rotateWithViewer = true);

  /// The map point of a ground position (world X and Z).
  MapPoint Project(glm::vec2 groundPosition) const;
  /// An icon's turn on the map for an object heading this way, degrees clockwise.
  float IconRotation(float objectHeadingDegrees) const;

 private:
  glm::vec2 centre_;
  float worldRadius_;
  float mapTurnDegrees_;  // how far the map turns so that the viewer faces up
  float cos_;
  float sin_;
};

}  // namespace minimap
