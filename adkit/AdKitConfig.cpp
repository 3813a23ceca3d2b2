/*
 * Turns option text into an AdKitConfig and back. applyAdKitOptions() splits the list at commas
 * and applyItem() picks a parser by key. The parsers write straight into the config they are
 * given, sometimes before they find an error, so the public functions work on a copy and assign it
 * to the caller's config once all of it has parsed. describeAdKitConfig() writes the same grammar
 * in the other direction.
 */
#include "adkit/AdKitConfig.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace adkit {

// Short, and anything unprintable as '?', so a stray argument cannot flood or break the line.
std::string shownOptionText(std::string_view text) {
  constexpr size_t kShown = 32;
  std::string out;
  // Works on bytes, so a UTF-8 character of three bytes shows as three '?'.
  for (const char c : text.substr(0, kShown)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (text.size() > kShown) out += "...";
  return out;
}

namespace {

// Keeps empty parts and returns at least one: "a,,b" gives "a", "" and "b", and "" gives one empty
// part. parseFill() relies on this when it reads f[0]. The parts are views into the text, which
// must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Seconds of virtual time: a finite number >= 0, written in full ("3", "0.5").
bool parseSeconds(std::string_view text, double* out, std::string* why) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it can't use, so the end check is what rejects "3s".
  // It also accepts "inf" and "nan", hence the isfinite test.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      value < 0) {
    *why = "SECONDS must be a number >= 0, got '" + shownOptionText(text) + "'";
    return false;
  }
  *out = value;
  return true;
}

bool parseHeight(std::string_view text, int* out, std::string* why) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for int is caught through ec, and "100px" through the end check.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value <= 0 || value > 4096) {
    *why = "HEIGHT must be a whole number of pixels from 1 to 4096, got '" + shownOptionText(text) + "'";
    return false;
  }
  *out = value;
  return true;
}

// none | no-fill | ready | late:S | fail:S; a banner also takes ready:H and needs late:S:H.
bool parseFill(std::string_view value, bool banner, Fill* fill, int* height, std::string* why) {
  std::vector<std::string_view> f = split(value, ':');
  // The word and the number of parts must both match; "none:3" or an interstitial "ready:50" drops
  // through to the message at the end.
  const std::string_view word = f[0];
  // A banner that never shows has no height: an earlier one given goes back to the default.
  const auto noHeight = [height] {
    if (height) *height = AdKitConfig{}.bannerHeightPixels;
  };
  if ((word == "none" || word == "no-fill") && f.size() == 1) {
    *fill = Fill::noFill();
    // describeAdKitConfig() prints no height for this mode, so a height kept here would be lost
    // when its text is parsed again.
    noHeight();
    return true;
  }
  if (word == "ready" && (f.size() == 1 || (banner && f.size() == 2))) {
    *fill = Fill::ready();
    // A plain "ready" leaves the height alone: after "banner=ready:50,banner=ready" it is still
    // 50.
    return f.size() == 1 || parseHeight(f[1], height, why);
  }
  if (word == "late" && f.size() == (banner ? 3u : 2u)) {
    // The mode is set before the numbers are checked, so a bad number leaves the fill half
    // changed; the callers' working copy keeps that from reaching the real config. "late:3:100"
    // splits into "late", "3" and "100", giving 3 seconds and 100 pixels.
    fill->mode = Fill::Mode::Late;
    return parseSeconds(f[1], &fill->seconds, why) && (!banner || parseHeight(f[2], height, why));
  }
  if (word == "fail" && f.size() == 2) {
    fill->mode = Fill::Mode::Fail;
    if (!parseSeconds(f[1], &fill->seconds, why)) return false;
    noHeight();
    return true;
  }
  *why = banner ? "expected none, ready[:HEIGHT], late:SECONDS:HEIGHT or fail:SECONDS"
                : "expected none, ready, late:SECONDS or fail:SECONDS";
  return false;
}

bool applyItem(std::string_view item, AdKitConfig& c, std::string* why) {
  if (item == "no-fill") {
    // Replaces the whole config, not just the fills: in "reward=deny,no-fill" the reward goes back
    // to its default, granted. Items that follow build on the new values.
    c = AdKitConfig::nothingFills();
    return true;
  }
  // The first '=' divides key from value; a later one stays in the value and fails there.
  const size_t eq = item.find('=');
  if (eq == std::string_view::npos) {
    *why = "expected KEY=VALUE or no-fill";
    return false;
  }
  const std::string_view key = trim(item.substr(0, eq));
  const std::string_view value = trim(item.substr(eq + 1));
  if (key == "banner") return parseFill(value, true, &c.banner, &c.bannerHeightPixels, why);
  if (key == "interstitial") return parseFill(value, false, &c.interstitial, nullptr, why);
  if (key == "rewarded") return parseFill(value, false, &c.rewarded, nullptr, why);
  if (key == "reward") {
    if (value == "grant" || value == "deny") {
      c.rewardGranted = value == "grant";
      return true;
    }
    *why = "expected grant or deny";
    return false;
  }
  if (key == "video") {
    if (value == "ready" || value == "none") {
      c.videoReady = value == "ready";
      return true;
    }
    *why = "expected ready or none";
    return false;
  }
  if (key == "close") {
    if (value == "click") {
      // Zero is how the config says that ads don't close by themselves.
      c.autoCloseSeconds = 0;
      return true;
    }
    if (value.starts_with("auto:")) {
      double s = 0;
      if (!parseSeconds(value.substr(5), &s, why)) return false;
      // parseSeconds() accepts 0, but a stored 0 would mean close=click, so it is refused here.
      if (s <= 0) {
        *why = "auto-close needs SECONDS > 0 (close=click keeps the ad until it is clicked)";
        return false;
      }
      c.autoCloseSeconds = s;
      return true;
    }
    *why = "expected click or auto:SECONDS";
    return false;
  }
  *why = "unknown key; the keys are banner, interstitial, rewarded, reward, video and close";
  return false;
}

std::string seconds(double s) {
  char buffer[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same double, so
  // 0.5 gives "0.5" and no time is lost to rounding.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, s);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string describeFill(const Fill& fill) {
  switch (fill.mode) {
    case Fill::Mode::NoFill:
      return "none";
    case Fill::Mode::Ready:
      return "ready";
    case Fill::Mode::Late:
      return "late:" + seconds(fill.seconds);
    case Fill::Mode::Fail:
      return "fail:" + seconds(fill.seconds);
  }
  return "?";
}

}  // namespace

AdKitConfig AdKitConfig::nothingFills() {
  AdKitConfig c;
  c.banner = c.interstitial = c.rewarded = Fill::noFill();
  c.videoReady = false;
  return c;
}

bool applyAdKitOption(std::string_view item, AdKitConfig& config, std::string* why) {
  // The copy shields the caller's config from a parser that fails halfway; why may be null.
  AdKitConfig result = config;
  std::string reason;
  if (!applyItem(trim(item), result, &reason)) {
    if (why) *why = reason;
    return false;
  }
  config = result;
  return true;
}

bool applyAdKitOptions(std::string_view options, AdKitConfig& config, std::string* error) {
  AdKitConfig result = config;
  // split() would turn a blank list into one empty item, which applyItem() rejects. An empty item
  // inside a longer list, as after a trailing comma, is still an error.
  if (trim(options).empty()) return true;
  for (std::string_view raw : split(options, ',')) {
    const std::string_view item = trim(raw);
    std::string why;
    // Each item sees the result of those before it, which is what makes later ones win.
    if (!applyItem(item, result, &why)) {
      if (error) *error = "ad option '" + shownOptionText(item) + "': " + why;
      return false;
    }
  }
  config = result;
  return true;
}

std::optional<AdKitConfig> parseAdKitConfig(std::string_view options, std::string* error) {
  AdKitConfig config;
  if (!applyAdKitOptions(options, config, error)) return std::nullopt;
  return config;
}

std::string describeAdKitConfig(const AdKitConfig& c) {
  std::string banner = describeFill(c.banner);
  // The height is written for the two modes whose syntax takes one; the parser requires it for
  // late.
  if (c.banner.mode == Fill::Mode::Ready || c.banner.mode == Fill::Mode::Late) {
    banner += ":" + std::to_string(c.bannerHeightPixels);
  }
  return "banner=" + banner + ",interstitial=" + describeFill(c.interstitial) +
         ",rewarded=" + describeFill(c.rewarded) + ",reward=" + (c.rewardGranted ? "grant" : "deny") +
         ",video=" + (c.videoReady ? "ready" : "none") +
         ",close=" + (c.autoCloseSeconds > 0 ? "auto:" + seconds(c.autoCloseSeconds) : std::string("click"));
}

}  // namespace adkit
