/*
 * Takes the host's ad callbacks: closing a full-screen ad first gets the kit ticking again, then
 * restores the sound.
 */
#include "game/ads/AdEntryPoints.h"

#include "game/ads/AdNetwork.h"
#include "game/app/DeploymentSettings.h"
#include "game/app/NativeBridge.h"

void bannerAdNotShow() {}

std::string applovinIdSet() { return Deployment().appLovinKey.reveal(); }

void rewardAdShowDone() {}

void rewardAdShowFailed() {}

void fulladCloseAnroid() {
  AdNetwork::getInstance();
  NativeBridge::SoundOn();
}
