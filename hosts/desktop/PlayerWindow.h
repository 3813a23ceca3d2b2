// The player's window: an SDL2 window of the screen's pixel size showing the software renderer's
// frame through a streaming texture, or carrying an OpenGL ES 2 context the GLES renderer draws
// into; mouse and keys turned into the engine's touches and back key (a drag that loses the mouse
// or the focus is cancelled), minimise and restore told as such, and the host's confirmation
// dialog.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {
class Texture;
}

namespace player {

class PlayerWindow {
 public:
  struct Input {
    std::function<void(eng::Vec2 viewPixels)> touchDown, touchMove, touchUp;
    // The window lost the mouse or the focus in the middle of a drag.
    std::function<void(eng::Vec2 viewPixels)> touchCancel;
    std::function<void()> back;
    std::function<void()> minimised, restored;
    std::function<void()> close;
  };

  // nullptr with the reason when there is no display. SDL's video subsystem must be initialised.
  // With `gl`, the window gets an OpenGL ES 2 context with the game's attributes, made current.
  static std::unique_ptr<PlayerWindow> open(int width, int height, bool gl, std::string* error);
  ~PlayerWindow();

  // Handles every pending window event.
  void pollEvents(const Input& input);
  // Shows a frame of the window's size (premultiplied, opaque); an unchanged one is not
  // uploaded again.
  void present(const eng::Texture& frame, bool changed = true);
  // Shows what was drawn into the GL context.
  void swap();
  // Asks a yes/no question; true for yes.
  bool confirm(const std::string& question);

 private:
  PlayerWindow() = default;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  void* glContext_ = nullptr;
  int width_ = 0, height_ = 0;
  bool mouseDown_ = false;
  float mouseX_ = 0, mouseY_ = 0;
};

}  // namespace player
