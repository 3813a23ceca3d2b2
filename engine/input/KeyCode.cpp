/*
 * Turns a key code into a fixed lower-case name held in static storage, so callers never free it.
 */
#include "engine/input/KeyCode.h"

namespace eng {

const char* keyCodeName(KeyCode key) {
  switch (key) {
    case KeyCode::None:
      return "none";
    case KeyCode::Back:
      return "back";
    case KeyCode::Menu:
      return "menu";
    case KeyCode::Enter:
      return "enter";
    case KeyCode::Space:
      return "space";
    case KeyCode::Escape:
      return "escape";
    case KeyCode::Backspace:
      return "backspace";
    case KeyCode::Left:
      return "left";
    case KeyCode::Right:
      return "right";
    case KeyCode::Up:
      return "up";
    case KeyCode::Down:
      return "down";
  }
  // Reached only by a value without a case, such as a cast integer, so the result is never null.
  return "?";
}

}  // namespace eng
