// A listener for both plugins that writes every callback down as a short line ("received home",
// "reward rewarded coins 1") and can run a hook inside each one, to act as an app would.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "adkit/AdKit.h"

namespace adkit {

// Configs print as their option list in failure messages.
inline void PrintTo(const AdKitConfig& config, std::ostream* os) { *os << describeAdKitConfig(config); }
inline void PrintTo(const Fill& fill, std::ostream* os) {
  static const char* const kModes[] = {"none", "ready", "late", "fail"};
  *os << kModes[static_cast<int>(fill.mode)] << ":" << fill.seconds;
}

}  // namespace adkit

namespace adkit::testing {

class RecordingListener : public AdMobListener, public UnityAdsListener {
 public:
  std::vector<std::string> events;
  std::function<void(const std::string& event)> hook;  // runs inside the callback, after recording

  void onAdReceived(const std::string& p) override { note("received " + p); }
  void onAdFailedToReceive(const std::string& p, const std::string& e) override {
    note("failed " + p + ": " + e);
  }
  void onAdWillPresentScreen(const std::string& p) override { note("present " + p); }
  void onAdWillDismissScreen(const std::string& p) override { note("willDismiss " + p); }
  void onAdDidDismissScreen(const std::string& p) override { note("didDismiss " + p); }
  void onReward(const std::string& p, const std::string& currency, double amount) override {
    note("reward " + p + " " + currency + " " + std::to_string(static_cast<int>(amount)));
  }
  void onAdWillLeaveApplication(const std::string& p) override { note("leave " + p); }

  void onUnityAdsReady(const std::string& p) override { note("unity.ready " + p); }
  void onUnityAdsDidStart(const std::string& p) override { note("unity.start " + p); }
  void onUnityAdsDidFinish(const std::string& p, UnityAdsFinishState s) override {
    note("unity.finish " + p + " " + unityAdsFinishStateName(s));
  }
  void onUnityAdsDidClick(const std::string& p) override { note("unity.click " + p); }
  void onUnityAdsPlacementStateChanged(const std::string& p, UnityAdsPlacementState from,
                                       UnityAdsPlacementState to) override {
    note("unity.state " + p + " " + unityAdsPlacementStateName(from) + "->" + unityAdsPlacementStateName(to));
  }
  void onUnityAdsError(UnityAdsError e, const std::string& message) override {
    note(std::string("unity.error ") + unityAdsErrorName(e) + ": " + message);
  }

  std::vector<std::string> take() { return std::exchange(events, {}); }

 private:
  void note(const std::string& event) {
    events.push_back(event);
    if (hook) hook(event);
  }
};

inline constexpr double kFrame = 1.0 / 60.0;

// Steps the kit one 1/60 s frame at a time until `done` holds; returns the number of frames, or
// -1 when `done` did not hold within `maxFrames`.
inline int framesUntil(AdKit& kit, const std::function<bool()>& done, int maxFrames = 60 * 60) {
  for (int frame = 1; frame <= maxFrames; ++frame) {
    kit.update(kFrame);
    if (done()) return frame;
  }
  return -1;
}

inline void stepFrames(AdKit& kit, int frames) {
  for (int i = 0; i < frames; ++i) kit.update(kFrame);
}

// The placements an app like ours declares.
inline std::vector<AdMobPlacement> somePlacements() {
  return {{"home", AdKind::Banner, "unit-1"},
          {"gameover", AdKind::Interstitial, "unit-2"},
          {"rewarded", AdKind::Rewarded, "unit-3"}};
}

}  // namespace adkit::testing
