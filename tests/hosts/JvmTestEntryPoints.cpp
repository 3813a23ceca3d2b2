// Test entry points of the JNI library's test copies: the Java stand-in of the host activity
// starts the engine headless at a screen size, steps its frames on the calling (main) thread, and
// makes the game call the host. The exported names come from the build (PASTA_JNI_NAME_*).
#include <jni.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bridge/HostBridge.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameGlobals.h"
#include "game/app/NativeBridge.h"
#include "game/app/SceneRegistry.h"
#include "game/app/SoundStatus.h"
#include "hosts/core/EngineHost.h"

extern "C" {

JNIEXPORT void JNICALL PASTA_JNI_NAME_testStart(JNIEnv* env, jclass, jint width, jint height,
                                                jstring dataDir) {
  const char* dir = env->GetStringUTFChars(dataDir, nullptr);
  const std::string data = dir;
  env->ReleaseStringUTFChars(dataDir, dir);
  // Every run of the test is a fresh install.
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  eng::FileUtils::getInstance().setSearchPaths({JVM_TEST_ASSETS_DIR});
  eng::FileUtils::getInstance().setWritablePath(data);
  eng::UserDefault::getInstance().setStorePath(data + "/UserDefault.store");
  eng::AudioEngine::getInstance().setBackend(std::make_unique<eng::SilentAudioBackend>());
  // JNI_OnLoad made the delegate; the surface is ready now, and this thread is the engine's.
  hostcore::EngineHost::instance().surfaceCreated(width, height);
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

// The host is done with the library: the game lets go of its delegate, scenes and sound.
JNIEXPORT void JNICALL PASTA_JNI_NAME_testStop(JNIEnv*, jclass) { hostcore::EngineHost::instance().finish(); }

}  // extern "C"
