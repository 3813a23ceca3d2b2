// Keys the engine reports. Back is the platform's back key (Escape or Backspace on desktop).
#pragma once

namespace eng {

enum class KeyCode {
  None,
  Back,
  Menu,
  Enter,
  Space,
  Escape,
  Backspace,
  Left,
  Right,
  Up,
  Down,
};

const char* keyCodeName(KeyCode key);

}  // namespace eng
