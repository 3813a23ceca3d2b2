/*
 * Checks a web address and passes it to a handler that the host program installs. openURL runs
 * checkAddress first, so a handler only sees an address that passed, and it returns the handler's
 * own answer. A refused address, or one with no handler to take it, gives a log line and false.
 */
#include "engine/platform/UrlOpener.h"

#include <cctype>
#include <cstdio>
#include <utility>

#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr const char* kTag = "url";
// Longer than any store or policy page; a longer one is almost certainly not a real address.
constexpr size_t kMaxLength = 4096;

UrlOpener::Handler& currentHandler() {
  static UrlOpener::Handler handler;
  return handler;
}

// The address as it may appear in a log line: control bytes shown as \xHH so that an address
// cannot forge extra log lines.
std::string printable(const std::string& text) {
  // At most 200 bytes of the input are shown. Quotes and backslashes are escaped too, so the
  // closing quote in the log line and the \x forms stay unambiguous.
  std::string out;
  const size_t shown = text.size() < 200 ? text.size() : 200;
  for (size_t i = 0; i < shown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
      out += buffer;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (shown < text.size()) out += "...";
  return out;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string UrlOpener::checkAddress(const std::string& address) {
  if (address.empty()) return "the address is empty";
  if (address.size() > kMaxLength) return "the address is longer than 4096 bytes";
  for (const char ch : address) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7f) return "the address holds a space or a control byte";
  }
  size_t rest;
  if (startsWithNoCase(address, "https://")) {
    rest = 8;
  } else if (startsWithNoCase(address, "http://")) {
    rest = 7;
  } else {
    return "only http:// and https:// addresses are opened";
  }
  // After the scheme, "user@host:80/p" is cut to "user@host:80" and then to "host:80", which
  // passes. "user@:80" leaves ":80", a port without a host, and is refused.
  const size_t authorityEnd = address.find_first_of("/?#", rest);
  std::string authority =
      address.substr(rest, authorityEnd == std::string::npos ? std::string::npos : authorityEnd - rest);
  if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  if (authority.empty() || authority[0] == ':') return "the address names no host";
  return {};
}

bool UrlOpener::openURL(const std::string& address) {
  if (const std::string problem = checkAddress(address); !problem.empty()) {
    Log::printf(LogLevel::Error, kTag, "openURL refused \"%s\": %s", printable(address).c_str(),
                problem.c_str());
    return false;
  }
  if (const Handler& handler = currentHandler()) return handler(address);
  Log::printf(LogLevel::Info, kTag, "openURL \"%s\": no host is attached to open it",
              printable(address).c_str());
  return false;
}

UrlOpener::Handler UrlOpener::setHandler(Handler handler) {
  // The previous handler is handed back so that a caller can restore it later.
  return std::exchange(currentHandler(), std::move(handler));
}

}  // namespace eng
