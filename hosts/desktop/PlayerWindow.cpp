/*
 * Opens an SDL window in one of two modes and turns its mouse and key events into callbacks. A
 * window opened with `gl` owns a GL context and shows its drawing through swap(); the other kind
 * owns a renderer and a streaming texture and shows frames through present(), so each of those two
 * calls belongs to its own mode. pollEvents() keeps the button state and the last mouse position
 * between calls, so that a drag can be ended even by an event that carries no coordinates.
 */
#include "hosts/desktop/PlayerWindow.h"

#include <SDL.h>

#include "engine/texture/Texture.h"

namespace player {

// A failure at any step leaves the later handles null, so one test of the last handle covers the
// whole chain. Returning nullptr destroys `w`, whose destructor releases whatever had been made.
std::unique_ptr<PlayerWindow> PlayerWindow::open(int width, int height, bool gl, std::string* error) {
  std::unique_ptr<PlayerWindow> w(new PlayerWindow());
  w->width_ = width;
  w->height_ = height;
  if (gl) {
    // The game's context attributes: 8 bits a channel, depth 24, stencil 8, no multisampling.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before SDL_CreateWindow; setting them later would not change this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_ALPHA_SIZE})
      SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    w->window_ = SDL_CreateWindow("Pasta Kitchen", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_OPENGL);
    if (w->window_ != nullptr) w->glContext_ = SDL_GL_CreateContext(w->window_);
    if (w->glContext_ == nullptr) {
      if (error != nullptr) *error = std::string("cannot open a window with OpenGL ES 2: ") + SDL_GetError();
      return nullptr;
    }
    // The interval applies to the context that SDL_GL_CreateContext has just made current: swap()
    // then waits for the display's refresh.
    SDL_GL_SetSwapInterval(1);
    return w;
  }
  w->window_ =
      SDL_CreateWindow("Pasta Kitchen", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
  if (w->window_ != nullptr) w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
  if (w->renderer_ != nullptr) {
    w->texture_ =
        SDL_CreateTexture(w->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  }
  // The error text is fetched before `w` goes out of scope, ahead of the SDL calls its destructor
  // makes.
  if (w->texture_ == nullptr) {
    if (error != nullptr) *error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  return w;
}

// Runs in reverse order of creation: the context and the texture go before the window and renderer
// they depend on. The null tests serve both modes and a window that was only half opened.
PlayerWindow::~PlayerWindow() {
  if (glContext_ != nullptr) SDL_GL_DeleteContext(glContext_);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void PlayerWindow::pollEvents(const Input& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        if (input.close) input.close();
        break;
      case SDL_MOUSEBUTTONDOWN:
        // A second press while one is held is ignored, so touches never overlap: a touchDown is
        // followed by one touchUp or touchCancel before the next.
        if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
          mouseDown_ = true;
          mouseX_ = static_cast<float>(e.button.x);
          mouseY_ = static_cast<float>(e.button.y);
          if (input.touchDown)
            input.touchDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        }
        break;
      case SDL_MOUSEMOTION:
        mouseX_ = static_cast<float>(e.motion.x);
        mouseY_ = static_cast<float>(e.motion.y);
        if (mouseDown_ && input.touchMove) {
          input.touchMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        }
        break;
      case SDL_MOUSEBUTTONUP:
        // A release with no press on record is dropped. That happens when the drag was already
        // cancelled below, and it keeps the engine from getting two ends for one touch.
        if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = false;
          if (input.touchUp) input.touchUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        }
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_LEAVE:
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            // Window events carry no mouse position, hence the stored one. Clearing the flag first
            // means that a leave followed by a loss of focus cancels once, and later motion sends
            // no moves until a new press.
            if (mouseDown_) {
              mouseDown_ = false;
              if (input.touchCancel) input.touchCancel({mouseX_, mouseY_});
            }
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && input.minimised) input.minimised();
            break;
          case SDL_WINDOWEVENT_RESTORED:
            if (input.restored) input.restored();
            break;
          default:
            break;
        }
        break;
      case SDL_KEYUP:
        // Acting on the release gives one back per key press, since a held key repeats its
        // key-down events but not its key-up.
        if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE) && input.back)
          input.back();
        break;
      default:
        break;
    }
  }
}

void PlayerWindow::present(const eng::Texture& frame, bool changed) {
  // The texture was created at the window's size, so a frame of another size is not uploaded and
  // the previous picture is drawn again. Clearing and copying happen even for an unchanged frame,
  // because SDL does not keep the back buffer's contents after a present.
  if (changed && frame.width() == width_ && frame.height() == height_) {
    SDL_UpdateTexture(texture_, nullptr, frame.pixels(), frame.stride());
  }
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void PlayerWindow::swap() { SDL_GL_SwapWindow(window_); }

bool PlayerWindow::confirm(const std::string& question) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Keep playing"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Quit"},
  };
  const SDL_MessageBoxData box = {
      SDL_MESSAGEBOX_INFORMATION, window_, "Pasta Kitchen", question.c_str(), 2, buttons, nullptr};
  int chosen = 0;
  // Declining is the fallback: a box that cannot be shown, or one that reports anything but button
  // 1, returns false and the game goes on.
  if (SDL_ShowMessageBox(&box, &chosen) != 0) return false;
  return chosen == 1;
}

}  // namespace player
