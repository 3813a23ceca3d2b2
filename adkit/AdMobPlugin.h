// The kit's AdMob plugin: banner, interstitial and rewarded placements by name. A placement
// loads when cached and fills (or fails) as the kit's config says, in the kit's virtual time. A
// shown full-screen ad is used up: cache it again for the next one. The banner stays loaded and
// may be shown and hidden at will. Owned by AdKit; the listener is not owned.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "adkit/AdKind.h"
#include "adkit/AdMobListener.h"

namespace adkit {

class AdKit;

struct AdMobPlacement {
  std::string name;              // the name the app uses, e.g. "home"
  AdKind kind = AdKind::Banner;  // Banner, Interstitial or Rewarded
  std::string adUnitId;          // the network's id for it; may be empty
};

class AdMobPlugin {
 public:
  explicit AdMobPlugin(AdKit& kit) : kit_(kit) {}
  AdMobPlugin(const AdMobPlugin&) = delete;
  AdMobPlugin& operator=(const AdMobPlugin&) = delete;

  // Declares the placements (names unique and non-empty, kinds not Video). A second init, or a bad
  // table, is reported and changes nothing.
  void init(const std::vector<AdMobPlacement>& placements);
  bool isInitialised() const { return initialised_; }

  // The listener gets every callback from now on; nullptr stops them. It may be changed or cleared
  // from inside a callback; the kit never calls a listener after it was replaced.
  void setListener(AdMobListener* listener);
  AdMobListener* listener() const { return listener_; }

  // Starts loading the placement unless it is loading or loaded already.
  void cache(const std::string& placement);
  bool isAvailable(const std::string& placement);
  // A loaded banner starts showing. A loaded full-screen ad covers the screen (onAdWillPresentScreen
  // from inside this call) until AdKit::userClosedAd() or its auto-close; nothing happens when
  // the ad is not loaded or another full-screen ad shows. Returns whether it showed.
  bool show(const std::string& placement);
  // Hides a showing banner; the banner stays loaded.
  void hide(const std::string& placement);
  // The loaded banner's height in screen pixels; 0 when it is not a loaded banner.
  int getBannerHeightInPixels(const std::string& placement);

 private:
  friend class AdKit;

  enum class Load { Idle, Loading, Loaded };
  struct Slot {
    AdKind kind = AdKind::Banner;
    std::string adUnitId;
    Load load = Load::Idle;
    bool willFill = false;       // Loading: how the load ends
    double dueAt = 0;            // Loading: when it ends, kit seconds
    bool announce = false;       // Loaded: onAdReceived not yet sent
    bool showing = false;        // banners
    unsigned long sequence = 0;  // cache order, which breaks ties between loads due together
  };

  void reset();
  void advance(double now);
  void finishFullScreen(const std::string& placement, AdKind kind);
  void leaveApplication(const std::string& placement);
  // The slot of a declared placement, or nullptr after reporting why `call` cannot use it.
  Slot* slotFor(const std::string& call, const std::string& placement);
  const std::string* showingBanner() const;

  AdKit& kit_;
  bool initialised_ = false;
  AdMobListener* listener_ = nullptr;
  std::map<std::string, Slot> slots_;
  unsigned long sequence_ = 0;
};

}  // namespace adkit
