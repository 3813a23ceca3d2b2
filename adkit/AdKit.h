// The ad kit: owns the AdMob, Unity Ads and mediation plugins, the kit's virtual clock, the
// record of every call the app made, and what is on screen. Nothing here reads a clock: time
// moves only by update(dt) from the owner, and every listener callback runs inside update() or
// inside the plugin call that caused it, on the caller's thread. Single-threaded: the owner calls
// everything from one thread (the game's main thread).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "adkit/AdKind.h"
#include "adkit/AdKitConfig.h"
#include "adkit/AdMobPlugin.h"
#include "adkit/MediationPlugin.h"
#include "adkit/UnityAdsPlugin.h"

namespace adkit {

// What a player draws: the banner strip along the bottom and the full-screen card.
struct AdKitScreen {
  bool bannerShowing = false;
  std::string bannerPlacement;
  int bannerHeightPixels = 0;  // screen pixels; 0 when no banner shows

  bool fullScreenShowing = false;
  std::string fullScreenPlacement;
  AdKind fullScreenKind = AdKind::Interstitial;
  double fullScreenSeconds = 0;  // virtual seconds the ad has been on screen
};

class AdKit {
 public:
  using CallObserver = std::function<void(std::string_view call)>;
  using ErrorSink = std::function<void(std::string_view message)>;

  explicit AdKit(AdKitConfig config = {});
  AdKit(const AdKit&) = delete;
  AdKit& operator=(const AdKit&) = delete;

  // The kit of the process, for code that cannot be handed one (the game's ad network). It starts
  // with the default config; its owner (the player, a test) reset()s it before use.
  static AdKit& shared();

  // Back to a fresh kit with `config`: plugins uninitialised, listeners cleared, clock at 0, call
  // record emptied, nothing on screen, and no callback fired. The call observer and the error sink
  // stay. Safe from inside a callback.
  void reset(AdKitConfig config);
  const AdKitConfig& config() const { return config_; }

  AdMobPlugin& admob() { return admob_; }
  UnityAdsPlugin& unityAds() { return unityAds_; }
  MediationPlugin& mediation() { return mediation_; }

  // Advances the kit's clock by `dt` seconds (finite, >= 0) and fires what falls due: loads that
  // end, ads announced as ready, a full-screen ad that closes itself. A bad dt is reported and
  // changes nothing.
  void update(double dt);
  double now() const { return now_; }  // virtual seconds since construction or reset

  // The user's hands on the ads a player draws. userClosedAd() ends the full-screen ad (its
  // dismissal callbacks, a granted reward first); userClickedAd() clicks it without closing it;
  // userClickedBanner() clicks the banner strip. Each returns false when there is nothing to act on.
  bool userClosedAd();
  bool userClickedAd();
  bool userClickedBanner();

  AdKitScreen screen() const;

  // Every call the app made, as short texts in order: "admob.cache gameover",
  // "admob.isAvailable home -> no", "unityads.show video". The observer sees each as it happens.
  const std::vector<std::string>& calls() const { return calls_; }
  void setCallObserver(CallObserver observer) { observer_ = std::move(observer); }

  // Misuse (a call before init, an unknown placement, a bad dt) is reported here, one line each,
  // starting "adkit: "; stderr when no sink is set.
  void setErrorSink(ErrorSink sink) { errorSink_ = std::move(sink); }

 private:
  friend class AdMobPlugin;
  friend class UnityAdsPlugin;
  friend class MediationPlugin;

  enum class Owner { AdMob, UnityAds };
  struct FullScreen {
    bool active = false;
    Owner owner = Owner::AdMob;
    AdKind kind = AdKind::Interstitial;
    std::string placement;
    double shownAt = 0;
  };

  void record(const std::string& call);
  void error(const std::string& message);
  bool fullScreenBusy() const { return fullScreen_.active; }
  void beginFullScreen(Owner owner, AdKind kind, const std::string& placement);

  AdKitConfig config_;
  double now_ = 0;
  std::vector<std::string> calls_;
  CallObserver observer_;
  ErrorSink errorSink_;
  FullScreen fullScreen_;
  // Bumped by reset(): a run of callbacks stops when a callback has reset the kit under it.
  unsigned generation_ = 0;
  AdMobPlugin admob_;
  UnityAdsPlugin unityAds_;
  MediationPlugin mediation_;
};

// Two loads due at the same virtual moment differ by rounding when time comes in 1/60 s steps;
// anything within this many seconds of its due time is due.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace adkit
