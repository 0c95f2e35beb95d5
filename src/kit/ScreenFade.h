// A full-screen overlay that goes from transparent to opaque in a colour over a length
// of game time, stays opaque for one second of game time and then removes itself. Made
// from the player's fade template (a canvas with an image and this component); while
// game time stands still it holds where it is.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace kit {

class ScreenFade final : public engine::Component {
 public:
  /// Seconds the overlay stays opaque before it is removed.
  static constexpr float kHoldSeconds = 1;

  /// A new overlay from the template (a plain overlay when the template is unset or has
  /// no ScreenFade), fading to colour over seconds.
  static ScreenFade& Show(const engine::PrefabRef& fadeTemplate, engine::Color colour, float seconds);

  /// Starts (again) from transparent.
  void Begin(engine::Color colour, float seconds);
  /// 0 transparent to 1 opaque.
  float opacity() const;

  void Awake() override;
  void Update() override;

  // --- Fields ----------------------------------------------------------------------------------
  /// The overlay drawn; the image on this object or below it when unset.
  engine::Ref<engine::Image> image;
  engine::Color colour = engine::Color::Black();
  float seconds = 2;

 private:
  void Apply();

  float elapsed_ = 0;
};

}  // namespace kit
