// The kit's Unity Ads plugin: video placements by name. After init every placement is ready when
// the kit's config says videos fill; a video shows until AdKit::userClosedAd() or its auto-close
// and is ready again afterwards. Owned by AdKit; the listener is not owned.
#pragma once

#include <string>
#include <vector>

#include "adkit/UnityAdsListener.h"

namespace adkit {

class AdKit;

class UnityAdsPlugin {
 public:
  explicit UnityAdsPlugin(AdKit& kit) : kit_(kit) {}
  UnityAdsPlugin(const UnityAdsPlugin&) = delete;
  UnityAdsPlugin& operator=(const UnityAdsPlugin&) = delete;

  // `placements` are announced at the next update (unless a video starts first):
  // onUnityAdsPlacementStateChanged, then onUnityAdsReady when videos fill. Other names may be shown too. A
  // second init is reported and changes nothing.
  void init(const std::vector<std::string>& placements = {});
  bool isInitialised() const { return initialised_; }

  void setListener(UnityAdsListener* listener);  // nullptr stops callbacks; may change inside one
  UnityAdsListener* listener() const { return listener_; }

  bool isAvailable(const std::string& placement);
  // Starts the video (onUnityAdsDidStart from inside this call); a video that is not available
  // gives onUnityAdsError instead. Returns whether it started.
  bool show(const std::string& placement);

 private:
  friend class AdKit;

  void reset();
  void advance();
  void finish(const std::string& placement);
  void click(const std::string& placement);
  bool ready(const std::string& placement) const;

  AdKit& kit_;
  bool initialised_ = false;
  bool announcePending_ = false;
  UnityAdsListener* listener_ = nullptr;
  std::vector<std::string> placements_;
};

}  // namespace adkit
