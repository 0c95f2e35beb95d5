/*
 * Lays out and draws adverts, either as a card over a dimmed screen or as a banner, and tells
 * which part of the card a point falls on. Layout and hit testing use pixels with y up from the
 * bottom of the screen, while ImGui draws with y down, so rectangles pass through ToIm on their
 * way to the draw list. Drawing and hit testing both take the card from ArrangeOverlay, which
 * keeps the visible button and the one that answers in the same place.
 */
#include "render/AdOverlayView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "render/SpriteLibrary.h"
#include "render/UiRenderer.h"

namespace render {

namespace {

// Scale 1 belongs to a shorter side of 720 pixels: 1920 by 1080 gives 1.5. Below 180 pixels the
// scale stays at 0.25.
float UnitScale(glm::vec2 screen) { return std::max(std::min(screen.x, screen.y) / 720.0f, 0.25f); }

// Because y flips, a rectangle's top left corner for ImGui is (min.x, max.y), which is why callers
// mix the two corners.
ImVec2 ToIm(glm::vec2 screen, glm::vec2 p) { return {p.x, screen.y - p.y}; }

}  // namespace

AdOverlayView::Layout AdOverlayView::ArrangeOverlay(glm::vec2 screen) {
  float s = UnitScale(screen);
  // Each axis is capped on its own: a 720 by 1280 portrait screen has scale 1, so the card is
  // 676.8 wide but still 500 high.
  glm::vec2 size = glm::min(glm::vec2(900, 500) * s, screen * 0.94f);
  glm::vec2 centre = screen * 0.5f;
  Layout layout;
  layout.card = {centre - size * 0.5f, centre + size * 0.5f};
  // DrawOverlay's pad has to stay equal to this margin. The picture stops 2.4 margins below the
  // card's top, 62.4 pixels at scale 1, which clears the progress bar ending at 1.9 pads plus 6,
  // or 55.4.
  glm::vec2 margin = glm::vec2(26, 26) * s;
  // The picture fills the card's left half below the strip that names the advert.
  layout.picture = {{layout.card.min.x + margin.x, layout.card.min.y + margin.y},
                    {layout.card.min.x + size.x * 0.5f - margin.x * 0.5f, layout.card.max.y - margin.y * 2.4f}};
  glm::vec2 closeSize = glm::vec2(170, 60) * s;
  // Bottom right of the card, where a thumb finds it.
  layout.close = {{layout.card.max.x - margin.x - closeSize.x, layout.card.min.y + margin.y},
                  {layout.card.max.x - margin.x, layout.card.min.y + margin.y + closeSize.y}};
  return layout;
}

engine::Rect AdOverlayView::ArrangeBanner(glm::vec2 screen, int alignment) {
  float s = UnitScale(screen);
  glm::vec2 size = glm::min(glm::vec2(468, 60) * s, screen);
  // Centred unless a flag moves it: at 1280 by 720 the banner is 468 wide and starts at x 406.
  // Left is tested before right, and top before the vertical centre, so the earlier one wins if
  // both are set.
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
  // The button lies on the card, so it is tested first, or its presses would count as the
  // advert's. The countdown plays no part here: Close is returned during the wait as well.
  if (layout.close.Contains(point)) return Hit::Close;
  if (layout.card.Contains(point)) return Hit::Advert;
  return Hit::Nothing;
}

void AdOverlayView::DrawOverlay(ImDrawList& list, const UiRenderer& text, SpriteLibrary& sprites,
                                const adnet::HouseAds::Overlay& overlay, glm::vec2 screen) {
  const ImU32 gold = IM_COL32(250, 190, 60, 255);
  float s = UnitScale(screen);
  Layout layout = ArrangeOverlay(screen);
  list.AddRectFilled(ImVec2(0, 0), ImVec2(screen.x, screen.y), IM_COL32(0, 0, 0, 200));
  ImVec2 cardMin = ToIm(screen, {layout.card.min.x, layout.card.max.y});
  ImVec2 cardMax = ToIm(screen, {layout.card.max.x, layout.card.min.y});
  list.AddRectFilled(cardMin, cardMax, IM_COL32(28, 34, 46, 255), 14 * s);
  list.AddRect(cardMin, cardMax, gold, 14 * s, 0, 3 * s);
  float pad = 26 * s;
  bool video = overlay.kind == adnet::AdKind::RewardedVideo;

  // The strip along the top: what this is and, for a video, how long the reward takes.
  text.DrawText(list, video ? "REWARDED VIDEO" : "ADVERTISEMENT", ImVec2(cardMin.x + pad, cardMin.y + pad * 0.4f),
                ImVec2(cardMax.x - pad, cardMin.y + pad * 1.6f), 18 * s, gold, engine::TextAnchor::MiddleLeft);
  if (video) {
    // Rounded up, so 4.2 seconds left reads 5 and the reward is not announced until the time has
    // run out.
    std::string countdown = overlay.secondsRemaining > 0
                                ? "Reward in " + std::to_string(static_cast<int>(std::ceil(overlay.secondsRemaining))) + " s"
                                : "Reward earned";
    text.DrawText(list, countdown, ImVec2(cardMin.x + pad, cardMin.y + pad * 0.3f), ImVec2(cardMax.x - pad, cardMin.y + pad * 1.7f),
                  26 * s, IM_COL32(140, 230, 140, 255), engine::TextAnchor::MiddleRight);
    // A bar along the strip that fills as the video plays.
    float played = overlay.lengthSeconds > 0 ? static_cast<float>(1 - overlay.secondsRemaining / overlay.lengthSeconds) : 1;
    float barY = cardMin.y + pad * 1.9f;
    list.AddRectFilled(ImVec2(cardMin.x + pad, barY), ImVec2(cardMax.x - pad, barY + 6 * s), IM_COL32(60, 70, 85, 255), 3 * s);
    // With 12 of 30 seconds left, played is 0.6 and the fill covers 60% of the bar. The clamp
    // keeps the fill inside the bar if the remaining time leaves the range from 0 to the length.
    list.AddRectFilled(ImVec2(cardMin.x + pad, barY), ImVec2(cardMin.x + pad + (cardMax.x - cardMin.x - 2 * pad) * std::clamp(played, 0.0f, 1.0f), barY + 6 * s),
                       IM_COL32(140, 230, 140, 255), 3 * s);
  }

  // The picture, kept to its shape, on a dark frame.
  ImVec2 picMin = ToIm(screen, {layout.picture.min.x, layout.picture.max.y});
  ImVec2 picMax = ToIm(screen, {layout.picture.max.x, layout.picture.min.y});
  list.AddRectFilled(picMin, picMax, IM_COL32(12, 16, 22, 255), 8 * s);
  // Without a usable sprite the dark frame stays empty. The height check guards the division for
  // the aspect.
  if (const Sprite* picture = sprites.Find(overlay.picture); picture != nullptr && picture->texture != nullptr && picture->size.y > 0) {
    float frameW = picMax.x - picMin.x, frameH = picMax.y - picMin.y;
    float aspect = picture->size.x / picture->size.y;
    // The largest size that fits: in a frame of 400 by 300, a 2:1 picture becomes 400 by 200 and a
    // square one 300 by 300. What is left over is split evenly on both sides.
    float w = std::min(frameW, frameH * aspect), h = w / aspect;
    ImVec2 a(picMin.x + (frameW - w) * 0.5f, picMin.y + (frameH - h) * 0.5f);
    list.AddImage(picture->texture, a, ImVec2(a.x + w, a.y + h));
  }

  // Title and text beside it.
  float columnX = picMax.x + pad;
  text.DrawText(list, overlay.title, ImVec2(columnX, picMin.y), ImVec2(cardMax.x - pad, picMin.y + pad * 3.2f), 44 * s,
                IM_COL32(255, 255, 255, 255), engine::TextAnchor::UpperLeft);
  // The box ends 3.5 pads above the card's bottom, 91 pixels at scale 1, to clear the name line at
  // 3.4 pads and the close button, whose top is at 86.
  text.DrawText(list, overlay.text, ImVec2(columnX, picMin.y + pad * 3.4f), ImVec2(cardMax.x - pad, cardMax.y - pad * 3.5f), 26 * s,
                IM_COL32(210, 220, 235, 255), engine::TextAnchor::UpperLeft);
  text.DrawText(list, "STRIKEPOINT", ImVec2(columnX, cardMax.y - pad * 3.4f), ImVec2(cardMax.x - pad, cardMax.y - pad * 2.6f),
                22 * s, gold, engine::TextAnchor::MiddleLeft);

  // The close control, once the advert may be closed; until then how long it will be.
  ImVec2 closeMin = ToIm(screen, {layout.close.min.x, layout.close.max.y});
  ImVec2 closeMax = ToIm(screen, {layout.close.max.x, layout.close.min.y});
  // Rounding up keeps "Close in 1" showing through the last second; the filled button replaces the
  // outline at 0.
  if (overlay.secondsUntilClosable > 0) {
    list.AddRect(closeMin, closeMax, IM_COL32(120, 130, 145, 255), 10 * s, 0, 2 * s);
    std::string wait = "Close in " + std::to_string(static_cast<int>(std::ceil(overlay.secondsUntilClosable)));
    text.DrawText(list, wait, closeMin, closeMax, 22 * s, IM_COL32(160, 170, 185, 255), engine::TextAnchor::MiddleCenter);
  } else {
    list.AddRectFilled(closeMin, closeMax, gold, 10 * s);
    text.DrawText(list, overlay.closeLabel.empty() ? "Close" : overlay.closeLabel, closeMin, closeMax, 22 * s, IM_COL32(20, 20, 20, 255),
                  engine::TextAnchor::MiddleCenter);
  }
}

void AdOverlayView::DrawBanner(ImDrawList& list, const UiRenderer& text, const adnet::HouseAds::Banner& banner, glm::vec2 screen) {
  float s = UnitScale(screen);
  engine::Rect rect = ArrangeBanner(screen, banner.alignment);
  ImVec2 min = ToIm(screen, {rect.min.x, rect.max.y});
  ImVec2 max = ToIm(screen, {rect.max.x, rect.min.y});
  list.AddRectFilled(min, max, IM_COL32(28, 34, 46, 235));
  list.AddRect(min, max, IM_COL32(250, 190, 60, 255), 0, 0, 2 * s);
  float pad = 10 * s;
  // The title takes the upper half and the text the lower. At scale 1 each half is 30 pixels high,
  // less 5 of padding at the outer edge, leaving 25 for type of size 20 and 15.
  float middle = (min.y + max.y) * 0.5f;
  text.DrawText(list, banner.title, ImVec2(min.x + pad, min.y + pad * 0.5f), ImVec2(max.x - pad, middle), 20 * s,
                IM_COL32(255, 255, 255, 255), engine::TextAnchor::MiddleLeft);
  text.DrawText(list, banner.text, ImVec2(min.x + pad, middle), ImVec2(max.x - pad, max.y - pad * 0.5f), 15 * s,
                IM_COL32(210, 220, 235, 255), engine::TextAnchor::MiddleLeft);
}

}  // namespace render
