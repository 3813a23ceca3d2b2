/*
 * Stands in for the Unity Ads SDK by driving listener callbacks from the kit's config and
 * full-screen state. The public calls that act are recorded in the kit's log, and misuse also goes
 * to its error list. init() only arms an announcement, which a later advance() delivers once;
 * show() claims the kit's full screen and reports the start, while finish() and click() pass on
 * how the video went. The listener is read afresh before each callback, so a change made inside
 * one takes effect at the next.
 */
#include "adkit/UnityAdsPlugin.h"

#include "adkit/AdKit.h"

namespace adkit {

void UnityAdsPlugin::init(const std::vector<std::string>& placements) {
  std::string call = "unityads.init";
  for (const std::string& p : placements) call += " " + p;
  kit_.record(call);
  if (initialised_) {
    kit_.error("unityads.init: the Unity Ads plugin is initialised already");
    return;
  }
  initialised_ = true;
  placements_ = placements;
  // An init without names leaves nothing pending, so advance() then returns at once.
  announcePending_ = !placements_.empty();
}

void UnityAdsPlugin::setListener(UnityAdsListener* listener) {
  kit_.record(listener ? "unityads.setListener" : "unityads.setListener none");
  listener_ = listener;
}

// Names are not checked against placements_, only for being empty. Another owner's ad does not
// count here; show() asks fullScreenBusy() for that.
bool UnityAdsPlugin::ready(const std::string& placement) const {
  const bool videoOnScreen = kit_.fullScreen_.active && kit_.fullScreen_.owner == AdKit::Owner::UnityAds;
  return initialised_ && kit_.config().videoReady && !placement.empty() && !videoOnScreen;
}

bool UnityAdsPlugin::isAvailable(const std::string& placement) {
  const bool available = ready(placement);
  kit_.record("unityads.isAvailable " + placement + (available ? " -> yes" : " -> no"));
  if (!initialised_)
    kit_.error("unityads.isAvailable " + placement + ": the Unity Ads plugin is not initialised");
  return available;
}

bool UnityAdsPlugin::show(const std::string& placement) {
  kit_.record("unityads.show " + placement);
  // A copy on purpose: the caller's string may not outlive the callback.
  const std::string name = placement;  // NOLINT(performance-unnecessary-copy-initialization)
  if (!initialised_) {
    const std::string message = "unityads.show " + name + ": the Unity Ads plugin is not initialised";
    kit_.error(message);
    if (UnityAdsListener* listener = listener_)
      listener->onUnityAdsError(UnityAdsError::NotInitialized, message);
    return false;
  }
  if (!ready(name) || kit_.fullScreenBusy()) {
    const std::string message = kit_.fullScreenBusy() ? "placement '" + name + "' cannot show over another ad"
                                                      : "placement '" + name + "' is not ready";
    if (UnityAdsListener* listener = listener_) listener->onUnityAdsError(UnityAdsError::ShowError, message);
    return false;
  }
  // Ready is old news once the video runs.
  announcePending_ = false;
  // The full screen is claimed before the listener hears of the start, so its callback runs with
  // the video already begun.
  kit_.beginFullScreen(AdKit::Owner::UnityAds, AdKind::Video, name);
  if (UnityAdsListener* listener = listener_) listener->onUnityAdsDidStart(name);
  return true;
}

void UnityAdsPlugin::reset() {
  initialised_ = false;
  announcePending_ = false;
  listener_ = nullptr;
  placements_.clear();
}

void UnityAdsPlugin::advance() {
  if (!announcePending_) return;
  // Cleared before the callbacks, so an announcement armed inside one survives for the next
  // advance().
  announcePending_ = false;
  // The loop walks a copy because reset() clears placements_, which would break the iteration if a
  // callback led there.
  const std::vector<std::string> placements = placements_;
  const bool fills = kit_.config().videoReady;
  const unsigned generation = kit_.generation_;
  for (const std::string& p : placements) {
    // A changed kit generation ends the round. It is tested before both callbacks of a placement,
    // since either may be the one that changed it.
    if (kit_.generation_ != generation) return;
    if (UnityAdsListener* listener = listener_) {
      listener->onUnityAdsPlacementStateChanged(
          p, UnityAdsPlacementState::NotAvailable,
          fills ? UnityAdsPlacementState::Ready : UnityAdsPlacementState::NoFill);
    }
    if (kit_.generation_ != generation) return;
    if (fills) {
      if (UnityAdsListener* listener = listener_) listener->onUnityAdsReady(p);
    }
  }
}

void UnityAdsPlugin::finish(const std::string& placement) {
  if (UnityAdsListener* listener = listener_) {
    listener->onUnityAdsDidFinish(placement, UnityAdsFinishState::Completed);
  }
}

void UnityAdsPlugin::click(const std::string& placement) {
  if (UnityAdsListener* listener = listener_) listener->onUnityAdsDidClick(placement);
}

}  // namespace adkit
