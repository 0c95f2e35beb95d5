// The runtime's advertising package, set once at start-up by whoever owns the runtime:
// the app installs HouseAds, tests a ScriptedAds. The service also gives the package the
// start of every frame, before any component step, where it delivers the events queued
// since the last frame: so callbacks run on the main thread, between frames.
#pragma once

#include <functional>
#include <memory>

#include "adnet/AdNetwork.h"
#include "engine/core/System.h"

namespace engine {
class Runtime;
}

namespace adnet {

class AdService : public engine::System {
 public:
  using FrameStep = std::function<void(double unscaledSeconds)>;

  explicit AdService(engine::Runtime& runtime) : runtime_(runtime) {}

  /// Makes network this runtime's package, replacing an earlier one. frameStep, when
  /// given, runs at the start of every frame with the runtime's unscaled time.
  void Install(std::unique_ptr<AdNetwork> network, FrameStep frameStep = {});
  /// The installed package, or null.
  AdNetwork* network() const { return network_.get(); }
  /// The package of the current runtime; null when there is no runtime or no package.
  static AdNetwork* Current();

  void BeginFrame() override;

 private:
  engine::Runtime& runtime_;
  std::unique_ptr<AdNetwork> network_;
  FrameStep frameStep_;
};

}  // namespace adnet
