// The player's window turns SDL's events into the host's: the mouse as the finger, a drag that
// loses the focus or the mouse cancelled, minimise and restore as background and foreground.
// SDL's dummy video driver makes a window without a display, and the events are pushed as a
// window system would send them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hosts/desktop/PlayerWindow.h"

namespace {
using player::PlayerWindow;

class PlayerWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::string error;
    window_ = PlayerWindow::open(64, 48, /*gl=*/false, &error);
    ASSERT_TRUE(window_) << error;
    auto point = [](eng::Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); };
    input_.touchDown = [=, this](eng::Vec2 p) { heard_.push_back("down " + point(p)); };
    input_.touchMove = [=, this](eng::Vec2 p) { heard_.push_back("move " + point(p)); };
    input_.touchUp = [=, this](eng::Vec2 p) { heard_.push_back("up " + point(p)); };
    input_.touchCancel = [=, this](eng::Vec2 p) { heard_.push_back("cancel " + point(p)); };
    input_.minimised = [this] { heard_.push_back("minimised"); };
    input_.restored = [this] { heard_.push_back("restored"); };
  }
  void TearDown() override {
    window_.reset();
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
  }

  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    SDL_PushEvent(&e);
  }
  void windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
  }
  std::vector<std::string> poll() {
    heard_.clear();
    window_->pollEvents(input_);
    return heard_;
  }

  std::unique_ptr<PlayerWindow> window_;
  PlayerWindow::Input input_;
  std::vector<std::string> heard_;
};

TEST_F(PlayerWindowTest, ADragThatLosesTheFocusOrTheMouseIsCancelledWhereItLastWas) {
  for (Uint8 lost : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_LEAVE}) {
    mouse(SDL_MOUSEBUTTONDOWN, 5, 6);
    mouse(SDL_MOUSEMOTION, 7, 8);
    windowEvent(lost);
    mouse(SDL_MOUSEMOTION, 9, 9);  // the finger is gone: nothing more of it
    mouse(SDL_MOUSEBUTTONUP, 9, 9);
    EXPECT_EQ(poll(), (std::vector<std::string>{"down 5,6", "move 7,8", "cancel 7,8"})) << int(lost);
  }
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(poll().empty()) << "no drag, nothing to cancel";
}

TEST_F(PlayerWindowTest, MinimisingCancelsTheDragAndRestoringComesBack) {
  mouse(SDL_MOUSEBUTTONDOWN, 1, 2);
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  EXPECT_EQ(poll(), (std::vector<std::string>{"down 1,2", "cancel 1,2", "minimised", "restored"}));
}

}  // namespace
