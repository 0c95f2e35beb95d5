/*
 * Runs a Dear ImGui context and draws its output with OpenGL. The constructor bakes the fonts into
 * one texture and sets up the shader, buffers and vertex layout that later frames reuse. Each
 * frame goes BeginFrame, then drawing into drawList, then EndFrame, which has ImGui finish its
 * lists and passes them to RenderDrawData. Texture names travel through ImGui as ImTextureID
 * values and are cast back when drawn.
 */
#include "render/ImGuiLayer.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "engine/core/Log.h"

namespace render {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Baked sizes: text between them is drawn from the next larger one, scaled down.
constexpr float kFontSizes[] = {18, 36, 72};

// No #version line, since GlProgram adds it. The three locations must match the attribute indices
// set up in the constructor.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Untextured shapes sample a white texel, which leaves the vertex colour unchanged by the
// multiplication.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace

ImGuiLayer::ImGuiLayer() {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files to disk.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.BackendRendererName = "strikepoint";
  // Base vertices let a draw list pass 65536 vertices; ES 3.0 lacks them.
  baseVertex_ = IsDesktopGl() || GlVersion() >= 32;
  // The flag lets ImGui emit commands with a nonzero VtxOffset, which RenderDrawData can honour
  // only by drawing with a base vertex.
  if (baseVertex_) io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;

  std::error_code error;
  // The error_code overload reports a failed lookup as false instead of throwing.
  bool haveDejaVu = std::filesystem::exists(kFontPath, error);
  if (!haveDejaVu) engine::Log::Warning(std::string("UI font ") + kFontPath + " is missing (fonts-dejavu-core); using ImGui's own font");
  for (float size : kFontSizes) {
    ImFontConfig config;
    config.OversampleH = size < 30 ? 2 : 1;
    config.OversampleV = 1;
    config.PixelSnapH = false;
    ImFont* font = nullptr;
    if (haveDejaVu) font = io.Fonts->AddFontFromFileTTF(kFontPath, size, &config);
    // Also catches a font file that exists but can't be loaded, so every size gets an entry and
    // fonts_ stays in step with kFontSizes.
    if (font == nullptr) {
      config.SizePixels = size;
      font = io.Fonts->AddFontDefault(&config);
    }
    fonts_.push_back(font);
  }
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // Must hold the texture's name before drawing, because text commands carry this ID back to
  // RenderDrawData.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontTexture_)));
  io.Fonts->ClearTexData();  // the GPU holds the pixels now

  program_ = std::make_unique<GlProgram>("UI", kVertex, kFragment);
  projection_ = program_->Uniform("uProjection");
  program_->Use();
  // glUniform1i acts on the program in use, hence Use() first. Unit 0 is the one RenderDrawData
  // activates.
  glUniform1i(program_->Uniform("uTexture"), 0);

  glGenVertexArrays(1, &vertexArray_);
  glBindVertexArray(vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The vertex array records this element buffer binding, so it has to be bound while the array
  // is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  glEnableVertexAttribArray(2);
  // Normalized: colour bytes 0 to 255 reach the shader as 0.0 to 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  glBindVertexArray(0);
}

ImGuiLayer::~ImGuiLayer() {
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteTextures(1, &fontTexture_);
  program_.reset();
  // Frees the font atlas as well, so the pointers in fonts_ end here.
  ImGui::DestroyContext(context_);
}

void ImGuiLayer::BeginFrame(glm::ivec2 size, float deltaSeconds) {
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // A minimised window may report 0 by 0; at least one pixel keeps the projection's divisions
  // finite.
  io.DisplaySize = ImVec2(static_cast<float>(std::max(size.x, 1)), static_cast<float>(std::max(size.y, 1)));
  // ImGui expects time to move forward between frames, so a zero step becomes a tiny one.
  io.DeltaTime = std::max(deltaSeconds, 1e-4f);
  ImGui::NewFrame();
}

// Valid between BeginFrame and EndFrame; BeginFrame also makes this context current.
ImDrawList& ImGuiLayer::drawList() { return *ImGui::GetBackgroundDrawList(); }

void ImGuiLayer::EndFrame() {
  ImGui::Render();
  if (const ImDrawData* data = ImGui::GetDrawData()) RenderDrawData(*data);
}

// Accepts up to about 5% of upscaling before moving to the next size: 37 pixels needs 35.15 and
// gets the 36 font, while 40 needs 38 and gets 72. Beyond the largest font, that one is scaled up.
ImFont* ImGuiLayer::FontFor(float pixelSize) const {
  for (ImFont* font : fonts_)
    if (font->FontSize >= pixelSize * 0.95f) return font;
  return fonts_.back();
}

ImTextureID ImGuiLayer::fontTexture() const { return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontTexture_)); }

ImVec2 ImGuiLayer::whiteUv() const { return ImGui::GetIO().Fonts->TexUvWhitePixel; }

void ImGuiLayer::RenderDrawData(const ImDrawData& data) {
  float width = data.DisplaySize.x * data.FramebufferScale.x;
  float height = data.DisplaySize.y * data.FramebufferScale.y;
  if (width <= 0 || height <= 0) return;
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha gets its own factors so that coverage adds up: 0.5 drawn over 0.5 leaves 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
  // Pixels from the top-left corner, y down, as ImGui lays out.
  float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
  float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
  // Column by column. In an 800 by 600 display at the origin, x = 0 maps to -1 and 800 to 1, while
  // y = 0 maps to 1 and 600 to -1, which turns the y axis over.
  const float projection[16] = {2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r), (t + b) / (b - t), 0, 1};
  program_->Use();
  glUniformMatrix4fv(projection_, 1, GL_FALSE, projection);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList* list = data.CmdLists[n];
    // Each list replaces the buffers' contents, so its commands must be drawn before the next list
    // is uploaded.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)), list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)), list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& command : list->CmdBuffer) {
      if (command.UserCallback != nullptr) continue;
      ImVec2 clipMin{std::max(command.ClipRect.x - data.DisplayPos.x, 0.0f), std::max(command.ClipRect.y - data.DisplayPos.y, 0.0f)};
      ImVec2 clipMax{std::min(command.ClipRect.z - data.DisplayPos.x, width), std::min(command.ClipRect.w - data.DisplayPos.y, height)};
      // An empty rectangle shows nothing, and glScissor rejects negative sizes.
      if (clipMax.x <= clipMin.x || clipMax.y <= clipMin.y) continue;
      // OpenGL measures scissor from the bottom: with height 600, a clip from y = 50 to 150 starts
      // at 450 and is 100 tall.
      glScissor(static_cast<GLint>(clipMin.x), static_cast<GLint>(height - clipMax.y), static_cast<GLsizei>(clipMax.x - clipMin.x),
                static_cast<GLsizei>(clipMax.y - clipMin.y));
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(command.GetTexID())));
      // IdxOffset counts indices but OpenGL wants bytes: with 2-byte indices, 300 becomes 600.
      const void* offset = reinterpret_cast<const void*>(static_cast<std::intptr_t>(command.IdxOffset * sizeof(ImDrawIdx)));
      GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
#ifndef __EMSCRIPTEN__  // WebGL 2 has no base vertices: baseVertex_ is false there
      if (baseVertex_) {
        // VtxOffset is added to each index, so 16-bit indices can reach vertices past 65535.
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount), indexType, offset, static_cast<GLint>(command.VtxOffset));
        continue;
      }
#endif
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount), indexType, offset);
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace render
