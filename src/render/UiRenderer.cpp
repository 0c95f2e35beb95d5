/*
 * Draws each active canvas by walking its object tree. Draw keeps the list, screen size and text
 * scale in members and works out the widgets' looks for one canvas; Visit then lays out each
 * object, adds its turn, scale and fade to those of its parent, draws its graphics and goes on to
 * its children. Shapes are first written where the plain layout puts them, and Finish moves and
 * fades their vertices afterwards, so each drawing method notes the vertex count before it adds
 * anything. Layouts have y up and ImGui has y down; ToIm converts between them.
 */
#include "render/UiRenderer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <string>

#include "engine/ui/TextScale.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/media/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Selectable.h"
#include "render/ImGuiLayer.h"
#include "render/SpriteLibrary.h"
#include "render/UiClipEffect.h"

namespace render {

namespace {

engine::Color Multiply(const engine::Color& a, const engine::Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Under the mouse and under the focus a widget brightens by this share of the way to white.
constexpr float kHoverLighten = 0.2f;
constexpr float kFocusLighten = 0.12f;
// A pressed widget shrinks about its centre, as a key pressed in.
constexpr float kPressedScale = 0.95f;
const engine::Color kFocusRing{1.0f, 0.84f, 0.25f, 1.0f};

// Moves each colour channel the same share of its remaining way to 1, so 0.5 at share 0.2 becomes
// 0.6 and a full channel stays put. Alpha is kept.
engine::Color Lighten(engine::Color color, float share) {
  return {color.r + (1 - color.r) * share, color.g + (1 - color.g) * share, color.b + (1 - color.b) * share, color.a};
}

// Gives the first enabled widget in component order, or null; Visit takes the pressed and focused
// states from it.
engine::Selectable* WidgetOn(engine::GameObject& object) {
  for (size_t i = 0; i < object.componentCount(); ++i)
    if (auto* widget = dynamic_cast<engine::Selectable*>(&object.componentAt(i)); widget != nullptr && widget->enabled()) return widget;
  return nullptr;
}

}  // namespace

UiRenderer::UiRenderer(ImGuiLayer& imgui, SpriteLibrary& sprites) : imgui_(imgui), sprites_(sprites) {}

// Channels are clamped before they are scaled to 0 to 255, so a value above 1 cannot spill into
// its neighbour's bits.
ImU32 UiRenderer::ToImColor(const engine::Color& color, float alpha) {
  auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return IM_COL32(channel(color.r), channel(color.g), channel(color.b), channel(color.a * alpha));
}

void UiRenderer::Draw(engine::Runtime& runtime, ImDrawList& list, glm::vec2 screen) {
  list_ = &list;
  screen_ = screen;
  graphicsDrawn_ = 0;
  const auto* text = runtime.FindSystem<engine::TextScale>();
  textScale_ = text != nullptr ? text->scale : 1;
  auto* events = runtime.FindSystem<engine::EventSystem>();
  // The event system supplies the canvas order, so without it nothing is drawn and the count stays
  // 0.
  if (events == nullptr) return;
  for (engine::Canvas* canvas : events->canvasesInDrawOrder()) {
    if (!canvas->isActiveAndEnabled()) continue;
    engine::GameObject& root = canvas->gameObject();
    // A widget tints its target graphic (or the graphic on its own object) by its state.
    looks_.clear();
    for (engine::Selectable* widget : root.GetComponentsInChildren<engine::Selectable>()) {
      const engine::Graphic* target = widget->targetGraphic.get();
      if (target == nullptr) target = widget->gameObject().GetComponent<engine::Graphic>();
      if (target == nullptr) continue;
      engine::SelectionState current = widget->currentState();
      float lighten = current == engine::SelectionState::Highlighted ? kHoverLighten
                      : current == engine::SelectionState::Focused   ? kFocusLighten
                                                                     : 0;
      // When two widgets share a target graphic, the later one in the list decides its look.
      looks_[target] = StateLook{widget->stateColor(), lighten};
    }
    // The root gets the layout of the whole canvas, and isRoot keeps Visit from applying the
    // root's own rectangle, rotation or widget state on top of it.
    Visit(root, engine::RectTransform::RootLayout(screen, canvas->ScaleFor(screen)), State{}, true);
  }
  list_ = nullptr;
}

void UiRenderer::Visit(engine::GameObject& object, const engine::RectLayout& parentLayout, const State& parent, bool isRoot) {
  if (!object.activeInHierarchy()) return;
  engine::RectLayout layout = parentLayout;
  auto* element = object.GetComponent<engine::RectTransform>();
  // An object without a RectTransform hands its parent's layout on to its children unchanged.
  if (element != nullptr && !isRoot) layout = element->LayoutIn(parentLayout);

  State state = parent;
  float angle = 0;
  if (element != nullptr && !isRoot) {
    angle = object.transform().localEulerAngles().z;
    // Brings the angle into the half turn either side of 0: 350 becomes -10, the same rotation.
    if (angle > 180) angle -= 360;
  }
  engine::Selectable* widget = element != nullptr && !isRoot ? WidgetOn(object) : nullptr;
  engine::SelectionState widgetState = widget != nullptr ? widget->currentState() : engine::SelectionState::Normal;
  UiClipEffect effect;
  if (auto* animation = object.GetComponent<engine::Animation>(); animation != nullptr && animation->isActiveAndEnabled()) {
    if (const engine::AnimationClip* clip = animation->GetClip(animation->currentClip()))
      effect = UiClipEffect::Evaluate(clip->name, animation->time(), clip->length, clip->loop);
  }
  // With nothing to turn, move or fade, the parent's transform is kept as it is, so an identity
  // stays exact and Finish can return early.
  if (angle != 0 || !effect.identity()) {
    float radians = glm::radians(angle + effect.angle);
    float c = std::cos(radians) * effect.scale, s = std::sin(radians) * effect.scale;
    glm::vec2 pivot = layout.pivotScreen;
    glm::vec2 moved = pivot + effect.offset * layout.positionScale;
    // Columns of the matrix: rotate anticlockwise (y up) and scale about the pivot.
    Affine local{glm::mat2(c, s, -s, c), glm::vec2(0)};
    // Solves m * pivot + t = moved, so the pivot lands on its shifted place and everything else
    // turns and scales around it.
    local.t = moved - local.m * pivot;
    // Then applies its argument first: a point goes through this object's own transform and after
    // that through the parent's. The layouts handed down stay untransformed, so no turn is counted
    // twice.
    state.affine = parent.affine.Then(local);
    state.alpha *= effect.alpha;
  }
  if (widgetState == engine::SelectionState::Pressed) {
    glm::vec2 centre = layout.screen.center();
    // The offset leaves the centre where it is. With the centre at 100 it is 5, so 100 maps to 95
    // + 5 = 100 and a point at 200 moves to 195.
    Affine press{glm::mat2(kPressedScale), centre - kPressedScale * centre};
    state.affine = state.affine.Then(press);
  }
  // Skips the whole subtree, since alpha is multiplied down the tree. This has to come before the
  // clip rectangle is pushed, or the push would have no matching pop.
  if (state.alpha <= 0.001f) return;

  bool clips = false;
  if (auto* mask = object.GetComponent<engine::RectMask2D>(); mask != nullptr && mask->enabled()) {
    engine::Rect r = layout.screen;
    glm::vec2 a = state.affine.Apply(r.min), b = state.affine.Apply(r.max);
    // Flipping y swaps top and bottom, so the larger engine y gives ImGui's upper edge. The last
    // argument intersects the rectangle with the current clip, which keeps a nested mask inside
    // its outer one.
    list_->PushClipRect(ImVec2(std::min(a.x, b.x), screen_.y - std::max(a.y, b.y)), ImVec2(std::max(a.x, b.x), screen_.y - std::min(a.y, b.y)), true);
    clips = true;
  }

  for (size_t i = 0; i < object.componentCount(); ++i) {
    engine::Component& component = object.componentAt(i);
    auto* graphic = dynamic_cast<engine::Graphic*>(&component);
    if (graphic == nullptr || !graphic->enabled()) continue;
    // A graphic that is no widget's target keeps this default: a white tint and no lightening.
    StateLook look;
    if (auto found = looks_.find(graphic); found != looks_.end()) look = found->second;
    if (auto* image = dynamic_cast<engine::Image*>(graphic)) DrawImage(*image, layout, state, look);
    else if (auto* text = dynamic_cast<engine::Text*>(graphic)) DrawUiText(*text, layout, state, look);
  }

  engine::Transform& transform = object.transform();
  // Children come after the object's own graphics, and so on top of them, but before the pop, so
  // the mask clips them too.
  for (size_t i = 0; i < transform.childCount(); ++i) Visit(transform.GetChild(i).gameObject(), layout, state, false);
  if (clips) list_->PopClipRect();
  // Drawn after the pop and after the children, so the widget's own mask does not cut the ring and
  // its children do not cover it.
  if (widgetState == engine::SelectionState::Focused) DrawFocusRing(layout, state);
}

void UiRenderer::DrawFocusRing(const engine::RectLayout& layout, const State& state) {
  engine::Rect rect = layout.screen;
  // Four pixels at scale 1, and never under two, which is reached at scale 0.5.
  float thickness = std::max(2.0f, 4 * std::abs(layout.scale.y));
  float gap = thickness;
  int first = list_->VtxBuffer.Size;
  list_->AddRect(ToIm({rect.min.x - gap, rect.max.y + gap}), ToIm({rect.max.x + gap, rect.min.y - gap}), ToImColor(kFocusRing),
                 thickness * 1.5f, 0, thickness);
  Finish(first, state);
}

// Expects everything from firstVertex to the end of the buffer to belong to one graphic. Calling
// it twice on the same vertices would move and fade them twice.
void UiRenderer::Finish(int firstVertex, const State& state) {
  if (state.affine.identity() && state.alpha >= 1) return;
  for (int i = firstVertex; i < list_->VtxBuffer.Size; ++i) {
    ImDrawVert& vertex = list_->VtxBuffer[i];
    // The transform works with y up, so y is flipped before and after it: on a screen 720 high, a
    // vertex at y 100 goes in as 620.
    glm::vec2 p = state.affine.Apply({vertex.pos.x, screen_.y - vertex.pos.y});
    vertex.pos = ImVec2(p.x, screen_.y - p.y);
    if (state.alpha < 1) {
      // Only the alpha byte is scaled, the colour bits stay: 200 at state alpha 0.5 becomes 100.
      auto a = static_cast<float>((vertex.col >> IM_COL32_A_SHIFT) & 0xFF) * state.alpha;
      vertex.col = (vertex.col & ~IM_COL32_A_MASK) | (static_cast<ImU32>(std::lround(a)) << IM_COL32_A_SHIFT);
    }
  }
}

void UiRenderer::DrawImage(const engine::Image& image, const engine::RectLayout& layout, const State& state, const StateLook& look) {
  engine::Rect rect = layout.screen;
  // An empty rectangle has nothing to show, and its width and height are divisors further down.
  if (rect.width() <= 0 || rect.height() <= 0) return;
  engine::Color color = Lighten(Multiply(image.color, look.tint), look.lighten);
  if (color.a <= 0) return;
  const Sprite* sprite = sprites_.Find(image.sprite);
  if (sprite != nullptr && image.preserveAspect && sprite->size.x > 0 && sprite->size.y > 0) {
    float aspect = sprite->size.x / sprite->size.y;
    glm::vec2 size = rect.size();
    // Fits the sprite's shape inside the rectangle and centres it. At aspect 1, a 200 by 100
    // rectangle is too wide and gives 100 by 100; at aspect 2, a 100 by 200 one is too tall and
    // gives 100 by 50.
    glm::vec2 fitted = size.x / size.y > aspect ? glm::vec2(size.y * aspect, size.y) : glm::vec2(size.x, size.x / aspect);
    glm::vec2 centre = rect.center();
    rect = {centre - fitted * 0.5f, centre + fitted * 0.5f};
  }
  int first = list_->VtxBuffer.Size;
  ImU32 packed = ToImColor(color);
  ++graphicsDrawn_;
  // Rounded panels are drawn as a shape, without their texture. A Filled image goes on to the
  // polygon path instead, since only that one draws a partial area.
  if (sprite != nullptr && sprite->roundedPanel && image.imageType != engine::ImageType::Filled) {
    // At most half of either side, so the corners of a small panel cannot overlap.
    float rounding = std::min({10 * layout.scale.y, rect.width() / 2, rect.height() / 2});
    list_->AddRectFilled(ToIm({rect.min.x, rect.max.y}), ToIm({rect.max.x, rect.min.y}), packed, rounding);
    Finish(first, state);
    return;
  }
  // Fewer than three points make no triangle, so nothing is drawn, though the image is already
  // counted.
  std::vector<glm::vec2> area = image.FilledArea(rect);
  if (area.size() < 3) return;
  bool textured = sprite != nullptr && sprite->texture != nullptr;
  // Without a sprite texture the font's texture is bound and each vertex samples its white spot,
  // which leaves the plain colour.
  list_->PushTextureID(textured ? sprite->texture : imgui_.fontTexture());
  auto count = static_cast<int>(area.size());
  // A fan over count points has count - 2 triangles, so 4 points need 6 indices. Exactly the
  // reserved numbers must be written below.
  list_->PrimReserve((count - 2) * 3, count);
  // Read after PrimReserve, which may restart the index numbering for a large list, and before
  // PrimWriteVtx, which advances it.
  auto base = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
  ImVec2 white = imgui_.whiteUv();
  for (glm::vec2 p : area) {
    // Texture v runs down while the rectangle's y runs up, so the top edge gets v 0. After an
    // aspect fit the rectangle is the fitted one, so the whole sprite still shows.
    ImVec2 uv = textured ? ImVec2((p.x - rect.min.x) / rect.width(), 1 - (p.y - rect.min.y) / rect.height()) : white;
    list_->PrimWriteVtx(ToIm(p), uv, packed);
  }
  // A fan from the first point: the polygon is convex, or a fan about the centre.
  for (int i = 1; i + 1 < count; ++i) {
    // Four points give the triangles 0 1 2 and 0 2 3.
    list_->PrimWriteIdx(base);
    list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
  }
  list_->PopTextureID();
  Finish(first, state);
}

void UiRenderer::DrawUiText(const engine::Text& text, const engine::RectLayout& layout, const State& state, const StateLook& look) {
  if (text.text.empty()) return;
  float pixelSize = static_cast<float>(text.fontSize) * std::abs(layout.scale.y) * textScale_;
  if (pixelSize < 1) return;
  engine::Color color = Lighten(Multiply(text.color, look.tint), look.lighten);
  if (color.a <= 0) return;
  int first = list_->VtxBuffer.Size;
  engine::Rect rect = layout.screen;
  ++graphicsDrawn_;
  DrawText(*list_, text.text, ToIm({rect.min.x, rect.max.y}), ToIm({rect.max.x, rect.min.y}), pixelSize, ToImColor(color),
           text.alignment);
  Finish(first, state);
}

// Breaks the text into lines first, because placing it vertically needs their number, and then
// measures and draws them one at a time. The lines point into the caller's text and copy nothing.
void UiRenderer::DrawText(ImDrawList& list, std::string_view text, ImVec2 min, ImVec2 max, float pixelSize, ImU32 color,
                          engine::TextAnchor alignment) const {
  ImFont* font = imgui_.FontFor(pixelSize);
  float width = max.x - min.x;
  // The wrapping call takes the size as a factor of the font's own size, while measuring and
  // drawing take pixels.
  float scale = pixelSize / font->FontSize;
  struct Line {
    const char* begin;
    const char* end;
  };
  std::vector<Line> lines;
  const char* cursor = text.data();
  const char* end = text.data() + text.size();
  for (;;) {
    const char* paragraphEnd = std::find(cursor, end, '\n');
    const char* at = cursor;
    // The body runs at least once per paragraph, so an empty one still takes up a line: "a", two
    // newlines and "b" make three lines.
    do {
      const char* wrap = width > 0 ? font->CalcWordWrapPositionA(scale, at, paragraphEnd, width) : paragraphEnd;
      if (wrap == at && wrap < paragraphEnd) ++wrap;  // a word wider than the box still shows
      lines.push_back({at, wrap});
      // Blanks at a break are dropped so that the next line starts with a word; a paragraph that
      // ends in blanks gets no extra line for them.
      at = wrap;
      while (at < paragraphEnd && (*at == ' ' || *at == '\t')) ++at;
    } while (at < paragraphEnd);
    if (paragraphEnd == end) break;
    cursor = paragraphEnd + 1;
  }
  using engine::TextAnchor;
  int column = 0, row = 0;  // 0 left/upper, 1 centre/middle, 2 right/lower
  switch (alignment) {
    case TextAnchor::UpperLeft: break;
    case TextAnchor::UpperCenter: column = 1; break;
    case TextAnchor::UpperRight: column = 2; break;
    case TextAnchor::MiddleLeft: row = 1; break;
    case TextAnchor::MiddleCenter: column = row = 1; break;
    case TextAnchor::MiddleRight: column = 2; row = 1; break;
    case TextAnchor::LowerLeft: row = 2; break;
    case TextAnchor::LowerCenter: column = 1; row = 2; break;
    case TextAnchor::LowerRight: column = 2; row = 2; break;
  }
  float lineHeight = pixelSize;
  float total = lineHeight * static_cast<float>(lines.size());
  float height = max.y - min.y;
  // Row 0, 1 or 2 takes none, half or all of the spare height: 100 high with 40 of text starts at
  // 0, 30 or 60. Text taller than the box makes the spare height negative, so middle text sticks
  // out equally above and below.
  float y = min.y + (height - total) * 0.5f * static_cast<float>(row);
  for (const Line& line : lines) {
    float lineWidth = font->CalcTextSizeA(pixelSize, FLT_MAX, 0, line.begin, line.end).x;
    float x = min.x + (width - lineWidth) * 0.5f * static_cast<float>(column);
    // Whole pixels keep the glyphs sharp.
    list.AddText(font, pixelSize, ImVec2(std::round(x), std::round(y)), color, line.begin, line.end);
    y += lineHeight;
  }
}

}  // namespace render
