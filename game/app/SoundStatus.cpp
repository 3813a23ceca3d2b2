/*
 * Turns a float into a switch and carries it to the global, the settings store and the live
 * volume; any nonzero value counts as on.
 */
#include "game/app/SoundStatus.h"

#include "engine/audio/AudioEngine.h"
#include "game/app/GameGlobals.h"
#include "game/app/NativeBridge.h"

void setMusicStatus(float on) {
  isMusicOn = on != 0.0f;
  NativeBridge::SetUserDefaultBool("isMusicOn", isMusicOn);
  eng::AudioEngine::getInstance().setBackgroundMusicVolume(isMusicOn ? 0.4f : 0.0f);
}

void setSoundStatus(float on) {
  isSoundOn = on != 0.0f;
  NativeBridge::SetUserDefaultBool("isSoundOn", isSoundOn);
  eng::AudioEngine::getInstance().setEffectsVolume(isSoundOn ? 1.0f : 0.0f);
}
