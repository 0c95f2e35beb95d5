#include "render/AdOverlayView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "render/UiRenderer.h"

namespace render {

namespace {

float UnitScale(glm::vec2 screen) { return std::max(std::min(screen.x, screen.y) / 720.0f, 0.25f); }

ImVec2 ToIm(glm::vec2 screen, glm::vec2 p) { return {p.x, screen.y - p.y}; }

}  // namespace

AdOverlayView::Layout AdOverlayView::ArrangeOverlay(glm::vec2 screen) {
  float s = UnitScale(screen);
  glm::vec2 size = glm::min(glm::vec2(760, 460) * s, screen * 0.92f);
  glm::vec2 centre = screen * 0.5f;
  Layout layout;
  layout.card = {centre - size * 0.5f, centre + size * 0.5f};
  glm::vec2 closeSize = glm::vec2(150, 56) * s;
  glm::vec2 margin = glm::vec2(22, 22) * s;
  // Bottom right of the card, where a thumb finds it.
  layout.close = {{layout.card.max.x - margin.x - closeSize.x, layout.card.min.y + margin.y},
                  {layout.card.max.x - margin.x, layout.card.min.y + margin.y + closeSize.y}};
  return layout;
}

engine::Rect AdOverlayView::ArrangeBanner(glm::vec2 screen, int alignment) {
  float s = UnitScale(screen);
  glm::vec2 size = glm::min(glm::vec2(468, 60) * s, screen);
  float x = (screen.x - size.x) * 0.5f;
  if (alignment & adnet::AlignLeft) x = 0;
  else if (alignment & adnet::AlignRight) x = screen.x - size.x;
  float y = 0;  // bottom unless told otherwise
  if (alignment & adnet::AlignTop) y = screen.y - size.y;
  else if (alignment & adnet::AlignVerticalCenter) y = (screen.y - size.y) * 0.5f;
  return {{x, y}, {x + size.x, y + size.y}};
}

AdOverlayView::Hit AdOverlayView::HitOverlay(glm::vec2 screen, glm::vec2 point) {
  Layout layout = ArrangeOverlay(screen);
  if (layout.close.Contains(point)) return Hit::Close;
  if (layout.card.Contains(point)) return Hit::Advert;
  return Hit::Nothing;
}

void AdOverlayView::DrawOverlay(ImDrawList& list, const UiRenderer& text, const adnet::HouseAds::Overlay& overlay, glm::vec2 screen) {
  float s = UnitScale(screen);
  Layout layout = ArrangeOverlay(screen);
  list.AddRectFilled(ImVec2(0, 0), ImVec2(screen.x, screen.y), IM_COL32(0, 0, 0, 190));
  ImVec2 cardMin = ToIm(screen, {layout.card.min.x, layout.card.max.y});
  ImVec2 cardMax = ToIm(screen, {layout.card.max.x, layout.card.min.y});
  list.AddRectFilled(cardMin, cardMax, IM_COL32(28, 34, 46, 255), 14 * s);
  list.AddRect(cardMin, cardMax, IM_COL32(250, 190, 60, 255), 14 * s, 0, 3 * s);
  float pad = 30 * s;
  const char* kind = overlay.kind == adnet::AdKind::RewardedVideo ? "REWARDED VIDEO" : "ADVERTISEMENT";
  text.DrawText(list, kind, ImVec2(cardMin.x + pad, cardMin.y + pad * 0.6f), ImVec2(cardMax.x - pad, cardMin.y + pad * 1.4f), 18 * s,
                IM_COL32(250, 190, 60, 255), engine::TextAnchor::UpperLeft);
  text.DrawText(list, overlay.title, ImVec2(cardMin.x + pad, cardMin.y + pad * 1.6f), ImVec2(cardMax.x - pad, cardMin.y + pad * 3.4f),
                40 * s, IM_COL32(255, 255, 255, 255), engine::TextAnchor::UpperLeft);
  text.DrawText(list, overlay.text, ImVec2(cardMin.x + pad, cardMin.y + pad * 3.6f), ImVec2(cardMax.x - pad, cardMax.y - pad * 3),
                26 * s, IM_COL32(210, 220, 235, 255), engine::TextAnchor::UpperLeft);
  if (overlay.kind == adnet::AdKind::RewardedVideo) {
    std::string countdown = overlay.secondsRemaining > 0
                                ? "Reward in " + std::to_string(static_cast<int>(std::ceil(overlay.secondsRemaining))) + " s"
                                : "Reward earned";
    text.DrawText(list, countdown, ImVec2(cardMin.x + pad, cardMax.y - pad * 2.4f), ImVec2(cardMax.x - pad, cardMax.y - pad),
                  24 * s, IM_COL32(140, 230, 140, 255), engine::TextAnchor::MiddleLeft);
  }
  ImVec2 closeMin = ToIm(screen, {layout.close.min.x, layout.close.max.y});
  ImVec2 closeMax = ToIm(screen, {layout.close.max.x, layout.close.min.y});
  list.AddRectFilled(closeMin, closeMax, IM_COL32(250, 190, 60, 255), 10 * s);
  text.DrawText(list, overlay.closeLabel.empty() ? "Close" : overlay.closeLabel, closeMin, closeMax, 24 * s, IM_COL32(20, 20, 20, 255),
                engine::TextAnchor::MiddleCenter);
}

void AdOverlayView::DrawBanner(ImDrawList& list, const UiRenderer& text, const adnet::HouseAds::Banner& banner, glm::vec2 screen) {
  float s = UnitScale(screen);
  engine::Rect rect = ArrangeBanner(screen, banner.alignment);
  ImVec2 min = ToIm(screen, {rect.min.x, rect.max.y});
  ImVec2 max = ToIm(screen, {rect.max.x, rect.min.y});
  list.AddRectFilled(min, max, IM_COL32(28, 34, 46, 235));
  list.AddRect(min, max, IM_COL32(250, 190, 60, 255), 0, 0, 2 * s);
  float pad = 10 * s;
  float middle = (min.y + max.y) * 0.5f;
  text.DrawText(list, banner.title, ImVec2(min.x + pad, min.y + pad * 0.5f), ImVec2(max.x - pad, middle), 20 * s,
                IM_COL32(255, 255, 255, 255), engine::TextAnchor::MiddleLeft);
  text.DrawText(list, banner.text, ImVec2(min.x + pad, middle), ImVec2(max.x - pad, max.y - pad * 0.5f), 15 * s,
                IM_COL32(210, 220, 235, 255), engine::TextAnchor::MiddleLeft);
}

}  // namespace render
