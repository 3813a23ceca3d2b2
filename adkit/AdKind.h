// The kinds of ad the kit serves. A placement has one kind for its whole life.
#pragma once

namespace adkit {

enum class AdKind {
  Banner,        // a strip along the bottom of the screen; stays until hidden
  Interstitial,  // full screen until the user closes it
  Rewarded,      // full screen; may grant a reward before it closes
  Video,         // a Unity Ads video; full screen until it finishes
};

// "banner", "interstitial", "rewarded", "video".
const char* adKindName(AdKind kind);

inline bool isFullScreen(AdKind kind) { return kind != AdKind::Banner; }

}  // namespace adkit
