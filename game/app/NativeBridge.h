// The one gateway between the game and the world outside the scene graph: the settings store
// (typed getters and setters, every write flushed at once), the host activity's static methods
// (exit dialog, share sheet, save to gallery), the mute around full-screen ads, and the view
// scale that squeezes the running scene to make room for a banner. The host's soundOn and
// soundOff callbacks land here too, on the engine's main thread.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Layer.h"

// JNI class path of the host activity, slash-separated. Both point at the same constant string,
// the deployment's host_activity_class; the ad network uses the second.
extern const char* AppActivityPath1;
extern const char* AppActivityClassName1;

// The screenshot the main screen and the eating station write into the writable folder.
inline constexpr const char* kScreenshotFile = "Plumora_PS.png";

// Derives from the engine's layer but is never added to a scene and keeps no state of its own.
// Created on first use and never destroyed. Everything here runs on the engine's main thread.
class NativeBridge : public eng::Layer {
 public:
  static NativeBridge* getInstance();

  // Settings store; absent keys read as false, 0, 0.0 and "".
  static void SetUserDefaultInt(const std::string& key, int32_t value);
  static void SetUserDefaultBool(const std::string& key, bool value);
  static void SetUserDefaultFloat(const std::string& key, float value);
  static void SetUserDefaultString(const std::string& key, const std::string& value);
  static int32_t GetUserDefaultInt(const std::string& key);
  static bool GetUserDefaultBool(const std::string& key);
  static float GetUserDefaultFloat(const std::string& key);
  static std::string GetUserDefaultString(const std::string& key);

  // Logs "Cur View Scale %f" with the stored "AdScale"; when `scale` differs from it, stores it,
  // logs "set View Scale %f = %d" and squeezes the running scene to it. `tag` serves the log only.
  static void SetViewScale(float scale, int tag);
  // The running scene scales, over 1 s, to 1.0 across and the stored "AdScale" up.
  static void resetViewScale();

  // Full-screen ads: silence, and the sound back (only when the music switch is on).
  static void SoundOff();
  static void SoundOn();

  // Host activity calls; each does nothing when the host has no such method.
  static void ExitGame();                       // "AlertDialougeBox" (I)V with 0
  static void ShareMenuOpen(const char* text);  // "callShare" (Ljava/lang/String;)V, the screenshot's path
  static void SaveToImage(std::string name);  // "SaveImageToGallery" (Ljava/lang/String;)V, "/Plumora_PS.png"

  NativeBridge() = default;
};

// The host's native callbacks, called on the engine's main thread (the host glue posts them
// there): they create the bridge if needed, then SoundOn / SoundOff.
void soundOn();
void soundOff();
