// Tells the player once, on screen, that their progress cannot be saved (a read-only or
// full disk): the first time the preference store reports a problem, a strip across the
// lower middle of the screen says so for a few seconds, above every other canvas. It lives on a
// kept object, so it watches every scene, in the window and headless alike (where the
// event lines report the strip like any panel).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Runtime;
}

namespace app {

class SaveNotice final : public engine::Component {
 public:
  static constexpr const char* kText = "Progress cannot be saved right now; the game keeps trying.";
  /// Real seconds the strip stays up.
  static constexpr double kShownSeconds = 8;

  /// Puts the watcher on a kept object of the runtime.
  static void Install(engine::Runtime& runtime);

  void Update() override;

 private:
  void Show();

  engine::Ref<engine::GameObject> strip_;
  double shownAt_ = -1;
  bool said_ = false;
};

}  // namespace app
