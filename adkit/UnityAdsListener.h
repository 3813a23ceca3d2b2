// What the Unity Ads plugin tells its listener, with the states and errors it reports. Every
// callback runs on the thread that called AdKit::update() or the plugin operation behind it.
#pragma once

#include <string>

namespace adkit {

enum class UnityAdsFinishState { Error, Skipped, Completed };
enum class UnityAdsPlacementState { Ready, NotAvailable, Disabled, Waiting, NoFill };
enum class UnityAdsError { NotInitialized, InvalidArgument, ShowError };

const char* unityAdsFinishStateName(UnityAdsFinishState state);        // "error", "skipped", "completed"
const char* unityAdsPlacementStateName(UnityAdsPlacementState state);  // "ready", "not-available", ...
const char* unityAdsErrorName(UnityAdsError error);                    // "not-initialized", ...

class UnityAdsListener {
 public:
  virtual ~UnityAdsListener() = default;

  virtual void onUnityAdsReady(const std::string& placement) = 0;
  // The video covers the app (called from inside show()).
  virtual void onUnityAdsDidStart(const std::string& placement) = 0;
  // The video has gone; `state` says whether it was watched through.
  virtual void onUnityAdsDidFinish(const std::string& placement, UnityAdsFinishState state) = 0;
  virtual void onUnityAdsDidClick(const std::string& placement) = 0;
  virtual void onUnityAdsPlacementStateChanged(const std::string& placement, UnityAdsPlacementState oldState,
                                               UnityAdsPlacementState newState) = 0;
  virtual void onUnityAdsError(UnityAdsError error, const std::string& message) = 0;
};

}  // namespace adkit
