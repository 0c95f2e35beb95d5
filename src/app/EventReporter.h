// Tells a headless run what a player would have seen happen, one line per event, from
// the engine's model alone (it knows no game class): a scene loaded, a panel or pop-up
// shown or hidden on a canvas (with the first text on it), the time scale changing (a
// pause, a result panel), an advert overlay opening or closing, a web address opened,
// a quit requested.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace adnet {
class HouseAds;
}
namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace app {

class EventReporter {
 public:
  using Print = std::function<void(const std::string& line)>;

  EventReporter(engine::Runtime& runtime, const adnet::HouseAds* ads, Print print)
      : runtime_(runtime), ads_(ads), print_(std::move(print)) {}

  /// Compares the model with the last call and prints what changed; call after every frame
  /// and after a scene is loaded between frames.
  void Observe();

 private:
  struct Watched {
    engine::Ref<engine::GameObject> object;
    bool active;
  };

  void Snapshot(bool report);
  void Emit(const std::string& line) { print_("event: " + line); }

  engine::Runtime& runtime_;
  const adnet::HouseAds* ads_;
  Print print_;
  engine::Ref<engine::GameObject> firstRoot_;
  std::string sceneName_;
  double sceneLoadTime_ = -1;
  std::vector<Watched> watched_;
  double timeScale_ = 1;
  bool overlayShown_ = false;
  size_t urlsSeen_ = 0;
  bool quitSeen_ = false;
};

}  // namespace app
