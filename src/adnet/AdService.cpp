/*
 * Keeps the runtime's package and passes the start of each frame on to it.
 */
#include "adnet/AdService.h"

#include "engine/core/Runtime.h"

namespace adnet {

// Both are replaced together, because a step may refer to its own network, as the HouseAds one
// does.
void AdService::Install(std::unique_ptr<AdNetwork> network, FrameStep frameStep) {
  network_ = std::move(network);
  frameStep_ = std::move(frameStep);
}

AdNetwork* AdService::Current() {
  engine::Runtime* runtime = engine::Runtime::TryCurrent();
  if (runtime == nullptr) return nullptr;
  AdService* service = runtime->FindSystem<AdService>();
  return service == nullptr ? nullptr : service->network();
}

void AdService::BeginFrame() {
  if (frameStep_) frameStep_(runtime_.time().unscaledTime);
}

}  // namespace adnet
