// The player's side of the Java host: the native player's options, script, trace, screenshots
// and ad stand-in, offered to the Java host (AppActivity.java.in) through a few exported helpers
// so that both hosts read one script format with one reader. The game itself the Java host
// reaches only through the engine's entry points (hosts/jni/HostEntryPoints.cpp): the script's
// touches come back from playerBeforeFrame in host pixels and go in through the touch entry
// points. Engine's thread only, as the frames.
#include <SDL.h>
#include <jni.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/HostBridge.h"
#include "engine/base/Log.h"
#include "game/app/NativeBridge.h"
#include "game/app/SceneTable.h"
#include "hosts/core/EngineHost.h"
#include "hosts/desktop/MixerAudioBackend.h"
#include "hosts/jni/JniHostBridge.h"
#include "hosts/player/DesktopHost.h"
#include "hosts/player/DisplayCheck.h"
#include "hosts/player/PlayerOptions.h"
#include "hosts/player/PlayerSession.h"
#include "hosts/player/TracedHostBridge.h"

namespace {

struct JavaPlayer {
  player::PlayerOptions options;
  std::unique_ptr<player::PlayerSession> session;
  std::unique_ptr<player::TracedHostBridge> host;
  // The native player's share and save, which copy the picture into --out; the calls are
  // traced where they arrive, so this one's trace stays closed.
  player::Trace untraced;
  std::unique_ptr<player::DesktopHost> desktop;
  std::vector<player::HostInput> screenshots;  // due, in order, until the host takes them
  bool sdlAudio = false;
  bool failed = false;

  ~JavaPlayer() {
    desktop.reset();
    session.reset();
    host.reset();
    if (sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

std::unique_ptr<JavaPlayer> gPlayer;

// The start hook runs when the JVM loads the library, before the options are read: its debug
// lines wait here until --verbose says whether they are shown (the session's sink takes over
// then). Other levels are shown at once.
struct EarlyLog {
  std::vector<std::string> held;
  bool released = false;
  EarlyLog() {
    eng::Log::setSink([this](eng::LogLevel level, std::string_view tag, std::string_view text) {
      std::string line =
          std::string(eng::logLevelName(level)) + "/" + std::string(tag) + ": " + std::string(text);
      if (level == eng::LogLevel::Debug) {
        held.push_back(std::move(line));
      } else {
        std::fprintf(stderr, "%s\n", line.c_str());
      }
    });
  }
  // The engine's sink outlives this (it was made while this was), so it can be let go here.
  ~EarlyLog() {
    if (!released) eng::Log::setSink({});
  }
  EarlyLog(const EarlyLog&) = delete;
  EarlyLog& operator=(const EarlyLog&) = delete;
  void release(bool show) {
    if (released) return;
    released = true;
    eng::Log::setSink({});
    if (show) {
      for (const std::string& line : held) std::fprintf(stderr, "%s\n", line.c_str());
    }
    held.clear();
  }
};
EarlyLog gEarlyLog;

jobjectArray stringArray(JNIEnv* env, const std::vector<std::string>& items) {
  jclass stringClass = env->FindClass("java/lang/String");
  jobjectArray out = env->NewObjectArray(static_cast<jsize>(items.size()), stringClass, nullptr);
  for (size_t i = 0; out != nullptr && i < items.size(); ++i) {
    jstring s = env->NewStringUTF(items[i].c_str());
    env->SetObjectArrayElement(out, static_cast<jsize>(i), s);
    env->DeleteLocalRef(s);
  }
  env->DeleteLocalRef(stringClass);
  return out;
}

bool running(const char* what) {
  if (gPlayer && gPlayer->session) return true;
  std::fprintf(stderr, "play: %s before playerOpen: ignored\n", what);
  return false;
}

}  // namespace

extern "C" {

// The player's options, as the native player takes them. Returns {status} when the run is over
// before it began (bad options: 2, --help or --check: 0, no display or a folder that cannot be
// written: 1), else
// {"0", width, height, "1" headless or "0", writable folder, asset folder}.
JNIEXPORT jobjectArray JNICALL PASTA_JNI_NAME_playerOpen(JNIEnv* env, jclass, jobjectArray args) {
  std::vector<std::string> words;
  const jsize n = args == nullptr ? 0 : env->GetArrayLength(args);
  for (jsize i = 0; i < n; ++i) {
    auto s = static_cast<jstring>(env->GetObjectArrayElement(args, i));
    const char* chars = s ? env->GetStringUTFChars(s, nullptr) : nullptr;
    words.emplace_back(chars ? chars : "");
    if (chars) env->ReleaseStringUTFChars(s, chars);
    if (s) env->DeleteLocalRef(s);
  }
  std::string error;
  auto options = player::ParsePlayerOptions(words, &error);
  gEarlyLog.release(options && options->verbose);
  if (!options) {
    std::fputs(player::PlayerOptionError(error).c_str(), stderr);
    return stringArray(env, {"2"});
  }
  if (options->help) {
    std::fputs(player::PlayerUsage(GameSceneNames()).c_str(), stdout);
    std::fflush(stdout);
    return stringArray(env, {"0"});
  }
  if (options->check) return stringArray(env, {"0"});
  gPlayer = std::make_unique<JavaPlayer>();
  gPlayer->options = *options;
  gPlayer->session = std::make_unique<player::PlayerSession>(gPlayer->options);
  JavaPlayer& p = *gPlayer;
  const int status = p.session->open([&p](std::unique_ptr<eng::AudioBackend>& speakers) {
    if (p.options.headless) return 0;
    if (const std::string none = player::NoDisplayReason(); !none.empty()) {
      std::fprintf(stderr, "play: %s\n", none.c_str());
      return 1;
    }
    std::string why;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      p.sdlAudio = true;
      speakers = player::MixerAudioBackend::open(&why);
    } else {
      why = SDL_GetError();
    }
    if (!speakers) std::fprintf(stderr, "[player] %s: playing without sound\n", why.c_str());
    return 0;
  });
  if (status != 0) {
    gPlayer.reset();
    return stringArray(env, {std::to_string(status)});
  }
  if (hostjni::JniHostBridge* jni = hostjni::jniHost()) {
    p.host = std::make_unique<player::TracedHostBridge>(*jni, p.session->trace());
    bridge::setHostBridge(p.host.get());
  }
  p.desktop = std::make_unique<player::DesktopHost>(AppActivityPath1, p.options.outDir, p.untraced,
                                                    player::DesktopHost::Confirm{});
  const player::PlayerOptions& o = p.options;
  return stringArray(env, {"0", std::to_string(o.width), std::to_string(o.height), o.headless ? "1" : "0",
                           o.dataDir, p.session->assetFolder()});
}

// The surface is up: the launch goes to the trace, the ad stand-in joins the picture.
JNIEXPORT void JNICALL PASTA_JNI_NAME_playerLaunched(JNIEnv*, jclass) {
  if (running("playerLaunched")) gPlayer->session->launched();
}

// The script's input due before the next frame: {go on (1 or 0), then kind, x, y for each},
// kinds 0 down, 1 move, 2 up (x, y in host pixels), 3 back key, 4 background, 5 foreground,
// 6 screenshot (taken with playerScreenshot, in order), 7 shown (written with playerShown).
JNIEXPORT jfloatArray JNICALL PASTA_JNI_NAME_playerBeforeFrame(JNIEnv* env, jclass) {
  std::vector<float> out{0.0f};
  if (running("playerBeforeFrame")) {
    player::PlayerSession::Step step = gPlayer->session->beforeFrame();
    out[0] = step.goOn && !gPlayer->failed ? 1.0f : 0.0f;
    for (const player::HostInput& in : step.input) {
      out.push_back(static_cast<float>(static_cast<int>(in.kind)));
      out.push_back(in.x);
      out.push_back(in.y);
      if (in.kind == player::HostInput::Kind::Screenshot) gPlayer->screenshots.push_back(in);
    }
  }
  jfloatArray array = env->NewFloatArray(static_cast<jsize>(out.size()));
  if (array != nullptr) env->SetFloatArrayRegion(array, 0, static_cast<jsize>(out.size()), out.data());
  return array;
}

// A script input went in: the trace hears of a scene hand-over at once, as in the native player.
JNIEXPORT void JNICALL PASTA_JNI_NAME_playerInputDone(JNIEnv*, jclass) {
  if (running("playerInputDone")) gPlayer->session->noticeChanges();
}

// Draws this moment into the host's buffer and writes the next due screenshot from it. False
// when it cannot be written; the run then ends with status 1.
JNIEXPORT jboolean JNICALL PASTA_JNI_NAME_playerScreenshot(JNIEnv* env, jclass, jintArray pixels) {
  if (!running("playerScreenshot") || gPlayer->screenshots.empty() || pixels == nullptr) return JNI_FALSE;
  const player::HostInput shot = gPlayer->screenshots.front();
  gPlayer->screenshots.erase(gPlayer->screenshots.begin());
  hostcore::EngineHost& host = hostcore::EngineHost::instance();
  if (env->GetArrayLength(pixels) != host.width() * host.height()) return JNI_FALSE;
  std::vector<std::uint32_t> copy(static_cast<size_t>(host.width()) * static_cast<size_t>(host.height()));
  auto* buffer = static_cast<std::uint32_t*>(env->GetPrimitiveArrayCritical(pixels, nullptr));
  if (buffer == nullptr) return JNI_FALSE;
  const bool drawn = host.drawInto(buffer, host.width(), host.height());
  if (drawn) std::copy(buffer, buffer + copy.size(), copy.begin());
  env->ReleasePrimitiveArrayCritical(pixels, buffer, 0);
  // The file is written from what the host's buffer holds, after it is let go.
  const bool ok = drawn && gPlayer->session->screenshot(shot, copy.data());
  if (!ok) gPlayer->failed = true;
  return ok ? JNI_TRUE : JNI_FALSE;
}

// The script's `shown` at its place among the frame's input: what the screen shows, to the trace.
JNIEXPORT void JNICALL PASTA_JNI_NAME_playerShown(JNIEnv*, jclass) {
  if (running("playerShown")) gPlayer->session->traceShown();
}

// The host's share sheet or gallery, shown as the native player shows them: the picture is
// copied into --out and where it went is printed. False when it could not be copied.
JNIEXPORT jboolean JNICALL PASTA_JNI_NAME_playerShowHostCall(JNIEnv* env, jclass, jstring method,
                                                             jstring path) {
  if (!running("playerShowHostCall") || method == nullptr || path == nullptr) return JNI_FALSE;
  auto text = [env](jstring s) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out = chars != nullptr ? chars : "";
    if (chars != nullptr) env->ReleaseStringUTFChars(s, chars);
    return out;
  };
  const bridge::HostArg arg = text(path);
  const bool shown =
      gPlayer->desktop->callStaticVoid(AppActivityPath1, text(method), "(Ljava/lang/String;)V", {&arg, 1});
  return shown ? JNI_TRUE : JNI_FALSE;
}

// The host's exit dialog was confirmed: the run ends before the next frame.
JNIEXPORT void JNICALL PASTA_JNI_NAME_playerQuit(JNIEnv*, jclass) {
  if (running("playerQuit")) gPlayer->session->requestQuit();
}

// Ends the run (after nativeFinish): the trace's last line, everything let go. The exit status.
JNIEXPORT jint JNICALL PASTA_JNI_NAME_playerClose(JNIEnv*, jclass) {
  if (!running("playerClose")) return 1;
  const int closed = gPlayer->session->close();
  const int status = gPlayer->failed ? 1 : closed;
  bridge::setHostBridge(hostjni::jniHost());
  gPlayer.reset();
  return status;
}

}  // extern "C"
