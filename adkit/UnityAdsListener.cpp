/*
 * Turns the Unity Ads enums into fixed lower-case words. Each switch names every enumerator and
 * has no default, so a compiler that warns about unhandled enumerators can point at a newly added
 * one. A value outside the enum falls out of the switch and gives "?". The results are string
 * literals, so callers never free them.
 */
#include "adkit/UnityAdsListener.h"

namespace adkit {

const char* unityAdsFinishStateName(UnityAdsFinishState state) {
  switch (state) {
    case UnityAdsFinishState::Error:
      return "error";
    case UnityAdsFinishState::Skipped:
      return "skipped";
    case UnityAdsFinishState::Completed:
      return "completed";
  }
  return "?";
}

const char* unityAdsPlacementStateName(UnityAdsPlacementState state) {
  switch (state) {
    case UnityAdsPlacementState::Ready:
      return "ready";
    case UnityAdsPlacementState::NotAvailable:
      return "not-available";
    case UnityAdsPlacementState::Disabled:
      return "disabled";
    case UnityAdsPlacementState::Waiting:
      return "waiting";
    case UnityAdsPlacementState::NoFill:
      return "no-fill";
  }
  return "?";
}

const char* unityAdsErrorName(UnityAdsError error) {
  switch (error) {
    case UnityAdsError::NotInitialized:
      return "not-initialized";
    case UnityAdsError::InvalidArgument:
      return "invalid-argument";
    case UnityAdsError::ShowError:
      return "show-error";
  }
  return "?";
}

}  // namespace adkit
