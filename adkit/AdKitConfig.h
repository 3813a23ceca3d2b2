// How the kit behaves: which placements fill, when, how tall the banner is, whether rewards are
// granted and how full-screen ads close. One value for the player and for tests, parsed from a
// short option text such as "banner=late:3:100,interstitial=ready,reward=grant".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace adkit {

// When a cached placement's load ends, counted in virtual seconds from the cache() call.
struct Fill {
  enum class Mode {
    NoFill,  // fails at the next update with "no fill"
    Ready,   // available at once, inside cache(); announced at the next update
    Late,    // arrives after `seconds`
    Fail,    // fails after `seconds` with "no fill"
  };
  Mode mode = Mode::Ready;
  double seconds = 0;  // Late and Fail only; >= 0

  static Fill noFill() { return {Mode::NoFill, 0}; }
  static Fill ready() { return {Mode::Ready, 0}; }
  static Fill late(double s) { return {Mode::Late, s}; }
  static Fill fail(double s) { return {Mode::Fail, s}; }
  bool operator==(const Fill&) const = default;
};

struct AdKitConfig {
  Fill banner;                   // AdMob banner placements
  int bannerHeightPixels = 100;  // screen pixels, > 0
  Fill interstitial;             // AdMob interstitial placements
  Fill rewarded;                 // AdMob rewarded placements
  bool rewardGranted = true;     // a closed rewarded ad grants its reward first
  std::string rewardCurrency = "coins";
  double rewardAmount = 1;
  bool videoReady = true;       // Unity Ads videos are available after init
  double autoCloseSeconds = 0;  // > 0: a full-screen ad closes itself after this long; 0: it
                                // stays until AdKit::userClosedAd()

  // Nothing ever fills: every AdMob load fails and no Unity video is ready.
  static AdKitConfig nothingFills();

  bool operator==(const AdKitConfig&) const = default;
};

// Applies a comma-separated option list to `config`, left to right, so later items win:
//   no-fill                                 nothing fills (as nothingFills())
//   banner=none|ready[:HEIGHT]|late:SECONDS:HEIGHT|fail:SECONDS
//   interstitial=none|ready|late:SECONDS|fail:SECONDS     (rewarded= the same)
//   reward=grant|deny      video=ready|none      close=click|auto:SECONDS
// On a bad item returns false, leaves `config` as it was and puts one message naming the item in
// `error`. An empty list changes nothing.
bool applyAdKitOptions(std::string_view options, AdKitConfig& config, std::string* error);

// Applies one item of such a list; on a bad item returns false, changes nothing and puts the
// reason alone in `why` ("SECONDS must be a number >= 0, got 'x'").
bool applyAdKitOption(std::string_view item, AdKitConfig& config, std::string* why);

// The same from the defaults; nullopt (with `error`) on a bad item.
std::optional<AdKitConfig> parseAdKitConfig(std::string_view options, std::string* error);

// Option text as the kit's error messages show it: at most 32 bytes, unprintable bytes as '?'.
std::string shownOptionText(std::string_view text);

// The option list that gives `config` back (for logs and traces), e.g.
// "banner=late:3:100,interstitial=ready,rewarded=ready,reward=grant,video=ready,close=click".
// The reward currency and amount have no option and are left out.
std::string describeAdKitConfig(const AdKitConfig& config);

}  // namespace adkit
