// What the AdMob plugin tells its listener. Every callback runs on the thread that called
// AdKit::update() or the plugin operation that caused it, and gets the placement name.
#pragma once

#include <string>

namespace adkit {

class AdMobListener {
 public:
  virtual ~AdMobListener() = default;

  // The placement has an ad ready: isAvailable() now says yes.
  virtual void onAdReceived(const std::string& placement) = 0;
  // Loading the placement failed; `error` is a short text such as "no fill". Cache it to retry.
  virtual void onAdFailedToReceive(const std::string& placement, const std::string& error) = 0;
  // A full-screen ad is about to cover the app (called from inside show()).
  virtual void onAdWillPresentScreen(const std::string& placement) = 0;
  // The full-screen ad is about to go away, then has gone.
  virtual void onAdWillDismissScreen(const std::string& placement) = 0;
  virtual void onAdDidDismissScreen(const std::string& placement) = 0;
  // A rewarded ad was watched through: `amount` of `currency` is earned. Comes before the dismissal.
  virtual void onReward(const std::string& placement, const std::string& currency, double amount) = 0;
  // The user clicked the ad and is about to leave the app for the advertiser's page.
  virtual void onAdWillLeaveApplication(const std::string& placement) = 0;
};

}  // namespace adkit
