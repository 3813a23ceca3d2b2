// The game's only way out to the host activity: static host methods called by class path,
// method name and JNI signature, and host callbacks moved onto the engine's main thread.
// The JNI glue (hosts/jni) and the players on this machine (hosts/player) each install a HostBridge;
// the game never sees JNI. With no host installed every call is a silent no-op.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace bridge {

// One argument of a host static method: a Java int ("I") or a Java string ("Ljava/lang/String;").
using HostArg = std::variant<int, std::string>;

class HostBridge {
 public:
  virtual ~HostBridge() = default;

  // Calls the static void method `method` with JNI signature `signature` (for example "(I)V")
  // on the class at `classPath` (slash-separated, "com/example/Activity"). Returns false, and
  // does nothing, when the class or a method of that name and signature cannot be found or the
  // arguments do not fit the signature. Called on the engine's main thread.
  virtual bool callStaticVoid(std::string_view classPath, std::string_view method, std::string_view signature,
                              std::span<const HostArg> args) = 0;

  // The ad network reports what it asked of the ad kit ("show", "cache", ... and a placement),
  // so that a host can show or trace it. Nothing is required of a host.
  virtual void adEvent(std::string_view /*action*/, std::string_view /*placement*/) {}
};

// Installs the host (not owned; it must outlive its installation) and returns the previous one.
// nullptr uninstalls. Main thread only.
HostBridge* setHostBridge(HostBridge* host);
HostBridge* hostBridge();

// Calls through the installed host; false when there is none or the host could not find it.
bool callStaticVoid(std::string_view classPath, std::string_view method, std::string_view signature,
                    std::initializer_list<HostArg> args = {});

// Forwards an ad event to the installed host, if any.
void reportAdEvent(std::string_view action, std::string_view placement);

// Host callbacks arrive on whatever thread the host calls from; this queues `callback` to run on
// the engine's main thread at the start of its next frame. Safe from any thread.
void postHostCallback(std::function<void()> callback);

}  // namespace bridge
