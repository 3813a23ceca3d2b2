#include "adkit/PlayerAdOptions.h"

#include <iterator>
#include <string>

namespace adkit {
namespace {

// Player option -> the key it stands for in an option list ("" for the whole list).
struct OptionKey {
  std::string_view option;
  std::string_view key;
};
constexpr OptionKey kOptions[] = {
    {"--ads", "banner"},
    {"--interstitial", "interstitial"},
    {"--rewarded", "rewarded"},
    {"--reward", "reward"},
    {"--ad-video", "video"},
    {"--ad-close", "close"},
    {"--adkit", ""},
};

// --ads takes the banner's values and no-fill, which turns off the whole kit; its usage and its
// error name the same words, from here.
constexpr std::string_view kAdsWords[] = {"no-fill", "none", "ready[:HEIGHT]", "late:SECONDS:HEIGHT",
                                          "fail:SECONDS"};

std::string adsWords(std::string_view between, std::string_view last) {
  std::string out;
  const std::size_t n = std::size(kAdsWords);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) out += i + 1 == n ? last : between;
    out += kAdsWords[i];
  }
  return out;
}

}  // namespace

bool isPlayerAdOption(std::string_view name) {
  for (const OptionKey& o : kOptions) {
    if (o.option == name) return true;
  }
  return false;
}

bool applyPlayerAdOption(std::string_view name, std::string_view value, AdKitConfig& config,
                         std::string* error) {
  for (const OptionKey& o : kOptions) {
    if (o.option != name) continue;
    // One value per option: a comma would slip a second setting in under this option's name.
    if (!o.key.empty() && value.find(',') != std::string_view::npos) {
      if (error)
        *error = std::string(name) + " '" + shownOptionText(value) + "': takes one value, without commas";
      return false;
    }
    std::string why;
    if (o.key.empty()) {
      if (applyAdKitOptions(value, config, &why)) return true;
      if (error) *error = std::string(name) + ": " + why;
      return false;
    }
    const bool wholeKit = o.key == "banner" && value == "no-fill";
    const std::string item = wholeKit ? std::string(value) : std::string(o.key) + "=" + std::string(value);
    if (applyAdKitOption(item, config, &why)) return true;
    // The banner's own list of words leaves out no-fill, which only --ads takes.
    if (o.option == "--ads" && why.rfind("expected ", 0) == 0) why = "expected " + adsWords(", ", " or ");
    if (error) *error = std::string(name) + " '" + shownOptionText(value) + "': " + why;
    return false;
  }
  if (error) *error = shownOptionText(name) + ": not an ad option";
  return false;
}

const char* playerAdOptionsUsage() {
  static const std::string usage =
      "  --ads " + adsWords("|", "|") +
      "   banner (none: no banner; no-fill: no ad at all)\n"
      "  --interstitial ready|none|late:SECONDS|fail:SECONDS   full-screen ad of the loading screen\n"
      "  --rewarded ready|none|late:SECONDS|fail:SECONDS       rewarded video\n"
      "  --reward grant|deny                                   whether a closed rewarded ad pays\n"
      "  --ad-video ready|none                                 Unity Ads video\n"
      "  --ad-close click|auto:SECONDS                         how a full-screen ad goes away\n"
      "  --adkit LIST                                          e.g. banner=late:3:100,interstitial=none\n";
  return usage.c_str();
}

}  // namespace adkit
