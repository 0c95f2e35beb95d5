// The house adverts on screen: a banner in the corner or edge its alignment names, and
// the full-screen overlay of an interstitial or a rewarded video above every panel, with
// its picture, title and text, the video's countdown and a close control that appears
// once the advert may be closed. While the overlay shows it
// takes every press: the close control closes it, a tap on the advert is a click, and
// nothing reaches the game beneath. Positions are pixels from the bottom-left, y up.
#pragma once

#include <imgui.h>

#include <glm/common.hpp>  // engine/ui/Rect.h uses glm::min and glm::max
#include <glm/vec2.hpp>

#include "adnet/HouseAds.h"
#include "engine/ui/Rect.h"

namespace render {

class SpriteLibrary;
class UiRenderer;

class AdOverlayView {
 public:
  enum class Hit { Nothing, Close, Advert };

  struct Layout {
    engine::Rect card;
    engine::Rect picture;
    engine::Rect close;
  };
  /// Where the overlay's card and close control lie on a screen of this size.
  static Layout ArrangeOverlay(glm::vec2 screen);
  /// Where a banner with these alignment flags lies.
  static engine::Rect ArrangeBanner(glm::vec2 screen, int alignment);
  /// What a press at point does while the overlay shows.
  static Hit HitOverlay(glm::vec2 screen, glm::vec2 point);

  static void DrawOverlay(ImDrawList& list, const UiRenderer& text, SpriteLibrary& sprites, const adnet::HouseAds::Overlay& overlay,
                          glm::vec2 screen);
  static void DrawBanner(ImDrawList& list, const UiRenderer& text, const adnet::HouseAds::Banner& banner, glm::vec2 screen);
};

}  // namespace render
