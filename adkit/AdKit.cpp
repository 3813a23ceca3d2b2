/*
 * Holds the clock, the call record and the single full-screen slot that the plugins share, and
 * routes user actions back to the plugin that owns the ad. update() moves the clock first, then
 * lets the plugins fire their callbacks, then closes an ad whose time is up. Those callbacks may
 * call back into the kit, so update() compares generation_ after each plugin and stops if a reset
 * happened beneath it. A config is checked as a whole before it replaces the current one.
 */
#include "adkit/AdKit.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace adkit {
namespace {

// Checks the seconds in every fill mode, even those that ignore them, and stops at the first
// problem. isfinite() is needed beside the sign test because NaN < 0 is false, and a NaN due time
// would never compare as reached. A zero or negative reward amount passes.
bool validConfig(const AdKitConfig& c, std::string* why) {
  for (const auto& [name, fill] : {std::pair<const char*, const Fill&>{"banner", c.banner},
                                   {"interstitial", c.interstitial},
                                   {"rewarded", c.rewarded}}) {
    if (!std::isfinite(fill.seconds) || fill.seconds < 0) {
      *why = std::string(name) + " seconds must be finite and >= 0, got " + std::to_string(fill.seconds);
      return false;
    }
  }
  if (c.bannerHeightPixels <= 0) {
    *why = "bannerHeightPixels must be > 0, got " + std::to_string(c.bannerHeightPixels);
    return false;
  }
  if (!std::isfinite(c.autoCloseSeconds) || c.autoCloseSeconds < 0) {
    *why = "autoCloseSeconds must be finite and >= 0, got " + std::to_string(c.autoCloseSeconds);
    return false;
  }
  if (!std::isfinite(c.rewardAmount)) {
    *why = "rewardAmount must be finite";
    return false;
  }
  return true;
}

}  // namespace

AdKit::AdKit(AdKitConfig config) : admob_(*this), unityAds_(*this), mediation_(*this) {
  std::string why;
  if (!validConfig(config, &why)) {
    // config_ still holds its defaults here, and as no sink can be set yet the message goes to
    // stderr.
    error("config: " + why + "; using the defaults");
    return;
  }
  config_ = std::move(config);
}

AdKit& AdKit::shared() {
  // Never destroyed: an app's threads may still reach the kit while the process exits, and a
  // kit torn down under them would be a use after free.
  static AdKit* const kit = new AdKit();
  return *kit;
}

void AdKit::reset(AdKitConfig config) {
  std::string why;
  if (!validConfig(config, &why)) {
    error("reset: " + why + "; the kit is left as it was");
    return;
  }
  config_ = std::move(config);
  now_ = 0;
  calls_.clear();
  fullScreen_ = {};
  // Counts up and is not set back to 0 with the rest, so a callback loop that saved the old value
  // sees the change.
  ++generation_;
  admob_.reset();
  unityAds_.reset();
  mediation_.reset();
}

void AdKit::update(double dt) {
  if (!std::isfinite(dt) || dt < 0) {
    char text[96];
    std::snprintf(text, sizeof text, "update: dt must be a finite number of seconds >= 0, got %g", dt);
    error(text);
    return;
  }
  now_ += dt;
  const unsigned generation = generation_;
  admob_.advance(now_);
  if (generation != generation_) return;
  unityAds_.advance();
  if (generation != generation_) return;
  // An ad shown at 2 with autoCloseSeconds 5 closes once now_ reaches 7, less the epsilon. This
  // step closes one ad at most: one shown from the dismissal callbacks waits for a later update,
  // however large dt was.
  if (fullScreen_.active && config_.autoCloseSeconds > 0 &&
      now_ + kTimeEpsilon >= fullScreen_.shownAt + config_.autoCloseSeconds) {
    userClosedAd();
  }
}

bool AdKit::userClosedAd() {
  if (!fullScreen_.active) return false;
  // The screen is free before the dismissal callbacks run, so they may show the next ad.
  const FullScreen closing = std::exchange(fullScreen_, FullScreen{});
  if (closing.owner == Owner::AdMob) {
    admob_.finishFullScreen(closing.placement, closing.kind);
  } else {
    unityAds_.finish(closing.placement);
  }
  return true;
}

bool AdKit::userClickedAd() {
  if (!fullScreen_.active) return false;
  const FullScreen clicked = fullScreen_;
  if (clicked.owner == Owner::AdMob) {
    admob_.leaveApplication(clicked.placement);
  } else {
    unityAds_.click(clicked.placement);
  }
  return true;
}

bool AdKit::userClickedBanner() {
  const std::string* banner = admob_.showingBanner();
  if (!banner) return false;
  // The pointer refers to a key in the plugin's slot map, which a reset from the listener would
  // clear, so the name is copied first.
  admob_.leaveApplication(std::string(*banner));
  return true;
}

AdKitScreen AdKit::screen() const {
  AdKitScreen s;
  if (const std::string* banner = admob_.showingBanner()) {
    s.bannerShowing = true;
    s.bannerPlacement = *banner;
    s.bannerHeightPixels = config_.bannerHeightPixels;
  }
  if (fullScreen_.active) {
    s.fullScreenShowing = true;
    s.fullScreenPlacement = fullScreen_.placement;
    s.fullScreenKind = fullScreen_.kind;
    s.fullScreenSeconds = now_ - fullScreen_.shownAt;
  }
  return s;
}

void AdKit::record(const std::string& call) {
  calls_.push_back(call);
  if (observer_) {
    // A copy: the observer may replace itself or reset the kit while it runs.
    const CallObserver observer = observer_;
    observer(call);
  }
}

void AdKit::error(const std::string& message) {
  const std::string line = "adkit: " + message;
  if (errorSink_) {
    const ErrorSink sink = errorSink_;
    sink(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

void AdKit::beginFullScreen(Owner owner, AdKind kind, const std::string& placement) {
  fullScreen_ = FullScreen{true, owner, kind, placement, now_};
}

}  // namespace adkit
