// The game library's entry object: created by the start hook when the host loads the library,
// asked for the GL surface attributes, then told when the surface is ready (the launch: screen
// adaptation, first-launch settings, sound switches, first scene) and when the app goes to the
// background and comes back. One instance per process, held by the start hook.
#pragma once

#include <string>

// The GL surface the game asks for (bits per channel; no multisampling).
struct GLContextAttrs {
  int redBits = 8;
  int greenBits = 8;
  int blueBits = 8;
  int alphaBits = 8;
  int depthBits = 24;
  int stencilBits = 8;
  int multisamplingCount = 0;
};

class AppDelegate {
 public:
  AppDelegate() = default;
  // Shuts the audio engine down.
  virtual ~AppDelegate();
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  // Asked before the surface is made.
  virtual GLContextAttrs initGLContextAttrs() const { return GLContextAttrs{}; }

  // The surface exists and the director knows the screen's size in pixels (its frame size):
  // runs the launch sequence and starts the first scene. Always reports success.
  virtual bool applicationDidFinishLaunching();

  // The animation loop stops and the game goes silent.
  virtual void applicationDidEnterBackground();
  // The animation loop restarts; the volumes come back only when the music switch is on.
  virtual void applicationWillEnterForeground();

  // The class name of the scene the launch runs instead of the first one (the player's --start);
  // "" (the default) runs the game's first scene. An unknown name runs the first scene too.
  static void setStartSceneOverride(std::string className);
  static const std::string& startSceneOverride();
};

// The engine's native start hook, called when the host loads the library: writes one debug line
// under the tag "main", then replaces the process's delegate with a new one and returns it.
AppDelegate& appStartHook();

// The delegate made by the last start hook, or nullptr.
AppDelegate* currentAppDelegate();

// Destroys the delegate (tests and hosts shutting down; the next start hook makes a new one).
void destroyAppDelegate();
