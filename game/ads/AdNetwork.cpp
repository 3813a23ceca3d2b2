#include "game/ads/AdNetwork.h"

#include <memory>

#include "adkit/AdKit.h"
#include "bridge/HostBridge.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "game/app/DeploymentSettings.h"
#include "game/app/GameGlobals.h"
#include "game/app/NativeBridge.h"

namespace {

// The kit is advanced under this key, with the network as the scheduler's owner.
const std::string kKitTickKey = "AdNetwork.kit";

// The tag SetViewScale logs next to the banner squeeze.
constexpr int kBannerSqueezeTag = 1;

adkit::AdKit& kit() { return adkit::AdKit::shared(); }

bool isPlacement(const std::string& placement, const char* name) { return placement == name; }

}  // namespace

AdNetwork* AdNetwork::getInstance() {
  // Lives for the process: held here and never released.
  static std::shared_ptr<AdNetwork>* instance = new std::shared_ptr<AdNetwork>(std::make_shared<AdNetwork>());
  AdNetwork* network = instance->get();
  network->keepKitTicking();
  return network;
}

void AdNetwork::keepKitTicking() {
  // The network is never part of a scene, so it schedules on the director's scheduler itself;
  // a director that was reset has lost the call and gets it again here.
  eng::Scheduler& scheduler = eng::Director::getInstance().getScheduler();
  if (scheduler.isScheduled(kKitTickKey, this)) return;
  scheduler.schedule([](float dt) { kit().update(dt); }, this, 0.0f, eng::kRepeatForever, 0.0f, kKitTickKey);
}

void AdNetwork::resetForTest() {
  AdNetwork* network = getInstance();
  network->bannerPending_ = false;
  if (kit().admob().listener() == network) kit().admob().setListener(nullptr);
  if (kit().unityAds().listener() == network) kit().unityAds().setListener(nullptr);
}

void AdNetwork::AndroidAllAdLoad() {
  getInstance();
  // The host asks for the AppLovin key (applovinIdSet) on its own thread once it loads; reading
  // the deployment settings here first means that call only ever reads settings already in place.
  Deployment();
  bridge::callStaticVoid(AppActivityClassName1, "allLoadAd", "()V");
}

void AdNetwork::initAdKit() {
  getInstance();
  adkit::AdKit& k = kit();
  if (k.admob().isInitialised()) return;  // the splash of this process already started the kit
  const DeploymentSettings& deployment = Deployment();
  k.admob().init({
      {kBannerPlacement, adkit::AdKind::Banner, deployment.adUnitId(kBannerPlacement)},
      {kInterstitialPlacement, adkit::AdKind::Interstitial, deployment.adUnitId(kInterstitialPlacement)},
      {kRewardedPlacement, adkit::AdKind::Rewarded, deployment.adUnitId(kRewardedPlacement)},
  });
  if (!k.unityAds().isInitialised()) k.unityAds().init({kVideoPlacement});
  if (!k.mediation().isInitialised()) k.mediation().init();
}

void AdNetwork::loadAdKit() {
  AdNetwork* network = getInstance();
  adkit::AdKit& k = kit();
  if (!k.admob().isInitialised()) return;  // initAdKit comes first
  k.admob().setListener(network);
  k.unityAds().setListener(network);
  for (const char* placement : {kInterstitialPlacement, kBannerPlacement, kRewardedPlacement}) {
    k.admob().cache(placement);
    bridge::reportAdEvent("cache", placement);
  }
  showAdMobBannerAd();
}

void AdNetwork::showAdMobBannerAd() {
  AdNetwork* network = getInstance();
  adkit::AdKit& k = kit();
  if (!k.admob().isInitialised()) return;
  if (k.admob().isAvailable(kBannerPlacement)) {
    // Ready before the first scene after the splash: that scene is drawn for the banner from the
    // start, so nothing is squeezed.
    k.admob().show(kBannerPlacement);
    bridge::reportAdEvent("show", kBannerPlacement);
    return;
  }
  network->bannerPending_ = true;
  k.admob().cache(kBannerPlacement);
  bridge::reportAdEvent("cache", kBannerPlacement);
}

void AdNetwork::showAdMobFullAd() {
  getInstance();
  adkit::AdKit& k = kit();
  // Before the splash has started the kit (a scene opened directly) there is no ad to show.
  if (!k.admob().isInitialised() || !k.admob().isAvailable(kInterstitialPlacement)) return;
  k.admob().show(kInterstitialPlacement);
  bridge::reportAdEvent("show", kInterstitialPlacement);
}

void AdNetwork::squeezeForBanner(int heightPixels) {
  const float screenPixels = CurscreenSize.height;
  // A banner of no height, or one that would leave no room for the game (or a screen that was
  // never measured), squeezes nothing: the scene would otherwise vanish or flip over.
  if (heightPixels <= 0 || screenPixels <= 0.0f || static_cast<float>(heightPixels) >= screenPixels) {
    eng::Log::printf(eng::LogLevel::Error, "ads",
                     "banner '%s' is %d pixels tall on a screen %g pixels tall: the scene is not squeezed",
                     kBannerPlacement, heightPixels, static_cast<double>(screenPixels));
    return;
  }
  NativeBridge::SetViewScale(1.0f - static_cast<float>(heightPixels) / screenPixels, kBannerSqueezeTag);
}

// --- AdMob listener ---------------------------------------------------------------------------

void AdNetwork::onAdReceived(const std::string& placement) {
  if (!isPlacement(placement, kBannerPlacement) || !bannerPending_) return;
  adkit::AdKit& k = kit();
  k.admob().show(kBannerPlacement);
  bridge::reportAdEvent("show", kBannerPlacement);
  bannerPending_ = false;
  squeezeForBanner(k.admob().getBannerHeightInPixels(kBannerPlacement));
}

void AdNetwork::onAdFailedToReceive(const std::string& placement, const std::string& /*error*/) {
  // The banner is not asked for again: the game runs unsqueezed without one.
  if (isPlacement(placement, kBannerPlacement) && bannerPending_) bannerPending_ = false;
}

void AdNetwork::onAdWillPresentScreen(const std::string& placement) {
  if (isPlacement(placement, kInterstitialPlacement)) NativeBridge::SoundOff();
}

void AdNetwork::onAdWillDismissScreen(const std::string& placement) {
  if (isPlacement(placement, kRewardedPlacement)) {
    kit().admob().cache(kRewardedPlacement);
    bridge::reportAdEvent("cache", kRewardedPlacement);
  }
}

void AdNetwork::onAdDidDismissScreen(const std::string& placement) {
  if (isPlacement(placement, kRewardedPlacement)) {
    if (!Reward_Success) {
      kit().admob().cache(kRewardedPlacement);
      bridge::reportAdEvent("cache", kRewardedPlacement);
    }
    Reward_Success = false;  // the grant is consumed with the ad
  } else if (isPlacement(placement, kInterstitialPlacement)) {
    NativeBridge::SoundOn();
  }
}

void AdNetwork::onReward(const std::string& /*placement*/, const std::string& /*currency*/,
                         double /*amount*/) {
  Reward_Success = true;
  kit().admob().cache(kRewardedPlacement);
  bridge::reportAdEvent("cache", kRewardedPlacement);
}

void AdNetwork::onAdWillLeaveApplication(const std::string& /*placement*/) {}

// --- Unity Ads listener -----------------------------------------------------------------------

void AdNetwork::onUnityAdsReady(const std::string& /*placement*/) {}

void AdNetwork::onUnityAdsDidStart(const std::string& /*placement*/) { NativeBridge::SoundOff(); }

void AdNetwork::onUnityAdsDidFinish(const std::string& placement, adkit::UnityAdsFinishState /*state*/) {
  if (isPlacement(placement, kVideoPlacement)) NativeBridge::SoundOn();
}

void AdNetwork::onUnityAdsDidClick(const std::string& /*placement*/) {}

void AdNetwork::onUnityAdsPlacementStateChanged(const std::string& /*placement*/,
                                                adkit::UnityAdsPlacementState /*oldState*/,
                                                adkit::UnityAdsPlacementState /*newState*/) {}

void AdNetwork::onUnityAdsError(adkit::UnityAdsError /*error*/, const std::string& /*message*/) {}
