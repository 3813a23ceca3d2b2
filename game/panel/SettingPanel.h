// The in-play panel every station puts on top of itself (z 20): the settings fan with home and
// sound, the pulsing next button and its routing by WhichLevel, and the praise voice.
// Positions are design units mapped through DesignPoint; times are seconds. The panel is owned
// by its station's layer; it keeps raw pointers to its own children only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"

namespace eng {
class Sprite;
class Touch;
}  // namespace eng

class SettingPanel : public eng::Layer {
 public:
  // Button tags, also the order in which a touch tests them.
  static constexpr int kSettingsTag = 1;
  static constexpr int kHomeTag = 2;
  static constexpr int kSoundTag = 3;
  static constexpr int kNextTag = 4;

  // The settings button's opacity doubles as the fan's state.
  static constexpr std::uint8_t kFanClosed = 255;
  static constexpr std::uint8_t kFanOpen = 254;

  static std::shared_ptr<SettingPanel> create();
  bool init() override;

  // Next button: shown at ParticleScale and pulsing for ever (0.5 s down to 0.9, 0.5 s back).
  void EnableNextButton();
  // Next button: stopped and at scale 0 (out of reach).
  void HideNextButton();
  // Home button pulses like the next button; the eating station's invitation to go home.
  void HighLightButton();
  // Fans home and sound out to the right of the settings button; nothing when already open.
  void OpenSettingPanel();
  // Folds them back under the settings button, open or not.
  void CloseSettingPanel();
  // Settings, home and sound buttons out of sight while a photo is taken (next is untouched).
  void HideSettingPanel();
  void ShowSettingPanel();
  // One random praise voice; stops the one before.
  void play_vocal();

  // While true, taps on the panel are ignored (1.5 s after creation, 0.6 s after each tap).
  bool isBusy() const;
  bool isFanOpen() const;

 private:
  bool onTouchDown();
  void press(eng::Sprite* button);
  // The point the settings column folds back to: x = LongdeviceScaleXDiff + DesignPoint(65, .).x.
  eng::Vec2 settingsPoint() const;
  void leaveThroughHome();
  void leaveThroughNext();
  // Everything the panel does before a station is left: textures purged, input off, the station's
  // timers and actions stopped.
  void freezeStation();

  eng::Vec2 touchLocation_;
  eng::Sprite* settingsButton_ = nullptr;
  eng::Sprite* homeButton_ = nullptr;
  eng::Sprite* soundButton_ = nullptr;
  eng::Sprite* nextButton_ = nullptr;
  eng::Sprite* busyTimer_ = nullptr;  // no picture; only ever runs delays
  float anchorY_ = 580.0f;
  float anchorX_ = 1060.0f;
  unsigned praiseEffectId_ = 0;
};
