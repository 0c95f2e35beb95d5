// Dear ImGui as the UI's drawing surface: its draw lists and fonts only (no ImGui
// windows or input; the UI model is the engine's). Each frame the renderer opens the
// layer, fills its draw list, and the layer draws it with its own small OpenGL back end,
// kept to what OpenGL ES 3.0 accepts.
#pragma once

#include <imgui.h>

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "render/Gl.h"
#include "render/GlProgram.h"

namespace render {

class ImGuiLayer {
 public:
  /// Creates the ImGui context and bakes the fonts (DejaVu Sans at a few sizes; ImGui's
  /// own font when DejaVu is not installed).
  ImGuiLayer();
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  /// Starts a frame for a framebuffer of this size in pixels.
  void BeginFrame(glm::ivec2 size, float deltaSeconds);
  /// Where this frame's UI is drawn, bottom first.
  ImDrawList& drawList();
  /// Draws what the frame's draw list holds.
  void EndFrame();

  /// The baked font that draws best at this pixel size (the smallest at least as large).
  ImFont* FontFor(float pixelSize) const;
  /// The texture and coordinates of a white texel, for untextured shapes.
  ImTextureID fontTexture() const;
  ImVec2 whiteUv() const;

 private:
  void RenderDrawData(const ImDrawData& data);

  ImGuiContext* context_ = nullptr;
  std::vector<ImFont*> fonts_;  // by increasing size
  GLuint fontTexture_ = 0;
  std::unique_ptr<GlProgram> program_;
  GLint projection_ = -1;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  bool baseVertex_ = false;
};

}  // namespace render
