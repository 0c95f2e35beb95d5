/*
 * Turns event and kind codes into fixed names, which HouseAds puts in its log lines. Neither
 * switch has a default, so a number cast to the enum without a matching case drops through to
 * "Unknown".
 */
#include "adnet/AdNetwork.h"

namespace adnet {

const char* AdEventName(AdEvent event) {
  switch (event) {
    case AdEvent::LoadFailure: return "LoadFailure";
    case AdEvent::Close: return "Close";
    case AdEvent::Finish: return "Finish";
    case AdEvent::Click: return "Click";
    case AdEvent::Loaded: return "Loaded";
    case AdEvent::ShowSuccess: return "ShowSuccess";
    case AdEvent::ShowFailure: return "ShowFailure";
    case AdEvent::Purchase: return "Purchase";
  }
  return "Unknown";
}

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "Banner";
    case AdKind::Interstitial: return "Interstitial";
    case AdKind::RewardedVideo: return "RewardedVideo";
  }
  return "Unknown";
}

}  // namespace adnet
