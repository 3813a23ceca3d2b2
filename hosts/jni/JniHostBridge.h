// The host bridge over JNI: static methods of the host activity are looked up by class path,
// name and signature and called with plain int and string arguments. Keeps the JavaVM from
// JNI_OnLoad and attaches the calling thread when it is not attached yet (detached again when
// that thread ends). A lookup that fails, or a Java exception, is cleared and leaves no trace.
#pragma once

#include <jni.h>

#include <string>

#include "bridge/HostBridge.h"

namespace hostjni {

class JniHostBridge : public bridge::HostBridge {
 public:
  // `vm` outlives the bridge (it is the process's JVM).
  explicit JniHostBridge(JavaVM* vm);
  ~JniHostBridge() override;

  bool callStaticVoid(std::string_view classPath, std::string_view method, std::string_view signature,
                      std::span<const bridge::HostArg> args) override;

  // Remembers the class loader of `hostClass` so that threads the JVM did not start (whose
  // FindClass only sees the system classes on a device) still find the host activity.
  void rememberClassLoader(JNIEnv* env, jclass hostClass);

 private:
  JNIEnv* env();
  jclass findClass(JNIEnv* env, const std::string& classPath);

  JavaVM* vm_;
  jobject classLoader_ = nullptr;  // global reference, or null
  jmethodID loadClass_ = nullptr;
};

// The one bridge of this library, made by JNI_OnLoad; null before.
JniHostBridge* jniHost();

// The thread's JNIEnv, attaching it to the JVM if needed; null without a JVM.
JNIEnv* currentEnv();

}  // namespace hostjni
