/*
 * Puts a frame together: the 3D scene first, then a 2D pass that collects shapes into one ImGui
 * draw list. The scene goes straight to the framebuffer, while the map, canvases, touch controls,
 * debug panel and adverts are added to the list between BeginFrame and EndFrame, so the order of
 * the calls in Draw is the order they stack in. The constructors settle the quality before any
 * member is built, since the scene takes it as it is made.
 */
#include "render/Renderer.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "adnet/HouseAds.h"
#include "engine/core/Runtime.h"
#include "render/AdOverlayView.h"
#include "render/MinimapView.h"
#include "render/TouchControls.h"

namespace render {

namespace {
QualityLevel LevelFor(std::optional<QualityLevel> asked) {
  if (asked) return *asked;
  // glGetString needs a current GL context and returns null when it cannot answer, and a
  // string_view must not be built from null.
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return RenderQuality::ForDevice(name != nullptr ? name : "");
}
}  // namespace

Renderer::Renderer(const std::string& assetsDir, std::optional<QualityLevel> quality)
    : Renderer(assetsDir, RenderQuality::For(LevelFor(quality))) {}

// ui_ is handed imgui_ and sprites_, so both must be declared before it in the class: members are
// built in the order of declaration, not of this list.
Renderer::Renderer(const std::string& assetsDir, const RenderQuality& quality) : scene_(assetsDir, quality), sprites_(assetsDir), ui_(imgui_, sprites_) {}

void Renderer::Draw(engine::Runtime& runtime, glm::ivec2 size, const FrameOverlays& overlays) {
  scene_.Draw(runtime, size, overlays.debug);
  glm::vec2 screen(size);
  imgui_.BeginFrame(size, static_cast<float>(overlays.frameSeconds));
  ImDrawList& list = imgui_.drawList();
  // Under the canvases: a pause or result panel covers the map.
  minimapMarks_ = MinimapView::Draw(list, runtime, sprites_, screen);
  ui_.Draw(runtime, list, screen);
  if (overlays.touchControls != nullptr) DrawTouchControls(list, *overlays.touchControls, screen);
  if (overlays.debug) DrawDebug(list, runtime, overlays, screen);
  if (overlays.ads != nullptr) {
    if (const auto& banner = overlays.ads->banner()) AdOverlayView::DrawBanner(list, ui_, *banner, screen);
    if (const auto& overlay = overlays.ads->overlay()) AdOverlayView::DrawOverlay(list, ui_, sprites_, *overlay, screen);
  }
  imgui_.EndFrame();
}

void Renderer::DrawTouchControls(ImDrawList& list, const TouchControls& controls, glm::vec2 screen) const {
  // Touch positions count y from the bottom, the draw list from the top: on a screen 720 high, y =
  // 100 becomes 620.
  auto toIm = [&](glm::vec2 p) { return ImVec2(p.x, screen.y - p.y); };
  TouchControls::Stick stick = controls.stick();
  if (stick.available) {
    list.AddCircleFilled(toIm(stick.base), stick.radius, IM_COL32(255, 255, 255, stick.held ? 50 : 30), 48);
    list.AddCircle(toIm(stick.base), stick.radius, IM_COL32(255, 255, 255, 110), 48, 2);
    list.AddCircleFilled(toIm(stick.knob), stick.radius * 0.45f, IM_COL32(255, 255, 255, stick.held ? 170 : 90), 32);
  }
  for (const TouchControls::Button& button : controls.buttons()) {
    if (!button.available) continue;
    ImVec2 centre = toIm(button.center);
    list.AddCircleFilled(centre, button.radius, button.held() ? IM_COL32(250, 190, 60, 150) : IM_COL32(20, 20, 20, 90), 40);
    list.AddCircle(centre, button.radius, IM_COL32(255, 255, 255, 140), 40, 2);
    float text = std::max(button.radius * 0.32f, 10.0f);
    ui_.DrawText(list, button.label, ImVec2(centre.x - button.radius, centre.y - button.radius),
                 ImVec2(centre.x + button.radius, centre.y + button.radius), text, IM_COL32(255, 255, 255, 220),
                 engine::TextAnchor::MiddleCenter);
  }
}

void Renderer::DrawDebug(ImDrawList& list, engine::Runtime& runtime, const FrameOverlays& overlays, glm::vec2 screen) const {
  const SceneStats& stats = scene_.stats();
  char line[512];
  double ms = overlays.frameSeconds * 1000;
  // snprintf cuts the text off at the buffer's end, so a long diagnostics string, printed last, is
  // the first to lose its tail.
  std::snprintf(line, sizeof line,
                "%.1f ms (%.0f fps), %s quality\nscene %s, %zu objects, frame %lld\n%d cameras, %d meshes drawn, %d culled, %d draw calls, %d triangles, "
                "%d shadow casters, %d lights, %d particles, %.1f MB of textures, %d UI graphics, %d map marks\n%s",
                ms, ms > 0 ? 1000 / ms : 0.0, RenderQuality::Name(quality().level), runtime.activeScene().name().c_str(), runtime.objectCount(),
                static_cast<long long>(runtime.time().frameCount), stats.cameras, stats.meshesDrawn, stats.meshesCulled, stats.drawCalls, stats.triangles,
                stats.shadowCasters, stats.localLights, stats.particles, static_cast<double>(stats.textureBytes) / 1e6, ui_.graphicsDrawn(), minimapMarks_,
                overlays.diagnostics.c_str());
  // The text is a 45th of the screen's height and never under 16 pixels: a height of 1080 gives
  // 24. The panel is 40 times that wide unless the window is narrower.
  float size = std::max(16.0f, screen.y / 45);
  list.AddRectFilled(ImVec2(4, 4), ImVec2(std::min(screen.x - 4, size * 40), size * 6.2f), IM_COL32(0, 0, 0, 150), 4);
  ui_.DrawText(list, line, ImVec2(10, 8), ImVec2(std::min(screen.x - 10, size * 40), size * 6), size, IM_COL32(140, 255, 140, 255),
               engine::TextAnchor::UpperLeft);
}

}  // namespace render
