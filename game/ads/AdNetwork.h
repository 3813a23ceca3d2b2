// The game's single point of contact with advertising: it starts the host's own ad loading,
// initialises and drives the ad-plugin kit (banner, interstitial, rewarded and Unity video
// placements), squeezes the running scene to make room for a late banner, and silences the game
// while a full-screen ad covers it. Created on first use and kept for the process.
// Everything runs on the engine's main thread: the kit is advanced from the engine's scheduler
// every frame, so its listener callbacks arrive there too.
#pragma once

#include <string>

#include "adkit/AdMobListener.h"
#include "adkit/UnityAdsListener.h"
#include "engine/scene/Layer.h"

// Placement names the kit knows the game's ads by.
inline constexpr const char* kBannerPlacement = "home";  // AdMob banner, shown for the rest of the process
inline constexpr const char* kInterstitialPlacement =
    "gameover";                                                // AdMob interstitial of every loading screen
inline constexpr const char* kRewardedPlacement = "rewarded";  // AdMob rewarded video, cached at start-up
inline constexpr const char* kVideoPlacement = "video";        // Unity Ads video

// Derives from the engine's layer but is never added to a scene.
class AdNetwork : public eng::Layer, public adkit::AdMobListener, public adkit::UnityAdsListener {
 public:
  // The one instance; also makes sure the kit is advanced every frame by the running director
  // (a fresh director, as in a test, is picked up at the next call).
  static AdNetwork* getInstance();

  // Asks the host activity to load its own (AppLovin) ads: static "allLoadAd" "()V".
  static void AndroidAllAdLoad();
  // Initialises the kit's AdMob plugin (with the deployment's ad unit ids), then Unity Ads, then
  // mediation. Once per process: a second call changes nothing.
  static void initAdKit();
  // Listens to AdMob and Unity Ads, caches "gameover", "home" and "rewarded", shows the banner.
  static void loadAdKit();
  // Shows the banner when the kit has one; otherwise waits for it (banner pending) and caches it.
  static void showAdMobBannerAd();
  // Shows the interstitial when the kit has one ready this moment; otherwise nothing.
  static void showAdMobFullAd();

  bool isBannerPending() const { return bannerPending_; }
  // Back to a fresh network (banner not pending, nothing listened to). Tests only.
  static void resetForTest();

  // --- AdMob listener -------------------------------------------------------------------------
  void onAdReceived(const std::string& placement) override;
  void onAdFailedToReceive(const std::string& placement, const std::string& error) override;
  void onAdWillPresentScreen(const std::string& placement) override;
  void onAdWillDismissScreen(const std::string& placement) override;
  void onAdDidDismissScreen(const std::string& placement) override;
  void onReward(const std::string& placement, const std::string& currency, double amount) override;
  void onAdWillLeaveApplication(const std::string& placement) override;

  // --- Unity Ads listener ---------------------------------------------------------------------
  void onUnityAdsReady(const std::string& placement) override;
  void onUnityAdsDidStart(const std::string& placement) override;
  void onUnityAdsDidFinish(const std::string& placement, adkit::UnityAdsFinishState state) override;
  void onUnityAdsDidClick(const std::string& placement) override;
  void onUnityAdsPlacementStateChanged(const std::string& placement, adkit::UnityAdsPlacementState oldState,
                                       adkit::UnityAdsPlacementState newState) override;
  void onUnityAdsError(adkit::UnityAdsError error, const std::string& message) override;

  AdNetwork() = default;

 private:
  void keepKitTicking();
  // Squeezes the running scene vertically so that a banner `heightPixels` tall fits under it.
  static void squeezeForBanner(int heightPixels);

  bool bannerPending_ = false;
};
