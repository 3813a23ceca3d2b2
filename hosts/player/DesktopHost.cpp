/*
 * Answers the game's static host calls on a desktop. A call is first matched by class path,
 * method, signature and argument types, then traced with the outcome, and only a match is acted
 * on: a quit flag raised, a picture copied through `copyOut`, or a line printed. Ad events skip
 * the matching and go straight to the trace.
 */
#include "hosts/player/DesktopHost.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "hosts/player/TracedHostBridge.h"

namespace player {
namespace fs = std::filesystem;

DesktopHost::DesktopHost(std::string classPath, std::string outDir, Trace& trace, Confirm confirm)
    : classPath_(std::move(classPath)),
      outDir_(std::move(outDir)),
      trace_(trace),
      confirm_(std::move(confirm)) {}

// Both paths are resolved before they are compared, so a ".." or a symbolic link inside `source`
// can't disguise where the file really lies. The relative path is empty when the two share no
// root, and starts with ".." when the file lies outside.
std::string DesktopHost::copyOut(const std::string& source, const std::string& prefix) {
  std::error_code ec;
  // The game only ever hands over its own screenshot; anything outside the writable folder is
  // not the player's to copy.
  const fs::path writable = fs::weakly_canonical(eng::FileUtils::getInstance().getWritablePath(), ec);
  const fs::path from = fs::weakly_canonical(source, ec);
  const auto rel = from.lexically_relative(writable);
  if (ec || rel.empty() || rel.native().rfind("..", 0) == 0 || !fs::is_regular_file(from, ec)) {
    std::printf("[host] %s: no such file in the writable folder, nothing copied\n", source.c_str());
    return {};
  }
  fs::create_directories(outDir_, ec);
  // The counter is shared by both prefixes and also rises when the copy fails: a share then a save
  // give "share-1-Plumora_PS.png" and "gallery-2-Plumora_PS.png". It starts again with each host
  // object, so a later run into the same folder overwrites.
  const fs::path to =
      fs::path(outDir_) / (prefix + "-" + std::to_string(++copies_) + "-" + from.filename().string());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    std::printf("[host] cannot copy %s to %s: %s\n", from.c_str(), to.c_str(), ec.message().c_str());
    return {};
  }
  return to.string();
}

bool DesktopHost::callStaticVoid(std::string_view classPath, std::string_view method,
                                 std::string_view signature, std::span<const bridge::HostArg> args) {
  auto stringArg = [&]() -> const std::string* {
    return args.size() == 1 ? std::get_if<std::string>(&args[0]) : nullptr;
  };

  bool found = false;
  if (classPath == classPath_) {
    // The argument types are part of the match, so `*stringArg()` in the branches below has a
    // string to point to. A new method needs its entry here as well as its branch.
    found = (method == "AlertDialougeBox" && signature == "(I)V" && args.size() == 1 &&
             std::holds_alternative<int>(args[0])) ||
            ((method == "callShare" || method == "SaveImageToGallery") &&
             signature == "(Ljava/lang/String;)V" && stringArg() != nullptr) ||
            (method == "allLoadAd" && signature == "()V" && args.empty());
  }
  TraceHostCall(trace_, method, signature, args, found);
  if (!found) return false;

  if (method == "AlertDialougeBox") {
    std::printf("[host] exit dialog\n");
    if (confirm_ && confirm_("Quit the game?")) {
      std::printf("[host] exit confirmed: quitting\n");
      quitRequested_ = true;
    } else {
      std::printf("[host] exit not confirmed: playing on\n");
    }
  } else if (method == "callShare") {
    const std::string copy = copyOut(*stringArg(), "share");
    if (!copy.empty()) std::printf("[host] share sheet: the picture is at %s\n", copy.c_str());
  } else if (method == "SaveImageToGallery") {
    // The gallery call names the file relative to the writable folder ("/Plumora_PS.png").
    const std::string copy =
        copyOut(eng::FileUtils::getInstance().getWritablePath() + *stringArg(), "gallery");
    if (!copy.empty()) std::printf("[host] saved to the gallery: %s\n", copy.c_str());
  } else if (method == "allLoadAd") {
    std::printf("[host] ad loading asked for\n");
  }
  std::fflush(stdout);
  // True means the method exists, not that its work succeeded: a failed copy or a declined exit
  // returns true too.
  return true;
}

void DesktopHost::adEvent(std::string_view action, std::string_view placement) {
  trace_.emit("ad", {{"action", Json::str(action)}, {"placement", Json::str(placement)}});
}

}  // namespace player
