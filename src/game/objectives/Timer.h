// The bomb countdown read-out of a level. It does not count by itself: the live bomb
// writes the time left and the visibility switch into it every frame, and it shows or
// hides its text and formats the time as minutes and seconds. It works after every
// frame step (LateUpdate), so its text is the one that stays on screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class Timer : public engine::Component {
 public:
  /// The read-out of the current level scene; set when it wakes.
  static inline engine::Ref<Timer> instance;

  /// Shows the read-out (switches TimerText on).
  void EnableTimer();
  /// Hides the read-out (switches TimerText off).
  void DisableTimer();

  void Awake() override;
  void LateUpdate() override;

  // --- Fields ----------------------------------------------------------------------------------
  float TimeLeft = 10;
  bool StartTimer = false;
  engine::Ref<engine::Text> TimerText;

 private:
  // What the read-out showed last.
  float Minutes = 0;
  float Seconds = 0;
};

}  // namespace game
