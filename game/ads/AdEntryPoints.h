// The host activity's ad callbacks into the game: native methods of the host class, exported by
// the JNI glue. The void ones are queued onto the engine's main thread by the glue before they
// run here; applovinIdSet runs on the host's thread and only reads the deployment settings,
// which are fixed once the game has started its ads.
#pragma once

#include <string>

// The host could not show its banner: nothing to do, the kit's banner is the game's own.
void bannerAdNotShow();
// The AppLovin SDK key of this deployment, for the host's own ad loading.
std::string applovinIdSet();
// The host's rewarded ad finished, or failed: the game grants nothing for either.
void rewardAdShowDone();
void rewardAdShowFailed();
// The host's full-screen ad has closed: the sound comes back (only when the music switch is on).
void fulladCloseAnroid();
