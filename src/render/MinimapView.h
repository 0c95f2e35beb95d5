// The mini-map: a round radar in the HUD's top-right corner, centred on the player (the
// object tagged "Player", else the main camera) and turning with them, so what lies ahead
// is up; a scene's minimap::MapDisplay moves it into its element and centres it on its
// viewer. Every visible minimap::Marker within its range shows as its icon (or a dot of
// its colour); one beyond the rim shows as an arrow on the rim pointing its way. Scenes
// without markers (the menu) show no map. Positions are pixels from the bottom-left, y up.
#pragma once

#include <imgui.h>

#include <glm/vec2.hpp>

namespace engine {
class Runtime;
}

namespace render {

class SpriteLibrary;

class MinimapView {
 public:
  /// Metres of the level from the map's centre to its rim.
  static constexpr float kWorldRadius = 40;

  struct Layout {
    glm::vec2 centre{0};
    float radius = 0;
  };
  /// Where the map lies on a screen of this size, in a scene without a map display.
  static Layout Arrange(glm::vec2 screen);
  /// Where the map lies in this scene: in its map display's element, else as Arrange says.
  static Layout Locate(engine::Runtime& runtime, glm::vec2 screen);

  /// Draws the map when the scene has a viewer and a visible marker; the number of marks drawn.
  static int Draw(ImDrawList& list, engine::Runtime& runtime, SpriteLibrary& sprites, glm::vec2 screen);
};

}  // namespace render
