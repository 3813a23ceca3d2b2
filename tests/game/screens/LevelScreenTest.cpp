// The dish list: the lock rule from "LevelComplate", paging through the six dishes and back, the
// route of each dish to its shaping station, and the ways home.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/app/SceneRoute.h"
#include "game/screens/LevelScreen.h"
#include "tests/game/screens/FrontScreenFixture.h"

namespace front_test {
namespace {

// Plays the dish list as a user would: launch, wait out the start gate, tap arrows, dishes or
// home, then read back the running scene, WhichLevelTap and MachineInt. Tests that need a chosen
// lock state go through open, and page moves the strip by one dish, waiting long enough for the
// next tap to be heard. Where a delay matters, a test checks one frame before its end and again on
// the frame that ends it.
class LevelScreenTest : public FrontScreenTest {
 protected:
  // The screen on a store whose "LevelComplate" is `unlocked`; the start gate and the pop-in done.
  void open(int unlocked) {
    launch("LevelScreen");
    // The launch writes 1 into the empty store, so the wanted value has to go in afterwards. The
    // screen is then made a second time, because the one already built had its locks set from the
    // old value.
    NativeBridge::SetUserDefaultInt("LevelComplate", unlocked);
    ASSERT_TRUE(ReplaceSceneWith("LevelScreen"));
    // The replacement is queued and takes over in the next frame.
    step(1);
    ASSERT_EQ(runningScene(), "LevelScreen");
    advance(1.5);
  }
  // Finds the dish whether it is open or locked, trying the open picture first; the result is null
  // if neither is on the screen.
  eng::Sprite* picture(int dish) const {
    eng::Sprite* s = sprite("Level_Pasta_" + std::to_string(dish) + ".png");
    return s != nullptr ? s : sprite("Level_Pasta_Lock_" + std::to_string(dish) + ".png");
  }
  // Hidden badges are included, since only the texture name is checked. They come in the order the
  // search meets them, which the lock test reads as dish order.
  std::vector<eng::Sprite*> badges() const {
    std::vector<eng::Sprite*> out;
    for (eng::Node* n : engine().findAll([](const eng::Node& node) {
           const auto* s = dynamic_cast<const eng::Sprite*>(&node);
           return s != nullptr && s->getTextureName() == "LockSprite.png";
         })) {
      out.push_back(static_cast<eng::Sprite*>(n));
    }
    return out;
  }
  // Taps an arrow and waits out its 0.9 s gate and the slide.
  void page(const char* arrow) {
    tapOn(sprite(arrow));
    advance(0.9);
  }
  // The fraction is cut off to match where the strip brings a dish to rest; without this the
  // narrow tolerance of the position checks could fail.
  float inViewX() const { return std::trunc(DesignPoint(535, 0).x); }
};

TEST_F(LevelScreenTest, AFirstLaunchOpensOnlyTheFirstDish) {
  launch("LevelScreen");
  ASSERT_EQ(NativeBridge::GetUserDefaultInt("LevelComplate"), 1) << "the launch writes it";
  advance(1.5);
  EXPECT_NE(sprite("Level_Pasta_1.png"), nullptr);
  for (int dish = 2; dish <= 6; ++dish) {
    EXPECT_NE(sprite("Level_Pasta_Lock_" + std::to_string(dish) + ".png"), nullptr) << "dish " << dish;
  }
  const auto locks = badges();
  ASSERT_EQ(locks.size(), 6u);
  EXPECT_FALSE(locks[0]->isVisible());
  for (int i = 1; i < 6; ++i) EXPECT_TRUE(locks[static_cast<size_t>(i)]->isVisible()) << "dish " << i + 1;

  // A locked dish ignores its tap.
  page("NextBtn.png");
  tapOn(picture(2));
  EXPECT_EQ(MachineInt, 3) << "the default is left alone";
  EXPECT_TRUE(inputOn());
  // The one pop belongs to the arrow, so the locked dish has added no sound of its own.
  EXPECT_EQ(effects(), std::vector<std::string>{"bubble pop.mp3"});
}

TEST_F(LevelScreenTest, LevelComplateSevenOpensAllSixDishes) {
  open(7);
  for (int dish = 1; dish <= 6; ++dish) {
    EXPECT_NE(sprite("Level_Pasta_" + std::to_string(dish) + ".png"), nullptr) << "dish " << dish;
  }
  for (eng::Sprite* lock : badges()) EXPECT_FALSE(lock->isVisible());
}

TEST_F(LevelScreenTest, PagesToTheSixthDishAndBack) {
  open(7);
  eng::Sprite* next = sprite("NextBtn.png");
  eng::Sprite* previous = sprite("PrvBtn.png");
  EXPECT_FALSE(previous->isVisible());
  // The screen opens on page 1, so five taps lead to pages 2 to 6 and the loop variable is also
  // the page expected after each tap.
  for (int tap = 2; tap <= 6; ++tap) {
    page("NextBtn.png");
    EXPECT_EQ(WhichLevelTap, tap);
    EXPECT_TRUE(previous->isVisible());
    EXPECT_NEAR(picture(tap)->getPositionX(), inViewX(), 1e-3) << "dish " << tap << " is in view";
    EXPECT_NEAR(picture(tap)->getPositionY(), DesignPoint(0, 230).y, 1e-3);
  }
  EXPECT_FALSE(next->isVisible()) << "page 6 has no next page";
  tapOn(next);
  advance(1.0);
  EXPECT_EQ(WhichLevelTap, 6) << "a hidden arrow cannot be tapped";

  for (int tap = 5; tap >= 1; --tap) {
    page("PrvBtn.png");
    EXPECT_EQ(WhichLevelTap, tap);
    EXPECT_TRUE(next->isVisible());
    EXPECT_NEAR(picture(tap)->getPositionX(), inViewX(), 1e-3) << "dish " << tap << " is in view";
  }
  EXPECT_FALSE(previous->isVisible());
}

TEST_F(LevelScreenTest, AnArrowTapIgnoresTapsUntilTheStripHasSlid) {
  open(7);
  tapOn(sprite("NextBtn.png"));
  // 53 frames are about 0.883 s, just inside the gate. The single frame stepped further down makes
  // 54, exactly 0.9 s, and the same tap is then heard.
  step(53);
  tapOn(sprite("NextBtn.png"));
  EXPECT_EQ(WhichLevelTap, 2) << "a tap inside the 0.9 s gate moved the strip";
  step(1);
  tapOn(sprite("NextBtn.png"));
  EXPECT_EQ(WhichLevelTap, 3);
}

TEST_F(LevelScreenTest, TheNextArrowHidesHalfASecondAfterTheTapToPageSix) {
  open(7);
  // Four taps lead from page 1 to page 5, so the next tap is the one that reaches page 6.
  for (int i = 0; i < 4; ++i) page("NextBtn.png");
  eng::Sprite* next = sprite("NextBtn.png");
  tapOn(next);
  // 29 frames are just short of half a second, so the arrow is still there; the 30th hides it.
  step(29);
  EXPECT_TRUE(next->isVisible());
  step(1);
  EXPECT_FALSE(next->isVisible());
}

struct DishCase {
  int dish;
  const char* station;
};
// GoogleTest finds this overload by the argument's type and uses it to name the case in its
// messages instead of printing raw bytes.
void PrintTo(const DishCase& c, std::ostream* out) { *out << "dish " << c.dish << " to " << c.station; }

class LevelDish : public LevelScreenTest, public testing::WithParamInterface<DishCase> {};

TEST_P(LevelDish, OpensItsShapingStationWithTheDishInMachineInt) {
  const DishCase c = GetParam();
  open(7);
  // Dish 1 is already in view and needs no paging, while dish 6 needs five taps.
  for (int i = 1; i < c.dish; ++i) page("NextBtn.png");
  tapOn(picture(c.dish));
  EXPECT_EQ(MachineInt, c.dish) << "chosen before the animation";
  EXPECT_FALSE(inputOn());
  EXPECT_EQ(effects().back(), "particle 1.mp3");
  // The scene changes 0.9 s after the tap, which is frame 54, so at 53 the list must still be
  // running.
  step(53);
  EXPECT_EQ(runningScene(), "LevelScreen");
  step(1);
  EXPECT_EQ(runningScene(), c.station);
}

// Dishes 2 and 5 share View_2_1 and the other four share View_2, so the station alone does not
// tell which dish was picked; MachineInt has to carry it.
INSTANTIATE_TEST_SUITE_P(EveryDish, LevelDish,
                         testing::Values(DishCase{1, "View_2"}, DishCase{2, "View_2_1"},
                                         DishCase{3, "View_2"}, DishCase{4, "View_2"},
                                         DishCase{5, "View_2_1"}, DishCase{6, "View_2"}),
                         [](const auto& param) { return "Dish" + std::to_string(param.param.dish); });

TEST_F(LevelScreenTest, HomeGoesToTheMainScreenAfterItsPress) {
  open(1);
  tapOn(sprite("SettingItem2.png"));
  EXPECT_FALSE(inputOn());
  step(53);
  EXPECT_EQ(runningScene(), "LevelScreen");
  step(1);
  EXPECT_EQ(runningScene(), "MainScreen");
}

TEST_F(LevelScreenTest, TheBackKeyGoesHomeAtOnceButNotInsideTheGate) {
  launch("LevelScreen");
  // The key pressed after 71 frames is ignored, and the one pressed after 72, which is 1.2 s, is
  // heard. This pins the end of the start gate to one frame.
  step(71);
  backKey();
  step(1);
  EXPECT_EQ(runningScene(), "LevelScreen") << "the back key was heard inside the start gate";
  backKey();
  step(1);
  EXPECT_EQ(runningScene(), "MainScreen");
  EXPECT_TRUE(host_.calls.empty()) << "the level select's back key never asks the host";
}

TEST_F(LevelScreenTest, TheHomeButtonKeepsClearOfTheEdgeOnALongScreen) {
  launch("LevelScreen", {2340, 1080});
  advance(1.5);
  // The 35 is added after the design point is mapped, so it is not scaled with the screen.
  EXPECT_NEAR(sprite("SettingItem2.png")->getPositionX(), 35 + DesignPoint(65, 0).x, 1e-3);
}

}  // namespace
}  // namespace front_test
