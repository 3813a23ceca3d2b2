/*
 * Mirrors the settings file to one key of the browser's storage. open() lays the browser's copy
 * down as the file, then has the settings store's observer call keep(), which reads the file back
 * and hands it over whole.
 */
#include "hosts/web/WebStore.h"

#include <span>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "hosts/web/WebPage.h"

namespace web {

namespace {
constexpr const char* kTag = "store";
}

void WebStore::open(const std::string& path) {
  auto& files = eng::FileUtils::getInstance();
  std::string text;
  if (pageRead(key_, text)) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    if (std::string error; !files.writeFileAtomically(path, bytes, &error)) {
      eng::Log::printf(eng::LogLevel::Error, kTag, "%s: the browser's copy cannot be laid out: %s",
                       path.c_str(), error.c_str());
    }
  }
  auto& store = eng::UserDefault::getInstance();
  // The observer holds this object's address, so the WebStore must live as long as the settings
  // store may call it.
  store.setObserver([this, path](const std::string&, eng::SettingType, const std::string&) { keep(path); });
  // Set only once the browser's copy is in place, so that a read through this path finds the saved
  // settings.
  store.setStorePath(path);
  // A store the launch repaired or laid out new is the browser's from the start too.
  keep(path);
}

void WebStore::keep(const std::string& path) {
  std::string error;
  const auto bytes = eng::FileUtils::getInstance().getDataFromFile(path, &error);
  if (!bytes) return;  // nothing written yet: a first launch before its first setting
  const std::string text(bytes->begin(), bytes->end());
  if (pageStore(key_, text)) {
    refusedSaid_ = false;
    return;
  }
  // Said once per run of refusals: refused, refused, kept, refused logs twice, since a success
  // clears the flag.
  if (!refusedSaid_) {
    eng::Log::printf(eng::LogLevel::Error, kTag,
                     "the browser refused to keep the settings (storage full or switched off): this visit's "
                     "progress is lost on reload");
    refusedSaid_ = true;
  }
}

}  // namespace web
