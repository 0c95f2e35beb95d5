/*
 * Runs the adverts as a small state machine on one clock, now_, which Advance moves on each frame.
 * Initialize only sets load times; Advance turns a time that has passed into a loaded flag, and a
 * show uses that flag up and opens the single overlay. Close and the end of a video both go
 * through CloseOverlay, which sets the next load time. These steps only queue their events, and
 * Advance delivers them last.
 */
#include "adnet/HouseAds.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <sstream>

#include "adnet/AdService.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace adnet {

namespace {
// Frame times are sums of doubles; "due" allows a microsecond, far below any frame.
constexpr double kTimeEpsilon = 1e-6;

std::string Seconds(double seconds) {
  std::ostringstream text;
  text << seconds << " s";
  return text.str();
}
}  // namespace

// NextAdvert takes a remainder by the number of adverts, so an empty list is replaced by the
// default one.
HouseAds::HouseAds(HouseAdsSettings settings) : settings_(std::move(settings)) {
  if (settings_.adverts.empty()) settings_.adverts = HouseAdsSettings{}.adverts;
}

HouseAds& HouseAds::Install(engine::Runtime& runtime, HouseAdsSettings settings) {
  auto ads = std::make_unique<HouseAds>(std::move(settings));
  // Taken before the pointer is moved away; the object itself stays where it is on the heap, so
  // the reference in the frame step holds while the service owns it.
  HouseAds& installed = *ads;
  // Starts from the runtime's clock, so that an Initialize before the first Advance counts its
  // load delay from now and not from 0.
  installed.now_ = runtime.time().unscaledTime;
  runtime.GetSystem<AdService>().Install(std::move(ads), [&installed](double seconds) { installed.Advance(seconds); });
  return installed;
}

// --- Set-up and adverts ------------------------------------------------------------------------

void HouseAds::Initialize() {
  if (initialized_) {
    Note("already initialised");
    return;
  }
  initialized_ = true;
  interstitialLoadsAt_ = now_ + settings_.loadDelaySeconds;
  rewardedLoadsAt_ = now_ + settings_.loadDelaySeconds;
  Note("initialised with app key " + settings_.appKey + "; offline, no network is contacted");
}

void HouseAds::ShowBanner() {
  if (!initialized_) {
    Queue(AdKind::Banner, AdEvent::ShowFailure, "the advertising package is not initialised");
    return;
  }
  const HouseAdvert& advert = NextAdvert();
  banner_ = Banner{bannerAlignment_, advert.title, advert.text};
  Note("banner shown: " + advert.title);
  Queue(AdKind::Banner, AdEvent::ShowSuccess);
}

void HouseAds::ShowInterstitial() {
  if (std::string reason = InterstitialUnreadyReason(); !reason.empty()) {
    Note("interstitial not shown: " + reason);
    Queue(AdKind::Interstitial, AdEvent::ShowFailure, reason);
    return;
  }
  // Uses up the loaded advert; another becomes ready only after this one closes and the load delay
  // passes again.
  interstitialLoaded_ = false;
  const HouseAdvert& advert = NextAdvert();
  overlay_ = Overlay{AdKind::Interstitial, advert.title, advert.text, advert.picture, 0, 0,
                     settings_.interstitialClosableAfterSeconds, "Close"};
  closableAt_ = now_ + settings_.interstitialClosableAfterSeconds;
  Note("interstitial shown: " + advert.title);
  Queue(AdKind::Interstitial, AdEvent::ShowSuccess);
}

void HouseAds::ShowRewardedVideo() {
  if (std::string reason = RewardedVideoUnreadyReason(); !reason.empty()) {
    Note("rewarded video not shown: " + reason);
    Queue(AdKind::RewardedVideo, AdEvent::ShowFailure, reason);
    return;
  }
  rewardedLoaded_ = false;
  const HouseAdvert& advert = NextAdvert();
  overlay_ = Overlay{AdKind::RewardedVideo, advert.title, advert.text, advert.picture, settings_.rewardedVideoSeconds,
                     settings_.rewardedVideoSeconds, 0, "Close (no reward)"};
  // A video can be closed at once, at the cost of its Finish event.
  closableAt_ = now_;
  videoEndsAt_ = now_ + settings_.rewardedVideoSeconds;
  Note("rewarded video shown: " + advert.title);
  Queue(AdKind::RewardedVideo, AdEvent::ShowSuccess);
}

// Gives the first obstacle found, so the order decides which reason is reported. ShowInterstitial
// and IsInterstitialReady both rely on it and cannot disagree.
std::string HouseAds::InterstitialUnreadyReason() const {
  if (!initialized_) return "the advertising package is not initialised";
  if (overlay_) return "another advert is showing";
  if (!interstitialLoaded_) return "no interstitial has loaded yet";
  if (now_ + kTimeEpsilon < settings_.interstitialFirstAfterSeconds)
    return "no interstitial in the first " + Seconds(settings_.interstitialFirstAfterSeconds) + " of a run";
  // With a minimum gap of 60 s and a close at 100 s, this refuses until the clock reaches 160 s,
  // less the microsecond allowed.
  if (lastInterstitialClosedAt_ &&
      now_ + kTimeEpsilon < *lastInterstitialClosedAt_ + settings_.interstitialMinIntervalSeconds)
    return "the last interstitial closed less than " + Seconds(settings_.interstitialMinIntervalSeconds) + " ago";
  return {};
}

std::string HouseAds::RewardedVideoUnreadyReason() const {
  if (!initialized_) return "the advertising package is not initialised";
  if (overlay_) return "another advert is showing";
  if (!rewardedLoaded_) return "no rewarded video has loaded yet";
  return {};
}

// --- The overlay ---------------------------------------------------------------------------------

bool HouseAds::Close() {
  if (!overlay_) return false;
  if (now_ + kTimeEpsilon < closableAt_) {
    Note(std::string(AdKindName(overlay_->kind)) + " cannot be closed for another " + Seconds(closableAt_ - now_));
    return false;
  }
  Note(std::string(AdKindName(overlay_->kind)) + " closed by the player");
  CloseOverlay();
  return true;
}

void HouseAds::Click() {
  if (overlay_) Queue(overlay_->kind, AdEvent::Click);
}

// Needs an open overlay, which both callers check first. The kind is copied out because the reset
// destroys it.
void HouseAds::CloseOverlay() {
  AdKind kind = overlay_->kind;
  overlay_.reset();
  Queue(kind, AdEvent::Close);
  // The next advert of this kind loads afresh, and interstitial pacing counts from here.
  if (kind == AdKind::Interstitial) {
    lastInterstitialClosedAt_ = now_;
    interstitialLoadsAt_ = now_ + settings_.loadDelaySeconds;
  } else {
    rewardedLoadsAt_ = now_ + settings_.loadDelaySeconds;
  }
}

// --- Per frame -----------------------------------------------------------------------------------

void HouseAds::Advance(double unscaledSeconds) {
  // The clock never runs backwards, even if an earlier time is passed in.
  now_ = std::max(now_, unscaledSeconds);

  if (overlay_) overlay_->secondsUntilClosable = std::max(0.0, closableAt_ - now_);
  if (overlay_ && overlay_->kind == AdKind::RewardedVideo) {
    overlay_->secondsRemaining = std::max(0.0, videoEndsAt_ - now_);
    if (now_ + kTimeEpsilon >= videoEndsAt_) {
      Note("rewarded video played to its end");
      // Finish is queued before CloseOverlay queues Close, so a callback learns of the reward
      // before the advert goes away.
      Queue(AdKind::RewardedVideo, AdEvent::Finish);
      CloseOverlay();
    }
  }
  // Checked after the video's end, so with a load delay of 0 a finished video gives Finish, Close
  // and Loaded in the same call.
  if (interstitialLoadsAt_ && now_ + kTimeEpsilon >= *interstitialLoadsAt_) {
    interstitialLoadsAt_.reset();
    interstitialLoaded_ = true;
    Queue(AdKind::Interstitial, AdEvent::Loaded);
  }
  if (rewardedLoadsAt_ && now_ + kTimeEpsilon >= *rewardedLoadsAt_) {
    rewardedLoadsAt_.reset();
    rewardedLoaded_ = true;
    Queue(AdKind::RewardedVideo, AdEvent::Loaded);
  }

  std::vector<QueuedEvent> due;
  // Emptying the queue first lets callbacks show or close adverts freely: their new events go into
  // queue_ and not into the list being walked.
  due.swap(queue_);
  for (const QueuedEvent& queued : due) {
    // A copy: the callback may hand over a new one while it runs.
    AdCallback callback = callbacks_[Index(queued.kind)];
    if (!callback) continue;
    // A callback that throws is logged and passed over, so the remaining events still arrive.
    try {
      callback(queued.event, queued.errorText);
    } catch (const std::exception& error) {
      engine::Log::Error(std::string("[House Ads] the ") + AdKindName(queued.kind) + " callback failed on " +
                         AdEventName(queued.event) + ": " + error.what());
    } catch (...) {
      engine::Log::Error(std::string("[House Ads] the ") + AdKindName(queued.kind) + " callback failed on " +
                         AdEventName(queued.event));
    }
  }
}

void HouseAds::Queue(AdKind kind, AdEvent event, std::string errorText) {
  queue_.push_back({kind, event, std::move(errorText)});
}

// All three kinds share one rotation: with three adverts, successive shows take 0, 1, 2 and then 0
// again, whichever kind asks.
const HouseAdvert& HouseAds::NextAdvert() {
  const HouseAdvert& advert = settings_.adverts[nextAdvert_ % settings_.adverts.size()];
  nextAdvert_ = (nextAdvert_ + 1) % settings_.adverts.size();
  return advert;
}

// Says nothing until SetLogging turns it on; callback failures are logged directly and do not
// depend on it.
void HouseAds::Note(const std::string& line) const {
  if (logging_) engine::Log::Info("[House Ads] " + line);
}

}  // namespace adnet
