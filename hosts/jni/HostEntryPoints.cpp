// The engine's host entry points, exported beside the game's native methods under names made
// from the host class path (PASTA_JNI_NAME_*, see NativeMethods.cmake). The surface and the
// frames (into a pixel buffer, or into the current GL context) come from the host's render thread; touches,
// the back key, pause and resume may come from any thread and are queued onto the render thread
// (hostcore::EngineHost). Any of them may come from any thread at any time: they take turns at
// the engine, and finish waits for a running frame. See docs/ANDROID.md for how an activity
// calls them.
#include <jni.h>

#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "hosts/core/EngineHost.h"

namespace {

using hostcore::EngineHost;
using hostcore::TouchPhase;

constexpr const char* kStoreFile = "/UserDefault.store";

std::string javaString(JNIEnv* env, jstring s) {
  if (s == nullptr) return {};
  const char* chars = env->GetStringUTFChars(s, nullptr);
  if (chars == nullptr) return {};
  std::string out = chars;
  env->ReleaseStringUTFChars(s, chars);
  return out;
}

// The folders are the launch's: a surface made again keeps them. Read from Java before the
// engine's turn, applied in it just before the launch.
struct Folders {
  std::string writable, assets;
  Folders(JNIEnv* env, jstring writableDir, jstring assetDir)
      : writable(javaString(env, writableDir)), assets(javaString(env, assetDir)) {}
  void take() const;
};

void Folders::take() const {
  auto& files = eng::FileUtils::getInstance();
  if (!assets.empty()) files.setSearchPaths({assets});
  if (writable.empty() || !files.setWritablePath(writable)) {
    eng::Log::printf(eng::LogLevel::Error, "host", "surface created: the writable folder '%s' cannot be used",
                     writable.c_str());
  } else {
    eng::UserDefault::getInstance().setStorePath(files.getWritablePath() + kStoreFile);
  }
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL PASTA_JNI_NAME_nativeSurfaceCreated(JNIEnv* env, jclass, jint width, jint height,
                                                           jstring writableDir, jstring assetDir) {
  const Folders folders(env, writableDir, assetDir);
  EngineHost::instance().surfaceCreated(width, height, [&] { folders.take(); });
}

JNIEXPORT jboolean JNICALL PASTA_JNI_NAME_nativeFrame(JNIEnv* env, jclass, jfloat seconds, jintArray pixels) {
  EngineHost& host = EngineHost::instance();
  // One turn for the frame and its drawing: a finish from another thread waits for both. The
  // turn is taken before the array is pinned, so no thread ever waits for it while it pins one.
  const EngineHost::Turn turn(host);
  // The game runs first, unpinned: it may call the host's static methods.
  if (!host.advance(seconds)) return JNI_FALSE;
  // A host with nothing to show (headless) only steps the game.
  if (pixels == nullptr) return JNI_TRUE;
  const jsize length = env->GetArrayLength(pixels);
  const long long expected = static_cast<long long>(host.width()) * host.height();
  if (length != expected) {
    eng::Log::printf(eng::LogLevel::Error, "host",
                     "frame into %d pixels, but the surface is %d x %d: nothing drawn",
                     static_cast<int>(length), host.width(), host.height());
    return JNI_FALSE;
  }
  // Drawing calls no JNI and waits for no Java thread, so the array may stay pinned meanwhile.
  auto* buffer = static_cast<std::uint32_t*>(env->GetPrimitiveArrayCritical(pixels, nullptr));
  if (buffer == nullptr) return JNI_FALSE;
  const bool drawn = host.drawInto(buffer, host.width(), host.height());
  env->ReleasePrimitiveArrayCritical(pixels, buffer, 0);
  return drawn ? JNI_TRUE : JNI_FALSE;
}

// The GL surface view's renderer, on its GL thread with the surface's context current.
JNIEXPORT jboolean JNICALL PASTA_JNI_NAME_nativeGlSurfaceCreated(JNIEnv* env, jclass, jint width, jint height,
                                                                 jstring writableDir, jstring assetDir) {
  const Folders folders(env, writableDir, assetDir);
  return EngineHost::instance().glSurfaceCreated(width, height, [&] { folders.take(); }) ? JNI_TRUE
                                                                                         : JNI_FALSE;
}

JNIEXPORT void JNICALL PASTA_JNI_NAME_nativeGlSurfaceChanged(JNIEnv*, jclass, jint width, jint height) {
  EngineHost::instance().glSurfaceChanged(width, height);
}

JNIEXPORT jboolean JNICALL PASTA_JNI_NAME_nativeGlDrawFrame(JNIEnv*, jclass, jfloat seconds) {
  return EngineHost::instance().glFrame(seconds) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL PASTA_JNI_NAME_nativeTouchesBegan(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
  EngineHost::instance().touch(TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL PASTA_JNI_NAME_nativeTouchesMoved(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
  EngineHost::instance().touch(TouchPhase::Moved, id, x, y);
}

JNIEXPORT void JNICALL PASTA_JNI_NAME_nativeTouchesEnded(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
  EngineHost::instance().touch(TouchPhase::Ended, id, x, y);
}

JNIEXPORT void JNICALL PASTA_JNI_NAME_nativeTouchesCancelled(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
  EngineHost::instance().touch(TouchPhase::Cancelled, id, x, y);
}

JNIEXPORT void JNICALL PASTA_JNI_NAME_nativeBackKey(JNIEnv*, jclass) { EngineHost::instance().backKey(); }

JNIEXPORT void JNICALL PASTA_JNI_NAME_nativePause(JNIEnv*, jclass) { EngineHost::instance().pause(); }

JNIEXPORT void JNICALL PASTA_JNI_NAME_nativeResume(JNIEnv*, jclass) { EngineHost::instance().resume(); }

JNIEXPORT void JNICALL PASTA_JNI_NAME_nativeFinish(JNIEnv*, jclass) { EngineHost::instance().finish(); }

}  // extern "C"
