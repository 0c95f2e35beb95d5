// The level clock on the heads-up display. It counts up the seconds played, or counts
// down from the limit the mission controller sets at set-up (a defend or a timed
// mission); a countdown that reaches zero ends the mission through the controller, as a
// success or a failure by CompleteOnTimeOver. An end sequence stops it for good.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class LevelTimer : public engine::Component {
 public:
  /// The clock of the current level scene; set when it wakes.
  static inline engine::Ref<LevelTimer> instance;

  void Awake() override;
  void Update() override;

  // --- Fields ----------------------------------------------------------------------------------
  /// The read-out; the text on the clock's own object when it has one.
  engine::Ref<engine::Text> TimerText;
  /// At a countdown's end: true completes the mission, false fails it.
  bool CompleteOnTimeOver = false;
  /// Seconds shown: elapsed when counting up, remaining when counting down.
  float LevelTime = 0;
  bool incrementTime = false;
  /// Freezes the clock and its text.
  bool StopTimer = false;

 private:
  void Show();

  // What the read-out shows now; the text is rebuilt only when these change.
  float Minutes = 0;
  float Seconds = 0;
  bool shown_ = false;
};

}  // namespace game
