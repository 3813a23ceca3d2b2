#include "hosts/jni/JniHostBridge.h"

#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "game/app/AppDelegate.h"
#include "game/app/NativeBridge.h"

namespace hostjni {
namespace {

JavaVM* gVm = nullptr;
// Lives as long as the process: the JVM may already be shutting down when exit handlers run, so
// nothing here is torn down by them.
JniHostBridge* gHost = nullptr;

// Detaches a thread this library attached, when the thread ends.
struct ThreadAttachment {
  bool attached = false;
  ~ThreadAttachment() {
    if (attached && gVm != nullptr) gVm->DetachCurrentThread();
  }
};
thread_local ThreadAttachment tAttachment;

void clearException(JNIEnv* env) {
  if (env->ExceptionCheck()) env->ExceptionClear();
}

// The parameter types of a "(...)V" signature, as far as the bridge can pass them: 'I' for int,
// 'S' for java.lang.String. False for any other shape.
bool parseVoidSignature(std::string_view signature, std::string& params) {
  if (signature.size() < 3 || signature.front() != '(' || signature.substr(signature.size() - 2) != ")V")
    return false;
  std::string_view inner = signature.substr(1, signature.size() - 3);
  constexpr std::string_view kString = "Ljava/lang/String;";
  while (!inner.empty()) {
    if (inner.front() == 'I') {
      params += 'I';
      inner.remove_prefix(1);
    } else if (inner.substr(0, kString.size()) == kString) {
      params += 'S';
      inner.remove_prefix(kString.size());
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

JNIEnv* currentEnv() {
  if (gVm == nullptr) return nullptr;
  JNIEnv* env = nullptr;
  const jint got = gVm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  if (got == JNI_OK) return env;
  if (got != JNI_EDETACHED) return nullptr;
  if (gVm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
  tAttachment.attached = true;
  return env;
}

JniHostBridge* jniHost() { return gHost; }

JniHostBridge::JniHostBridge(JavaVM* vm) : vm_(vm) {}

JniHostBridge::~JniHostBridge() {
  if (classLoader_ == nullptr) return;
  if (JNIEnv* e = env()) e->DeleteGlobalRef(classLoader_);
}

JNIEnv* JniHostBridge::env() { return vm_ == gVm ? currentEnv() : nullptr; }

void JniHostBridge::rememberClassLoader(JNIEnv* e, jclass hostClass) {
  jclass classClass = e->FindClass("java/lang/Class");
  jmethodID getLoader =
      classClass ? e->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
  jobject loader = getLoader ? e->CallObjectMethod(hostClass, getLoader) : nullptr;
  clearException(e);
  if (loader != nullptr) {
    jclass loaderClass = e->FindClass("java/lang/ClassLoader");
    loadClass_ = loaderClass
                     ? e->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;")
                     : nullptr;
    clearException(e);
    if (loadClass_ != nullptr) classLoader_ = e->NewGlobalRef(loader);
    e->DeleteLocalRef(loader);
    if (loaderClass) e->DeleteLocalRef(loaderClass);
  }
  if (classClass) e->DeleteLocalRef(classClass);
}

jclass JniHostBridge::findClass(JNIEnv* e, const std::string& classPath) {
  jclass found = e->FindClass(classPath.c_str());
  if (found != nullptr) return found;
  clearException(e);
  if (classLoader_ == nullptr) return nullptr;
  std::string dotted = classPath;
  for (char& c : dotted) {
    if (c == '/') c = '.';
  }
  jstring name = e->NewStringUTF(dotted.c_str());
  if (name == nullptr) {
    clearException(e);
    return nullptr;
  }
  auto cls = static_cast<jclass>(e->CallObjectMethod(classLoader_, loadClass_, name));
  e->DeleteLocalRef(name);
  if (e->ExceptionCheck()) {
    e->ExceptionClear();
    return nullptr;
  }
  return cls;
}

bool JniHostBridge::callStaticVoid(std::string_view classPath, std::string_view method,
                                   std::string_view signature, std::span<const bridge::HostArg> args) {
  std::string params;
  if (!parseVoidSignature(signature, params) || params.size() != args.size()) return false;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool isInt = std::holds_alternative<int>(args[i]);
    if (isInt != (params[i] == 'I')) return false;
  }
  JNIEnv* e = env();
  if (e == nullptr) return false;

  // Every local reference made here is released before returning: this may run on a thread the
  // JVM did not start, whose local references would otherwise live as long as the thread.
  if (e->PushLocalFrame(static_cast<jint>(args.size()) + 4) != JNI_OK) {
    clearException(e);
    return false;
  }
  bool called = false;
  if (jclass cls = findClass(e, std::string(classPath))) {
    jmethodID id = e->GetStaticMethodID(cls, std::string(method).c_str(), std::string(signature).c_str());
    if (id == nullptr) {
      clearException(e);
    } else {
      std::vector<jvalue> values(args.size());
      bool ok = true;
      for (size_t i = 0; i < args.size() && ok; ++i) {
        if (const int* n = std::get_if<int>(&args[i])) {
          values[i].i = *n;
        } else {
          values[i].l = e->NewStringUTF(std::get<std::string>(args[i]).c_str());
          ok = values[i].l != nullptr;
        }
      }
      if (ok) {
        e->CallStaticVoidMethodA(cls, id, values.data());
        called = true;
      }
      // A host method that throws is the host's business; the game goes on.
      clearException(e);
    }
  }
  e->PopLocalFrame(nullptr);
  return called;
}

}  // namespace hostjni

// The platform calls this when the host loads the library: keep the JVM, install the bridge and
// create the application delegate.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  using namespace hostjni;
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  gVm = vm;
#ifdef PASTA_JNI_TEST_CLASS_PATH
  // Only the test copy built with a wrong class path: every host call must find nothing.
  AppActivityPath1 = PASTA_JNI_TEST_CLASS_PATH;
  AppActivityClassName1 = PASTA_JNI_TEST_CLASS_PATH;
#endif
  if (gHost == nullptr) gHost = new JniHostBridge(vm);
  if (jclass host = env->FindClass(AppActivityPath1)) {
    gHost->rememberClassLoader(env, host);
    env->DeleteLocalRef(host);
  } else {
    if (env->ExceptionCheck()) env->ExceptionClear();
  }
  bridge::setHostBridge(gHost);
  appStartHook();
  return JNI_VERSION_1_6;
}
