/*
 * Answers the game's calls to named static host methods with what a page can do: ask about
 * quitting, share a file or download it. callStaticVoid matches class, method, signature and
 * arguments together, reports the call to the page, then refuses it or acts on it. The two file
 * methods go through writableFile first, and ad events reach the page by the same pageEvent call.
 */
#include "hosts/web/WebHostBridge.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "hosts/player/Trace.h"
#include "hosts/web/WebPage.h"

namespace web {

namespace {
constexpr const char* kTag = "host";

// The file a host call names, in the writable folder: the game hands over its own screenshot
// only, by full path (share) or relative to the folder (save to gallery).
std::string writableFile(const std::string& named) {
  const std::string& writable = eng::FileUtils::getInstance().getWritablePath();
  // rfind from position 0 tests for a prefix: with the folder /data, /data/a.png stays as it is
  // and a.png becomes /data/a.png.
  std::string path = named.rfind(writable, 0) == 0 ? named : writable + "/" + named;
  std::string error;
  // The read only checks that the file can be had; callers take the empty string as failure.
  if (!eng::FileUtils::getInstance().getDataFromFile(path, &error)) {
    eng::Log::printf(eng::LogLevel::Error, kTag, "%s: not in the writable folder (%s): nothing handed over",
                     named.c_str(), error.c_str());
    return {};
  }
  return path;
}

std::string baseName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

bool WebHostBridge::callStaticVoid(std::string_view classPath, std::string_view method,
                                   std::string_view signature, std::span<const bridge::HostArg> args) {
  // Null unless the sole argument is a string; the match below demands non-null for both file
  // methods, so they can dereference it.
  const std::string* text = args.size() == 1 ? std::get_if<std::string>(&args[0]) : nullptr;
  bool found = false;
  if (classPath == classPath_) {
    found = (method == "AlertDialougeBox" && signature == "(I)V" && args.size() == 1 &&
             std::holds_alternative<int>(args[0])) ||
            ((method == "callShare" || method == "SaveImageToGallery") &&
             signature == "(Ljava/lang/String;)V" && text != nullptr) ||
            (method == "allLoadAd" && signature == "()V" && args.empty());
  }
  using player::Json;
  // Sent before the refusal, so the page hears of unmatched calls too, with found false.
  pageEvent("host", Json::object({{"method", Json::str(method)},
                                  {"signature", Json::str(signature)},
                                  {"found", Json::boolean(found)}})
                        .text);
  if (!found) {
    eng::Log::printf(eng::LogLevel::Error, kTag, "%.*s.%.*s%.*s: the page has no such host method",
                     static_cast<int>(classPath.size()), classPath.data(), static_cast<int>(method.size()),
                     method.data(), static_cast<int>(signature.size()), signature.data());
    return false;
  }

  std::string said;
  if (method == "AlertDialougeBox") {
    pageAskExit("Quit the game?");
    said = "exit dialog shown";
  } else if (method == "callShare") {
    const std::string file = writableFile(*text);
    // Still true: the method exists, and writableFile has logged the failure. False means no
    // method matched.
    if (file.empty()) return true;
    said = "share: " + pageShare(file, "Pasta Kitchen");
  } else if (method == "SaveImageToGallery") {
    const std::string file = writableFile(*text);
    if (file.empty()) return true;
    said = "save: " + pageDownload(file, baseName(file));
  } else {
    // Only allLoadAd gets here, so a method newly added to the match needs its own branch above.
    said = "ad loading asked for";
  }
  eng::Log::write(eng::LogLevel::Info, kTag, said);
  return true;
}

void WebHostBridge::adEvent(std::string_view action, std::string_view placement) {
  using player::Json;
  pageEvent("ad", Json::object({{"action", Json::str(action)}, {"placement", Json::str(placement)}}).text);
}

}  // namespace web
