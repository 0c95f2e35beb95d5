// The mini-map's marker data and the projection the renderer draws it through.
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "minimap/MapProjection.h"
#include "minimap/Marker.h"

namespace minimap {
namespace {

// Each row is one point seen from the same viewer, with position in rim units: a point 25 m north
// is 25 / 50 = 0.5 up the map. Past the rim the position keeps its direction at length 1 and onMap
// turns false. The bearing is read clockwise from the top of the map as drawn, within 0 to 360:
// facing east, a point due north is at 0 - 90 = -90, given as 270.
TEST(MapProjectionTest, PlacesPointsAroundTheViewerAndPinsFarOnesToTheRim) {
  struct Case {
    const char* what;
    float heading;
    bool rotate;
    glm::vec2 ground;
    glm::vec2 expected;
    bool onMap;
    float bearing;
  };
  // The viewer stands at (10, 10); the rim is 50 m away.
  const Case cases[] = {
      {"ahead", 0, true, {10, 35}, {0, 0.5f}, true, 0},
      {"to the right", 0, true, {35, 10}, {0.5f, 0}, true, 90},
      {"behind", 0, true, {10, -15}, {0, -0.5f}, true, 180},
      {"facing it, it is ahead", 90, true, {35, 10}, {0, 0.5f}, true, 0},
      {"facing east, north is to the left", 90, true, {10, 35}, {-0.5f, 0}, true, 270},
      {"a north-up map does not turn", 90, false, {35, 10}, {0.5f, 0}, true, 90},
      {"beyond the rim", 0, true, {10, 110}, {0, 1}, false, 0},
      {"beyond the rim to the left", 0, true, {-190, 10}, {-1, 0}, false, 270},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapPoint point = MapProjection({10, 10}, c.heading, 50, c.rotate).Project(c.ground);
    EXPECT_NEAR(point.position.x, c.expected.x, 1e-5);
    EXPECT_NEAR(point.position.y, c.expected.y, 1e-5);
    EXPECT_EQ(point.onMap, c.onMap);
    // The comparison does not wrap, so a bearing of 359.9999 would fail against an expected 0.
    EXPECT_NEAR(point.bearingDegrees, c.bearing, 1e-3);
  }
}

TEST(MapProjectionTest, IconsTurnWithTheirObjectAgainstTheMap) {
  // A turning map takes the viewer's heading off the object's: 180 - 90 = 90, and 45 - 90 = -45,
  // wrapped to 315. The north-up map below leaves 180 as it is.
  EXPECT_NEAR(MapProjection({0, 0}, 90, 50).IconRotation(180), 90, 1e-4);
  EXPECT_NEAR(MapProjection({0, 0}, 90, 50).IconRotation(45), 315, 1e-4);
  EXPECT_NEAR(MapProjection({0, 0}, 90, 50, false).IconRotation(180), 180, 1e-4);
}

TEST(MarkerTest, ComesFromTheSceneFileAndIsVisibleOnlyWhileSetAndActive) {
  engine::testing::Harness harness;
  ASSERT_TRUE(harness.LoadSceneFromString(R"({"objects": [
    {"id": 1, "name": "Enemy", "transform": {"position": [3, 1, -4], "rotation": [0, 90, 0]},
     "components": [{"type": "Marker", "fields": {"icon": "Skull", "color": [1, 0, 0], "size": 20,
                                                   "rotateWithObject": true, "showOffScreenIndicator": false}}]}
  ]})")) << harness.sceneError();
  engine::GameObject& enemy = *harness.FindObjectById(1);
  Marker& marker = *enemy.GetComponent<Marker>();
  EXPECT_EQ(marker.icon, "Skull");
  EXPECT_EQ(marker.color, engine::Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(marker.size, 20);
  EXPECT_TRUE(marker.rotateWithObject);
  EXPECT_FALSE(marker.showOffScreenIndicator);
  // The ground plane is x and z, so the height of 1 is dropped.
  EXPECT_EQ(marker.groundPosition(), glm::vec2(3, -4));
  EXPECT_NEAR(marker.headingDegrees(), 90, 1e-3);
  EXPECT_TRUE(marker.visible());

  enemy.SetActive(false);
  EXPECT_FALSE(marker.visible());
  enemy.SetActive(true);
  // The object is active again by now, so only the marker's own flag can hide it.
  marker.active = false;
  EXPECT_FALSE(marker.visible());
  EXPECT_EQ(enemy.AddComponent<Marker>(), nullptr);  // one per object
}

}  // namespace
}  // namespace minimap
