// Test entry points of the JNI library's test copies: the Java stand-in of the host activity
// starts the engine headless at a screen size, steps its frames on the calling (main) thread, and
// makes the game call the host. For the GL surface entry points it makes a GL context current on
// its thread (plain Java has no EGL) and reads back what was drawn into it. The exported names
// come from the build (PASTA_JNI_NAME_*).
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridge/HostBridge.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/gles/HeadlessGlContext.h"
#include "engine/storage/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameGlobals.h"
#include "game/app/NativeBridge.h"
#include "game/app/SceneTable.h"
#include "game/app/SoundStatus.h"
#include "game/screens/MainScreen.h"
#include "hosts/core/EngineHost.h"

namespace {

// Every run of the test is a fresh install, without speakers.
void freshInstall(JNIEnv* env, jstring dataDir) {
  const char* dir = env->GetStringUTFChars(dataDir, nullptr);
  const std::string data = dir;
  env->ReleaseStringUTFChars(dataDir, dir);
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  eng::FileUtils::getInstance().setSearchPaths({JVM_TEST_ASSETS_DIR});
  eng::FileUtils::getInstance().setWritablePath(data);
  eng::UserDefault::getInstance().setStorePath(data + "/UserDefault.store");
  eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::SilentAudioBackend>());
}

// The GL surface's context: the stand-in for a GL surface view's window.
std::unique_ptr<eng::gles::HeadlessGlContext> glContext;

}  // namespace

extern "C" {

JNIEXPORT void JNICALL PASTA_JNI_NAME_testStart(JNIEnv* env, jclass, jint width, jint height,
                                                jstring dataDir) {
  freshInstall(env, dataDir);
  // JNI_OnLoad made the delegate; the surface is ready now, and this thread is the engine's.
  hostcore::EngineHost::instance().surfaceCreated(width, height);
}

// A fresh install for a host that brings its surface up itself; returns the asset folder.
JNIEXPORT jstring JNICALL PASTA_JNI_NAME_testFreshInstall(JNIEnv* env, jclass, jstring dataDir) {
  freshInstall(env, dataDir);
  return env->NewStringUTF(JVM_TEST_ASSETS_DIR);
}

// A new GL context of `width` x `height` pixels, current on this thread; the old one (if any) is
// destroyed first, as a lost context is. Null, or why EGL gives none.
JNIEXPORT jstring JNICALL PASTA_JNI_NAME_testGlContext(JNIEnv* env, jclass, jint width, jint height) {
  glContext.reset();
  std::string why;
  glContext = eng::gles::HeadlessGlContext::create(&why, width, height);
  return glContext ? nullptr : env->NewStringUTF(why.c_str());
}

JNIEXPORT void JNICALL PASTA_JNI_NAME_testGlDrop(JNIEnv*, jclass) { glContext.reset(); }

// Framebuffer 0 of the current context as 0xAARRGGBB ints, rows top to bottom (GL's go up).
JNIEXPORT jintArray JNICALL PASTA_JNI_NAME_testGlReadPixels(JNIEnv* env, jclass, jint width, jint height) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<jint> argb(static_cast<std::size_t>(width) * height);
  for (jint y = 0; y < height; ++y) {
    const std::uint8_t* row = rgba.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
    for (jint x = 0; x < width; ++x) {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
      argb[static_cast<std::size_t>(y) * width + x] = static_cast<jint>(
          std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
    }
  }
  jintArray out = env->NewIntArray(static_cast<jsize>(argb.size()));
  env->SetIntArrayRegion(out, 0, static_cast<jsize>(argb.size()), argb.data());
  return out;
}

// Magenta over framebuffer 0: what a swapped window buffer may hold before the next frame.
JNIEXPORT void JNICALL PASTA_JNI_NAME_testGlScribble(JNIEnv*, jclass) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

// The pixel-buffer frame of this moment, without running the game.
JNIEXPORT jboolean JNICALL PASTA_JNI_NAME_testDrawPixels(JNIEnv* env, jclass, jintArray pixels) {
  hostcore::EngineHost& host = hostcore::EngineHost::instance();
  if (env->GetArrayLength(pixels) != host.width() * host.height()) return JNI_FALSE;
  jint* buffer = env->GetIntArrayElements(pixels, nullptr);
  // A fresh array each time: drawn whole, even in a still scene, and even where the JVM hands
  // it over at the address of the last one (changed regions alone would leave it empty).
  host.setRedrawChangedOnly(false);
  const bool drawn = host.drawInto(reinterpret_cast<std::uint32_t*>(buffer), host.width(), host.height());
  host.setRedrawChangedOnly(true);
  env->ReleaseIntArrayElements(pixels, buffer, 0);
  return drawn ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL PASTA_JNI_NAME_testStepFrames(JNIEnv*, jclass, jint frames) {
  for (jint i = 0; i < frames; ++i) hostcore::EngineHost::instance().advance(1.0f / 60.0f);
}

JNIEXPORT jstring JNICALL PASTA_JNI_NAME_testSceneName(JNIEnv* env, jclass) {
  return env->NewStringUTF(GameSceneClassName(eng::Director::getInstance().getRunningScene()).c_str());
}

// Where a design point of the game lies in the host's pixels.
JNIEXPORT jfloatArray JNICALL PASTA_JNI_NAME_testDesignToHost(JNIEnv* env, jclass, jfloat x, jfloat y) {
  const eng::Vec2 p = eng::Director::getInstance().convertToView(DesignPoint(x, y));
  const jfloat xy[2] = {p.x, p.y};
  jfloatArray out = env->NewFloatArray(2);
  env->SetFloatArrayRegion(out, 0, 2, xy);
  return out;
}

JNIEXPORT jfloat JNICALL PASTA_JNI_NAME_testMusicVolume(JNIEnv*, jclass) {
  return eng::AudioEngine::getInstance().getBackgroundMusicVolume();
}

JNIEXPORT jfloat JNICALL PASTA_JNI_NAME_testEffectsVolume(JNIEnv*, jclass) {
  return eng::AudioEngine::getInstance().getEffectsVolume();
}

JNIEXPORT void JNICALL PASTA_JNI_NAME_testSetSound(JNIEnv*, jclass, jboolean on) {
  setMusicStatus(on ? 1.0f : 0.0f);
  setSoundStatus(on ? 1.0f : 0.0f);
}

JNIEXPORT void JNICALL PASTA_JNI_NAME_testExitGame(JNIEnv*, jclass) { NativeBridge::ExitGame(); }

JNIEXPORT void JNICALL PASTA_JNI_NAME_testShareScreenshot(JNIEnv*, jclass) {
  const std::string path = eng::FileUtils::getInstance().getWritablePath() + "/" + kScreenshotFile;
  NativeBridge::ShareMenuOpen(path.c_str());
}

JNIEXPORT void JNICALL PASTA_JNI_NAME_testSaveToImage(JNIEnv*, jclass) {
  NativeBridge::SaveToImage("/Plumora_PS.png");
}

JNIEXPORT void JNICALL PASTA_JNI_NAME_testCallHost(JNIEnv* env, jclass, jstring method) {
  const char* name = env->GetStringUTFChars(method, nullptr);
  bridge::callStaticVoid(AppActivityClassName1, name, "()V");
  env->ReleaseStringUTFChars(method, name);
}

// The banner's squeeze, as the ad kit asks for it when a banner shows (1: none).
JNIEXPORT void JNICALL PASTA_JNI_NAME_testViewScale(JNIEnv*, jclass, jfloat scale) {
  NativeBridge::SetViewScale(scale, 0);
}

// The main screen's share capture (a render texture saved as a PNG): the file, or "" when the
// main screen is not up.
JNIEXPORT jstring JNICALL PASTA_JNI_NAME_testPhotoShoot(JNIEnv* env, jclass) {
  std::string path;
  if (eng::Scene* scene = eng::Director::getInstance().getRunningScene()) {
    for (const auto& child : scene->getChildren()) {
      if (auto* screen = dynamic_cast<MainScreen*>(child.get())) {
        screen->PhotoShoot();
        path = screen->screenshotPath();
      }
    }
  }
  return env->NewStringUTF(path.c_str());
}

// A new start of the library in the same process, after a finish: as if the app had been
// started again.
JNIEXPORT void JNICALL PASTA_JNI_NAME_testReopen(JNIEnv*, jclass) {
  hostcore::EngineHost::instance().reset();
  eng::Director::reset();
}

// The host is done with the library: the game lets go of its delegate, scenes and sound.
JNIEXPORT void JNICALL PASTA_JNI_NAME_testStop(JNIEnv*, jclass) { hostcore::EngineHost::instance().finish(); }

}  // extern "C"
