// The mark that tells the player a shot struck: a cross at the centre of the screen
// that flashes on every hit on a living enemy, gold and louder for the head, red and
// larger for a kill, each with its own sound. The kit's hit hook shows it.
#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/media/AudioClip.h"

namespace engine {
class AudioSource;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class HitMarker : public engine::Component {
 public:
  enum class Kind { None, Hit, HeadShot, Kill };

  /// The marker of the current level scene; set when it wakes.
  static inline engine::Ref<HitMarker> instance;

  /// A player's hit on a living enemy.
  void Show(bool head, bool killed);
  /// What the marker shows now (None once it has faded).
  Kind showing() const { return left_ > 0 ? kind_ : Kind::None; }

  void Awake() override;
  void Update() override;

  // --- Fields ----------------------------------------------------------------------------------
  /// The cross; hidden between hits. Its images take the colour of the hit.
  engine::Ref<engine::GameObject> Marker;
  engine::Color HitColor = engine::Color::White();
  engine::Color HeadShotColor{1, 0.8f, 0.2f, 1};
  engine::Color KillColor{1, 0.25f, 0.2f, 1};
  engine::AudioClip HitSound;
  engine::AudioClip HeadShotSound;
  engine::AudioClip KillSound;
  /// Plays the sounds; the one on this object when unset.
  engine::Ref<engine::AudioSource> Audio;
  /// Seconds a hit's mark stays; a kill's stays twice as long.
  float ShowSeconds = 0.22f;

 private:
  void Paint(float alpha, float grow);

  std::vector<engine::Image*> images_;  // under Marker, taken when it wakes
  engine::RectTransform* frame_ = nullptr;
  float baseSize_ = 0;
  Kind kind_ = Kind::None;
  float left_ = 0;
  float length_ = 0;
};

}  // namespace game
