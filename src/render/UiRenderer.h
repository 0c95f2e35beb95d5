// Draws the engine's UI model on ImGui's draw list: every enabled root canvas, lowest
// sorting order first, each tree in hierarchy order (parents under children, earlier
// siblings under later ones), as its layout places it on the current screen. Images draw
// their fill share with their sprite, tinted by their colour and, for a widget's target
// graphic, by the widget's state: lighter under the mouse, darker and pushed in while
// pressed, outlined while it has the keyboard or gamepad focus, faded when disabled; texts draw with DejaVu Sans, word
// wrapped and aligned in their rectangle; RectMask2D clips. A Z rotation of an element
// and the clip an Animation on it plays (UiClipEffect) turn, scale, move and fade it
// with everything under it.
#pragma once

#include <imgui.h>

#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>
#include <string_view>
#include <unordered_map>

#include "engine/core/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class GameObject;
class Graphic;
class Image;
class Runtime;
}  // namespace engine

namespace render {

class ImGuiLayer;
class SpriteLibrary;

class UiRenderer {
 public:
  UiRenderer(ImGuiLayer& imgui, SpriteLibrary& sprites);

  /// Draws every canvas for a screen of this many pixels.
  void Draw(engine::Runtime& runtime, ImDrawList& list, glm::vec2 screen);
  /// Graphics drawn in the last Draw.
  int graphicsDrawn() const { return graphicsDrawn_; }

  // --- Shared with the overlays (adverts, touch controls, mini-map) -------------------------------
  /// Text in a rectangle given in ImGui's coordinates (pixels from the top-left, y down),
  /// word wrapped to its width and aligned.
  void DrawText(ImDrawList& list, std::string_view text, ImVec2 min, ImVec2 max, float pixelSize, ImU32 color,
                engine::TextAnchor alignment) const;
  static ImU32 ToImColor(const engine::Color& color, float alpha = 1);

 private:
  /// A 2D transform of screen points (engine coordinates, y up): m * p + t.
  struct Affine {
    glm::mat2 m{1};
    glm::vec2 t{0};
    glm::vec2 Apply(glm::vec2 p) const { return m * p + t; }
    Affine Then(const Affine& inner) const { return {m * inner.m, m * inner.t + t}; }
    bool identity() const { return m == glm::mat2(1) && t == glm::vec2(0); }
  };
  struct State {
    Affine affine;
    float alpha = 1;
  };
  /// How a widget's state changes its target graphic.
  struct StateLook {
    engine::Color tint = engine::Color::White();
    /// Share of the way to white.
    float lighten = 0;
  };

  void Visit(engine::GameObject& object, const engine::RectLayout& parentLayout, const State& parent, bool isRoot);
  void DrawImage(const engine::Image& image, const engine::RectLayout& layout, const State& state, const StateLook& look);
  void DrawUiText(const engine::Text& text, const engine::RectLayout& layout, const State& state, const StateLook& look);
  /// The focus ring around a widget's rectangle.
  void DrawFocusRing(const engine::RectLayout& layout, const State& state);
  /// Moves and fades the vertices written since firstVertex.
  void Finish(int firstVertex, const State& state);
  ImVec2 ToIm(glm::vec2 p) const { return {p.x, screen_.y - p.y}; }

  ImGuiLayer& imgui_;
  SpriteLibrary& sprites_;
  ImDrawList* list_ = nullptr;
  glm::vec2 screen_{0};
  std::unordered_map<const engine::Graphic*, StateLook> looks_;
  float textScale_ = 1;  // the player's text size, read at each Draw
  int graphicsDrawn_ = 0;
};

}  // namespace render
