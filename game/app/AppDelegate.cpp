#include "game/app/AppDelegate.h"

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "game/app/DeploymentSettings.h"
#include "game/app/GameGlobals.h"
#include "game/app/NativeBridge.h"
#include "game/app/SceneTable.h"
#include "game/app/SoundStatus.h"

namespace {

// Never destroyed by the exit handlers: the delegate's destructor reaches into the audio engine,
// whose own static may already be gone by then. Hosts that shut down call destroyAppDelegate().
std::unique_ptr<AppDelegate>& delegateSlot() {
  static auto* slot = new std::unique_ptr<AppDelegate>();
  return *slot;
}

std::string& startOverride() {
  static std::string name;
  return name;
}

constexpr float kMusicVolumeOn = 0.4f;
constexpr float kEffectsVolumeOn = 1.0f;
// Screen pixels per visible design unit above which the twice-size pictures are drawn.
constexpr float kTwiceSizeAbove = 1.25f;

}  // namespace

AppDelegate& appStartHook() {
  eng::Log::debug("main", "start hook: creating the application delegate");
  // Read once here, on the main thread: host threads asking for the AppLovin key only read it.
  Deployment();
  auto& slot = delegateSlot();
  slot.reset();  // the previous delegate goes first, so only one ever exists
  slot = std::make_unique<AppDelegate>();
  return *slot;
}

AppDelegate* currentAppDelegate() { return delegateSlot().get(); }

void destroyAppDelegate() { delegateSlot().reset(); }

AppDelegate::~AppDelegate() { eng::AudioEngine::getInstance().end(); }

void AppDelegate::setStartSceneOverride(std::string className) { startOverride() = std::move(className); }
const std::string& AppDelegate::startSceneOverride() { return startOverride(); }

bool AppDelegate::applicationDidFinishLaunching() {
  eng::Director& director = eng::Director::getInstance();
  // The host gives the screen's size before the surface is ready; without one, the view is made
  // at the design size.
  if (director.getOpenGLView() == nullptr) director.setFrameSize(kDesignSize.width, kDesignSize.height);
  eng::GLView& view = *director.getOpenGLView();

  const DesignFit fit = AdaptScreenToPixels(view.getFrameSize());
  director.setAnimationInterval(1.0 / 60.0);
  view.setDesignResolutionSize(
      kDesignSize.width, kDesignSize.height,
      fit == DesignFit::FixedWidth ? eng::ResolutionPolicy::FixedWidth : eng::ResolutionPolicy::FixedHeight);
  // A screen that draws the design more than a quarter enlarged gets the twice-size pictures
  // (and render textures of twice the pixels), so edges stay sharp; sizes in design units, and
  // so every position and hit test, are the same either way.
  director.setContentScaleFactor(view.getScaleX() > kTwiceSizeAbove ? 2.0f : 1.0f);

  // A banner squeeze belongs to the process that showed the banner: every launch starts unsqueezed.
  NativeBridge::SetUserDefaultFloat("AdScale", 1.0f);

  if (!NativeBridge::GetUserDefaultBool("isGameLaunchFirstTime")) {
    // The defaults fill only what the store lacks: on a first launch that is everything, while a
    // store that lost just its first-launch flag to damage keeps the child's dishes and switches.
    const eng::UserDefault& store = eng::UserDefault::getInstance();
    NativeBridge::SetUserDefaultBool("isGameLaunchFirstTime", true);
    if (!store.hasKey("isMusicOn")) NativeBridge::SetUserDefaultBool("isMusicOn", true);
    if (!store.hasKey("isSoundOn")) NativeBridge::SetUserDefaultBool("isSoundOn", true);
    if (!store.hasKey("LevelComplate")) NativeBridge::SetUserDefaultInt("LevelComplate", 1);
  }

  isMusicOn = NativeBridge::GetUserDefaultBool("isMusicOn");
  setMusicStatus(isMusicOn ? 1.0f : 0.0f);
  isSoundOn = NativeBridge::GetUserDefaultBool("isSoundOn");
  setSoundStatus(isSoundOn ? 1.0f : 0.0f);

  std::shared_ptr<eng::Scene> first;
  if (!startOverride().empty()) {
    first = CreateGameScene(startOverride());
    if (!first)
      eng::Log::error("main",
                      "no scene '" + startOverride() + "' in the scene table: starting the first scene");
  }
  if (!first) first = CreateGameScene(FirstGameSceneName());
  // A first scene that could not be made: an empty scene keeps the loop running.
  if (!first) first = eng::Scene::create();
  director.runWithScene(first);
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  eng::Director::getInstance().stopAnimation();
  auto& audio = eng::AudioEngine::getInstance();
  audio.setBackgroundMusicVolume(0.0f);
  audio.setEffectsVolume(0.0f);
}

void AppDelegate::applicationWillEnterForeground() {
  eng::Director::getInstance().startAnimation();
  if (!isMusicOn) return;
  auto& audio = eng::AudioEngine::getInstance();
  audio.setBackgroundMusicVolume(kMusicVolumeOn);
  audio.setEffectsVolume(kEffectsVolumeOn);
}
