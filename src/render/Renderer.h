// One rendered frame: the cameras' views of the scene, then on top the mini-map (in
// scenes with map markers), every canvas, the on-screen touch controls, the debug overlay
// and, above everything, the adverts. The front end says what to show; the renderer reads
// everything else from the runtime.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>

#include "render/ImGuiLayer.h"
#include "render/SceneRenderer.h"
#include "render/SpriteLibrary.h"
#include "render/UiRenderer.h"

namespace adnet {
class HouseAds;
}
namespace engine {
class Runtime;
}

namespace render {

class TouchControls;

struct FrameOverlays {
  /// F3: statistics, debug lines and collider outlines.
  bool debug = false;
  /// Drawn when set.
  const TouchControls* touchControls = nullptr;
  /// Its banner and overlay are drawn when set.
  const adnet::HouseAds* ads = nullptr;
  /// For the debug overlay.
  double frameSeconds = 0;
  std::string diagnostics;
};

class Renderer {
 public:
  /// Needs a current GL context; throws RenderError when a shader will not build. Without
  /// a quality level it picks one for the device (low on a software renderer).
  explicit Renderer(const std::string& assetsDir, std::optional<QualityLevel> quality = std::nullopt);
  Renderer(const std::string& assetsDir, const RenderQuality& quality);

  /// Draws the frame into the current framebuffer of size pixels.
  void Draw(engine::Runtime& runtime, glm::ivec2 size, const FrameOverlays& overlays);
  const SceneStats& sceneStats() const { return scene_.stats(); }
  const RenderQuality& quality() const { return scene_.quality(); }
  void SetQuality(QualityLevel level) { scene_.SetQuality(RenderQuality::For(level)); }
  void SetQuality(const RenderQuality& quality) { scene_.SetQuality(quality); }
  const UiRenderer& ui() const { return ui_; }
  /// Marks the mini-map drew in the last frame (0 when it was not shown).
  int minimapMarks() const { return minimapMarks_; }

 private:
  void DrawTouchControls(ImDrawList& list, const TouchControls& controls, glm::vec2 screen) const;
  void DrawDebug(ImDrawList& list, engine::Runtime& runtime, const FrameOverlays& overlays, glm::vec2 screen) const;

  SceneRenderer scene_;
  ImGuiLayer imgui_;
  SpriteLibrary sprites_;
  UiRenderer ui_;
  int minimapMarks_ = 0;
};

}  // namespace render
