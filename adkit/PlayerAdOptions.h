// The player's command-line options for the ad kit, mapped onto AdKitConfig. The player owns
// its command line; it hands each ad option here and prints playerAdOptionsUsage() in its help.
#pragma once

#include <string>
#include <string_view>

#include "adkit/AdKitConfig.h"

namespace adkit {

// True for the option names handled here: "--ads", "--interstitial", "--rewarded", "--reward",
// "--ad-video", "--ad-close", "--adkit". Each takes one value.
bool isPlayerAdOption(std::string_view name);

// Applies one option to `config`; options apply in the order given, so later ones win:
//   --ads no-fill              nothing fills at all (banner, interstitial, rewarded, video)
//   --ads none                 no banner fills
//   --ads ready[:HEIGHT] | late:SECONDS:HEIGHT | fail:SECONDS      the banner
//   --interstitial / --rewarded  ready | none | late:SECONDS | fail:SECONDS
//   --reward grant|deny   --ad-video ready|none   --ad-close click|auto:SECONDS
//   --adkit LIST          a whole option list, as applyAdKitOptions() reads it
// On a bad value or an unknown name returns false, leaves `config` alone and puts one message that
// names the option in `error` ("--ads: 'late:3' ...").
bool applyPlayerAdOption(std::string_view name, std::string_view value, AdKitConfig& config,
                         std::string* error);

// One line per option, each starting with two spaces and ending in '\n', for the player's usage text.
const char* playerAdOptionsUsage();

}  // namespace adkit
