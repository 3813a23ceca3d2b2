/*
 * Passes settings to the engine's store, volumes to its audio engine and requests to the host
 * activity through static calls. Little is held here beyond the single instance; the mute reads
 * the shared isMusicOn switch, and the banner squeeze keeps its figure in the settings under
 * "AdScale". SetViewScale() stores a changed figure first and then calls resetViewScale(), which
 * reads it back from the store. The free functions soundOn() and soundOff() let the host reach the
 * mute pair.
 */
#include "game/app/NativeBridge.h"

#include <memory>

#include "bridge/HostBridge.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "game/app/GameGlobals.h"

// The host class path chosen for this build (generated from the deployment settings).
extern const char* const kBuiltInHostActivityClass;

const char* AppActivityPath1 = kBuiltInHostActivityClass;
const char* AppActivityClassName1 = kBuiltInHostActivityClass;

namespace {
// The same levels as in setMusicStatus() and setSoundStatus(); change them together, or the sound
// comes back from an ad at another loudness than the switch gives.
constexpr float kMusicVolumeOn = 0.4f;
constexpr float kEffectsVolumeOn = 1.0f;
}  // namespace

// The pointer is lent: the static keeps ownership, so callers must not delete it.
NativeBridge* NativeBridge::getInstance() {
  // Lives for the process: held here and never released.
  static std::shared_ptr<NativeBridge>* instance =
      new std::shared_ptr<NativeBridge>(std::make_shared<NativeBridge>());
  return instance->get();
}

void NativeBridge::SetUserDefaultInt(const std::string& key, int32_t value) {
  eng::UserDefault::getInstance().setIntegerForKey(key, value);
}
void NativeBridge::SetUserDefaultBool(const std::string& key, bool value) {
  eng::UserDefault::getInstance().setBoolForKey(key, value);
}
void NativeBridge::SetUserDefaultFloat(const std::string& key, float value) {
  eng::UserDefault::getInstance().setFloatForKey(key, value);
}
void NativeBridge::SetUserDefaultString(const std::string& key, const std::string& value) {
  eng::UserDefault::getInstance().setStringForKey(key, value);
}
int32_t NativeBridge::GetUserDefaultInt(const std::string& key) {
  return eng::UserDefault::getInstance().getIntegerForKey(key, 0);
}
bool NativeBridge::GetUserDefaultBool(const std::string& key) {
  return eng::UserDefault::getInstance().getBoolForKey(key, false);
}
float NativeBridge::GetUserDefaultFloat(const std::string& key) {
  return eng::UserDefault::getInstance().getFloatForKey(key, 0.0f);
}
std::string NativeBridge::GetUserDefaultString(const std::string& key) {
  return eng::UserDefault::getInstance().getStringForKey(key, "");
}

void NativeBridge::SetViewScale(float scale, int tag) {
  const float current = GetUserDefaultFloat("AdScale");
  eng::Log::printf(eng::LogLevel::Debug, "main", "Cur View Scale %f", current);
  // An absent "AdScale" reads as 0, so the first nonzero scale always counts as a change.
  // Repeating the stored value returns here, and the one-second animation does not start again.
  if (current == scale) return;
  SetUserDefaultFloat("AdScale", scale);
  eng::Log::printf(eng::LogLevel::Debug, "main", "set View Scale %f = %d", scale, tag);
  resetViewScale();
}

void NativeBridge::resetViewScale() {
  eng::Scene* scene = eng::Director::getInstance().getRunningScene();
  // With no scene running nothing is squeezed, but SetViewScale() has already stored the figure,
  // so a later call can still apply it.
  if (scene == nullptr) return;
  // The banner sits along the bottom of the screen, so the scene shrinks towards the top and
  // leaves the banner its strip; its position still names the bottom-left corner.
  scene->setIgnoreAnchorPointForPosition(true);
  scene->setAnchorPoint({0.5f, 1.0f});
  // Only the height changes: with "AdScale" at 0.9, a scene 640 units high shrinks to 576 and
  // frees 64 at the bottom. The figure must have been stored before, since an absent key would
  // give a height scale of 0.
  scene->runAction(eng::ScaleTo::create(1.0f, 1.0f, GetUserDefaultFloat("AdScale")));
}

// Leaves isMusicOn and isSoundOn alone, so that SoundOn() can still tell what the player chose.
void NativeBridge::SoundOff() {
  auto& audio = eng::AudioEngine::getInstance();
  audio.setBackgroundMusicVolume(0.0f);
  audio.setEffectsVolume(0.0f);
}

void NativeBridge::SoundOn() {
  if (!isMusicOn) return;
  auto& audio = eng::AudioEngine::getInstance();
  audio.setBackgroundMusicVolume(kMusicVolumeOn);
  audio.setEffectsVolume(kEffectsVolumeOn);
}

void NativeBridge::ExitGame() { bridge::callStaticVoid(AppActivityPath1, "AlertDialougeBox", "(I)V", {0}); }

void NativeBridge::ShareMenuOpen(const char* text) {
  // A null text goes out as an empty string, because building a std::string from a null pointer is
  // undefined.
  bridge::callStaticVoid(AppActivityPath1, "callShare", "(Ljava/lang/String;)V",
                         {std::string(text != nullptr ? text : "")});
}

void NativeBridge::SaveToImage(std::string name) {
  bridge::callStaticVoid(AppActivityPath1, "SaveImageToGallery", "(Ljava/lang/String;)V", {std::move(name)});
}

void soundOn() {
  NativeBridge::getInstance();
  NativeBridge::SoundOn();
}

void soundOff() {
  NativeBridge::getInstance();
  NativeBridge::SoundOff();
}
