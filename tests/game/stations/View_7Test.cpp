// The eating station played in virtual time: the meal rebuilt from the choices made before, the
// dish and spoon lists, next starting the eating phase, bites erased from the baked food, the
// juice drained, the stored dish progress, and the photo with its frame, save, share and close.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/HostBridge.h"
#include "engine/director/Director.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/ScrollView.h"
#include "game/app/GameGlobals.h"
#include "game/app/NativeBridge.h"
#include "game/panel/SettingPanel.h"
#include "game/stations/StationPlacement.h"
#include "game/stations/View_7.h"
#include "tests/game/stations/StationFixture.h"
#include "tests/support/Near.h"

namespace {

using eng::test::near;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// The host activity: every static call, as "method(args)".
class RecordingHost : public bridge::HostBridge {
 public:
  bool callStaticVoid(std::string_view /*classPath*/, std::string_view method, std::string_view /*signature*/,
                      std::span<const bridge::HostArg> args) override {
    // Arguments are joined without a separator, so a call with two of them would read as one. An
    // argument that is neither int nor string makes std::get throw std::bad_variant_access.
    std::string call = std::string(method) + "(";
    for (const bridge::HostArg& arg : args) {
      if (const int* n = std::get_if<int>(&arg)) {
        call += std::to_string(*n);
      } else {
        call += std::get<std::string>(arg);
      }
    }
    calls.push_back(call + ")");
    return true;
  }
  std::vector<std::string> calls;
};

// SetUp does not open the station, unlike the drink station's fixture: the meal is built from
// globals, so a test sets those first and then calls open() itself. Host calls go to host_ for the
// length of the test.
class View7Test : public station_test::StationFixture {
 protected:
  void SetUp() override {
    StationFixture::SetUp();
    // The bridge that was installed before is kept and put back in TearDown. host_ is a member of
    // the fixture, so it must not stay installed once the fixture is gone.
    previousHost_ = bridge::setHostBridge(&host_);
  }
  void TearDown() override {
    bridge::setHostBridge(previousHost_);
    StationFixture::TearDown();
  }

  // Opens the station with the globals as the test has set them.
  void open() {
    station_ = openStation<View_7>();
    ASSERT_NE(station_, nullptr);
    // The sprites are found by the pictures they start with. Dish and character change their
    // pictures later, so a search by these names would then fail, while the pointers taken here
    // still hold.
    character_ = sprite("Eat_Charcter_1.png");
    dish_ = sprite("View_7_Use_Dish_1.png");
    camera_ = sprite("CameraBtn.png");
    tapHand_ = sprite("head_click1.png");
    for (eng::Sprite* s : {character_, dish_, camera_, tapHand_}) ASSERT_NE(s, nullptr);
  }

  // The lists come in the order in which findAll meets them. The helpers below rely on the dish
  // list being at 0 and the spoon list at 1.
  std::vector<eng::ScrollView*> lists() const {
    std::vector<eng::ScrollView*> out;
    for (eng::Node* node :
         engine_->findAll([](const eng::Node& n) { return dynamic_cast<const eng::ScrollView*>(&n); })) {
      out.push_back(static_cast<eng::ScrollView*>(node));
    }
    return out;
  }
  // Item k (1..8) of the dish list or the spoon list.
  eng::Node* listItem(int list, int k) const {
    // Items are numbered from 1 and children from 0. A wrong list or item number throws from at()
    // instead of reading past the end.
    return lists().at(list)->getContainer()->getChildren().at(static_cast<size_t>(k - 1)).get();
  }
  // Taps item k, scrolling the list first as a finger would when the item is out of its view.
  void pick(int list, int k) {
    // The limit lies 50 units inside the view's right edge. An item whose centre is 30 units
    // beyond it is brought in by a 30 unit drag to the left, and its centre is then read again
    // because it has moved. Items that have left the view on the left side are not fetched back,
    // so picks should run from a list's start towards its end.
    eng::ScrollView* view = lists().at(list);
    const float right = view->convertToWorldSpace({view->getViewSize().width - 50, 0}).x;
    const eng::Vec2 at = centreOf(listItem(list, k));
    if (at.x > right) {
      const eng::Vec2 from{right, at.y};
      engine_->drag(from, {from.x - (at.x - right), from.y}, 10);
    }
    engine_->tap(centreOf(listItem(list, k)));
  }
  void pickDish(int k) { pick(0, k); }
  void pickSpoon(int k) { pick(1, k); }
  // Looked up by tag each time, so it follows station_ when a test opens the station again.
  eng::Node* nextButton() const { return station_->panel()->getChildByTag(SettingPanel::kNextTag); }

  // Both lists in and back at their start, a dish and a spoon set, next pressed, the food baked
  // and eating allowed.
  void startEating() {
    stepTo(3.8);
    pickDish(2);
    advance(1.0);
    pickSpoon(4);
    advance(1.0);
    // Next shows once a dish and a spoon are set, so this stops early if one of the two picks was
    // missed. Like the other ASSERTs in helpers, it ends startEating and not the test.
    ASSERT_GT(nextButton()->getScale(), 0.0f);
    afterView_ = now();
    engine_->tap(centreOf(nextButton()));
    // The food is baked about 1.5 s after next is pressed, and eating is allowed a little later,
    // by 2.25 s.
    stepTo(afterView_ + 2.3);
    ASSERT_TRUE(station_->isEating());
  }

  // Alpha of the food image at a layer point.
  int foodAlpha(eng::Vec2 at) const {
    // Layer y runs upwards and image rows run downwards, so the row is flipped: in an image 640
    // high, y = 100 is row 539. Each pixel takes four bytes with alpha last. The point is used as
    // a pixel position without scaling or a bounds check, so it must lie in the image and the
    // content scale must be 1.
    const eng::Image image = station_->foodImage()->toImage();
    const int x = static_cast<int>(at.x);
    const int y = image.height - 1 - static_cast<int>(at.y);
    return image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3];
  }

  RecordingHost host_;
  bridge::HostBridge* previousHost_ = nullptr;
  View_7* station_ = nullptr;
  eng::Sprite* character_ = nullptr;
  eng::Sprite* dish_ = nullptr;
  eng::Sprite* camera_ = nullptr;
  eng::Sprite* tapHand_ = nullptr;
  double afterView_ = 0;
};

// The food image covers what shows of the table: on a large tablet the screen's pixel count in
// design units would be 2732 x 2048 units (at twice the pixels a unit, 85 MB) for 1136 x 851.6
// that show.
TEST_F(View7Test, TheFoodImageCoversTheVisibleAreaOnEveryScreen) {
  const struct {
    eng::Size screen, units;
  } cases[] = {{{1136, 640}, {1136, 640}}, {{2340, 1080}, {1386, 640}}, {{2732, 2048}, {1136, 851}}};
  // Units follow from the screen's shape and are cut to whole numbers: 2340 x 1080 at 640 high
  // gives 1386.7, so 1386, and 2732 x 2048 at 1136 wide gives 851.6, so 851.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen.width);
    startOn(c.screen);
    // This has to come between startOn and open(), because the food image gets its size while the
    // station is built.
    eng::Director::getInstance().setContentScaleFactor(c.screen.width > 1136 ? 2.0f : 1.0f);
    open();
    const eng::RenderTexture& food = *station_->foodImage();
    const float scale = eng::Director::getInstance().getContentScaleFactor();
    // The texture is measured in pixels: 1386 units at a content scale of 2 must give 2772.
    EXPECT_EQ(food.getTexture()->width(), static_cast<int>(c.units.width * scale));
    EXPECT_EQ(food.getTexture()->height(), static_cast<int>(c.units.height * scale));
  }
}

TEST_F(View7Test, RebuildsThePlatedMealAndLeavesOutToppingsThatWereNeverChosen) {
  struct Case {
    int dish, vegetable, sauce;
    std::vector<std::string> shown, absent;
  };
  const Case cases[] = {
      // The defaults: nothing chosen at the plating station, so no topping and no missing picture.
      {3, 0, 0, {"View_5_Plate_Pasta_Shape_3.png"}, {"View_5_Vag_0.png", "View_5_Plate_Bottal_Item_0.png"}},
      {5, 2, 3, {"View_5_Plate_Pasta_Shape_5.png", "View_5_Vag_2.png", "View_5_Plate_Bottal_Item_3.png"}, {}},
      {1, 4, 1, {"View_5_Plate_Pasta_Shape_1.png", "View_5_Vag_4.png", "View_5_Plate_Bottal_Item_1.png"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("dish " + std::to_string(c.dish) + ", vegetable " + std::to_string(c.vegetable));
    startOn({1136, 640});
    // The choices are set after startOn, which puts the globals back to their defaults, and before
    // open(), which reads them.
    MachineInt = c.dish;
    vagChoose = c.vegetable;
    MasalaChoose = c.sauce;
    // Clearing the log makes the error count below cover this case's open() and nothing before it.
    engine_->log().clear();
    open();
    EXPECT_EQ(WhichLevel, 7);
    for (const std::string& file : c.shown) {
      ASSERT_NE(sprite(file), nullptr) << file;
      EXPECT_FLOAT_EQ(sprite(file)->getScale(), 0.75f) << "the food shrinks on a wide screen: " << file;
    }
    for (const std::string& file : c.absent) EXPECT_EQ(sprite(file), nullptr) << file;
    EXPECT_EQ(engine_->log().count(eng::LogLevel::Error), 0u) << engine_->log().dump();
  }
  EXPECT_LT(camera_->getPositionX(), 0.0f) << "the camera waits off screen";
  EXPECT_LT(character_->getPositionX(), 0.0f);
}

TEST_F(View7Test, TheDrinkIsAFullGlassOrACupAsMadeAtTheDrinkStation) {
  // isIceCream is left at its default here, so the 4 is read as the number of a juice.
  IceCreamInt = 4;
  StrowInt = 2;
  FruteInt = 7;
  open();
  for (const char* file : {"PopupGlassBack.png", "PopupGlassStrow_2.png", "PopupGlassFrute_7.png"}) {
    EXPECT_NE(sprite(file), nullptr) << file;
  }
  // The juice level is the one progress timer on the table, so it can be found by type. With a cup
  // the same search must find nothing.
  auto* level = static_cast<eng::ProgressTimer*>(
      engine_->findIf([](const eng::Node& n) { return dynamic_cast<const eng::ProgressTimer*>(&n); }));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->getSprite()->getTextureName(), "PopupGlassJucie_4.png");
  EXPECT_FLOAT_EQ(level->getPercentage(), 100.0f);
  EXPECT_TRUE(near(level->getPosition(), {232, 328}));

  // A new start also resets the choices: straw 2 and fruit 7 from above are gone, and the cup
  // shows the default 8 for both.
  startOn({1136, 640});
  isIceCream = true;
  IceCreamInt = 3;
  open();
  EXPECT_EQ(engine_->findIf([](const eng::Node& n) { return dynamic_cast<const eng::ProgressTimer*>(&n); }),
            nullptr);
  for (const char* file : {"PopupCupBack.png", "PopupCupIceCream_3.png", "PopupCupStrow_8.png",
                           "PopupCupFrute_8.png", "PopupCupUp.png"}) {
    EXPECT_NE(sprite(file), nullptr) << file;
  }
  // The front of the cup needs a high order so that it is drawn over what stands inside the cup.
  EXPECT_EQ(sprite("PopupCupUp.png")->getLocalZOrder(), 10);
}

TEST_F(View7Test, TheListsComeInAfterTheEntryGuardAndScrollBackToTheirStart) {
  open();
  const auto views = lists();
  ASSERT_EQ(views.size(), 2u);
  // The two lists differ in length, so their far ends do too: 520 units of scrolling for the
  // dishes and 210 for the spoons.
  EXPECT_FLOAT_EQ(views[0]->getContentOffset().x, -520.0f) << "the dish list starts at its far end";
  EXPECT_FLOAT_EQ(views[1]->getContentOffset().x, -210.0f);
  // The panel slides and the list scrolls inside it, so the panel's position and the list's offset
  // are checked separately.
  eng::Node* dishPanel = views[0]->getParent();
  eng::Node* spoonPanel = views[1]->getParent();
  // Just before the panels start at 1.2 s: no sound yet, and the dish panel still waits above the
  // screen.
  stepTo(1.15);
  EXPECT_TRUE(effects().empty()) << audioLog();
  EXPECT_TRUE(near(dishPanel->getPosition(), Plain(718, 1500)));
  stepTo(1.75);
  EXPECT_THAT(effects(), ElementsAre("pop up Window open.mp3"));
  EXPECT_NEAR(startsOf("pop up Window open.mp3").front(), 1.2, 0.02);
  EXPECT_TRUE(near(dishPanel->getPosition(), Plain(718, 435)));
  EXPECT_TRUE(near(spoonPanel->getPosition(), Plain(718, 550)));
  stepTo(3.75);
  EXPECT_FLOAT_EQ(views[0]->getContentOffset().x, 0.0f);
  EXPECT_FLOAT_EQ(views[1]->getContentOffset().x, 0.0f);
  // The items are laid out from their first x with their gap, truncated.
  EXPECT_FLOAT_EQ(listItem(0, 8)->getPositionX(), 820.0f);
  EXPECT_FLOAT_EQ(listItem(1, 8)->getPositionX(), 541.0f);
}

TEST_F(View7Test, TheLastDishPickedIsShownThePickedOneCannotBeRepickedAndNextWaitsForASpoon) {
  open();
  stepTo(3.8);
  pickDish(3);
  EXPECT_THAT(effects(), Contains("TapSound.mp3"));
  EXPECT_TRUE(station_->isBusy());
  // Long enough for the whole pick: the dish on the table now wears the new picture and the
  // station is no longer busy.
  advance(0.95);
  EXPECT_EQ(dish_->getTextureName(), "View_7_Use_Dish_3.png");
  EXPECT_FALSE(station_->isBusy());
  EXPECT_THAT(effects(), Contains("PARTICLE2.mp3"));
  EXPECT_EQ(nextButton()->getScale(), 0.0f) << "no spoon yet";

  pickDish(5);
  advance(0.95);
  EXPECT_EQ(dish_->getTextureName(), "View_7_Use_Dish_5.png");
  EXPECT_EQ(station_->chosenDish(), 5);
  // The time is noted so that the sounds of the earlier picks do not count against this one.
  const double again = now();
  pickDish(5);
  advance(0.95);
  EXPECT_TRUE(effectsSince(again).empty()) << "the current pick does not react\n" << audioLog();

  pickSpoon(6);
  advance(0.95);
  EXPECT_NE(sprite("View_7_Upse_Spoon_6.png"), nullptr) << "the spoon on the table is re-dressed";
  EXPECT_GT(nextButton()->getScale(), 0.0f) << "dish and spoon set: next shows";
  // A running action tells a next that pulses from one that was merely made visible.
  EXPECT_GT(nextButton()->getNumberOfRunningActions(), 0u);
}

TEST_F(View7Test, ATouchThatScrollsTheListPicksNothing) {
  open();
  stepTo(3.8);
  const eng::Vec2 at = centreOf(listItem(0, 2));
  // A finger that moves 12 units counts as scrolling here, so lifting it over an item is not a
  // pick.
  engine_->drag(at, {at.x - 12, at.y}, 4);
  advance(1.0);
  EXPECT_EQ(dish_->getTextureName(), "View_7_Use_Dish_1.png");
  EXPECT_THAT(effectsSince(3.8), Not(Contains("TapSound.mp3"))) << audioLog();
}

TEST_F(View7Test, BeforeNextTheFoodTheGlassAndTheCameraDoNotReact) {
  open();
  stepTo(4.0);
  engine_->tap(centreOf(dish_));
  // The glass reacts to being held and not to a tap, so it is held for half a second to give the
  // drinking a chance to start.
  engine_->down(centreOf(sprite("PopupGlassBack.png")));
  advance(0.5);
  engine_->up(centreOf(sprite("PopupGlassBack.png")));
  EXPECT_TRUE(effectsSince(4.0).empty()) << audioLog();
  EXPECT_EQ(character_->getTextureName(), "Eat_Charcter_1.png");
}

TEST_F(View7Test, NextBringsTheCharacterInBakesTheFoodAndStoresTheNextDish) {
  open();
  // With a banner scale of 0.8 stored, the running scene must end up squeezed to that height,
  // which is checked after the bake.
  NativeBridge::SetUserDefaultFloat("AdScale", 0.8f);
  stepTo(3.8);
  pickDish(2);
  advance(1.0);
  pickSpoon(4);
  advance(1.0);
  // The steps that follow are all counted from this press: lists gone by 0.55 s, character in by
  // 1.05 s, food baked by 1.55 s and eating allowed by 2.25 s.
  const double next = now();
  engine_->tap(centreOf(nextButton()));
  EXPECT_EQ(nextButton()->getScale(), 0.0f) << "next hides for good";
  EXPECT_FALSE(inputOn()) << "the panel switched input off";
  stepTo(next + 0.55);
  EXPECT_TRUE(inputOn()) << "back on once the lists have left";
  EXPECT_FALSE(station_->isBusy());
  stepTo(next + 1.05);
  EXPECT_TRUE(near(character_->getPosition(), Plain(560, 300)));
  EXPECT_TRUE(near(camera_->getPosition(), {DesignPoint(65, 0).x, DesignPoint(0, 488).y}));

  // 1.5 s: the food goes into the food image and its sprites hide.
  const eng::Vec2 food = centreOf(sprite("View_5_Plate_Pasta_Shape_3.png"));
  // Before the bake the food image is still clear at this point, so the alpha found afterwards can
  // come from nothing but the bake.
  EXPECT_EQ(foodAlpha(food), 0);
  stepTo(next + 1.55);
  EXPECT_GT(foodAlpha(food), 200);
  EXPECT_FALSE(sprite("View_5_Plate_Pasta_Shape_3.png")->isVisible());
  EXPECT_FLOAT_EQ(eng::Director::getInstance().getRunningScene()->getScaleY(), 0.8f)
      << "the banner squeeze comes back after the bake";
  // The default dish is 3, as the picture name above shows, so the stored number becomes 3 + 1 =
  // 4.
  EXPECT_EQ(NativeBridge::GetUserDefaultInt("LevelComplate"), 4) << "dish 3 done opens dish 4";
  EXPECT_FALSE(station_->isEating());
  stepTo(next + 2.25);
  EXPECT_TRUE(station_->isEating());
  EXPECT_TRUE(tapHand_->isVisible());

  // 11.45 s and 11.55 s lie on either side of the moment 10 s after the bake at 1.5 s, which pins
  // the opening of the fan to within 0.1 s.
  stepTo(next + 11.45);
  EXPECT_FALSE(station_->panel()->isFanOpen());
  stepTo(next + 11.55);
  EXPECT_TRUE(station_->panel()->isFanOpen()) << "10 s into eating the panel invites the child home";
  EXPECT_GT(station_->panel()->getChildByTag(SettingPanel::kHomeTag)->getNumberOfRunningActions(), 0u);
  // The fan opens without bringing next back, which would otherwise start the eating phase a
  // second time.
  EXPECT_EQ(nextButton()->getScale(), 0.0f);
}

TEST_F(View7Test, ReplayingAnEarlierDishKeepsTheDishesAlreadyOpen) {
  struct Case {
    int stored, dish, expected;
  };
  // The stored number becomes the larger of itself and dish + 1, so it never falls: 1 with dish 3
  // gives 4, 6 with dish 2 stays 6, and 4 with dish 6 gives 7. In the last case both are 4 and
  // nothing changes.
  for (const Case c : {Case{1, 3, 4}, Case{6, 2, 6}, Case{4, 6, 7}, Case{4, 3, 4}}) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + ", dish " + std::to_string(c.dish));
    startOn({1136, 640});
    NativeBridge::SetUserDefaultInt("LevelComplate", c.stored);
    MachineInt = c.dish;
    open();
    // Called directly, because this step stores the progress and the lists and flights before it
    // do not matter here.
    station_->HandHintTap();
    EXPECT_EQ(NativeBridge::GetUserDefaultInt("LevelComplate"), c.expected);
  }
}

TEST_F(View7Test, APickWhoseBounceEndsAfterNextLandsButDoesNotBringNextBack) {
  open();
  stepTo(3.8);
  pickDish(2);
  advance(1.0);
  pickSpoon(4);
  advance(1.0);
  pickDish(7);
  // 0.1 s is still inside the bounce, so next is pressed while dish 7 has not yet taken off.
  advance(0.1);
  engine_->tap(centreOf(nextButton()));
  // The landing still changes the dish on the table, but dish and spoon being set must no longer
  // make next show.
  advance(1.0);
  EXPECT_EQ(dish_->getTextureName(), "View_7_Use_Dish_7.png");
  EXPECT_EQ(nextButton()->getScale(), 0.0f) << "a second next would bake the food again";
}

TEST_F(View7Test, ABiteErasesARoundHoleAndTheCharacterChewsBeforeTheNextOne) {
  open();
  startEating();
  const eng::Vec2 at = centreOf(sprite("View_5_Plate_Pasta_Shape_3.png"));
  // The second point lies 60 units to the side: far enough to stay untouched by the first bite,
  // but still on the food so that it can take a bite of its own.
  const eng::Vec2 aside{at.x + 60, at.y};
  ASSERT_GT(foodAlpha(at), 200);
  ASSERT_GT(foodAlpha(aside), 200);
  const double bite = now();
  engine_->tap(at);
  EXPECT_THAT(effectsSince(bite), ElementsAre("eat_cake.mp3"));
  EXPECT_EQ(foodAlpha(at), 0) << "the dot erased the food under it";
  EXPECT_GT(foodAlpha(aside), 200) << "and nothing 60 away";
  EXPECT_EQ(character_->getTextureName(), "Eat_Charcter_2.png");
  EXPECT_TRUE(near(tapHand_->getPosition(), kOffStagePoint)) << "the first bite sends the hand away";
  ASSERT_EQ(station_->erasers().size(), 1u);
  EXPECT_EQ(station_->erasers().front()->getBlendFunc(), eng::BlendFunc::erase());

  // At 0.4 s the character is still chewing and the tap is refused. At 0.65 s the first picture is
  // back and the same tap is taken.
  advance(0.4);
  engine_->tap(aside);
  EXPECT_EQ(effectsSince(bite).size(), 1u) << "refused while chewing\n" << audioLog();
  advance(0.25);
  EXPECT_EQ(character_->getTextureName(), "Eat_Charcter_1.png");
  engine_->tap(aside);
  EXPECT_EQ(effectsSince(bite).size(), 2u);
  EXPECT_EQ(foodAlpha(aside), 0);
  // Two bites were taken but one eraser is left, so the list does not grow with the eating.
  EXPECT_EQ(station_->erasers().size(), 1u) << "only the latest dot is kept";
}

TEST_F(View7Test, HoldingTheGlassDrainsItInFiveSecondsAndPraisesOnce) {
  open();
  startEating();
  const eng::Vec2 glass = centreOf(sprite("PopupGlassBack.png"));
  auto* level = static_cast<eng::ProgressTimer*>(
      engine_->findIf([](const eng::Node& n) { return dynamic_cast<const eng::ProgressTimer*>(&n); }));
  const double start = now();
  engine_->down(glass);
  EXPECT_THAT(effectsSince(start), ElementsAre("drink_ready_shake.mp3"));
  // A full glass lasts five seconds, which is 20 percent a second: two seconds of holding leave 60
  // percent. The tolerance of 1 allows for the length of a frame.
  advance(2.0);
  engine_->up(glass);
  EXPECT_NEAR(level->getPercentage(), 60.0f, 1.0f);
  advance(1.0);
  EXPECT_NEAR(level->getPercentage(), 60.0f, 1.0f) << "lifting the finger pauses it";
  engine_->down(glass);
  // The remaining 60 percent need three seconds, so 3.2 s surely empties the glass.
  advance(3.2);
  EXPECT_FLOAT_EQ(level->getPercentage(), 0.0f);
  // The finger stays down for another second on the empty glass, to show that the praise does not
  // repeat.
  advance(1.0);
  engine_->up(glass);
  EXPECT_EQ(startsOf("PARTICLE2.mp3").size(), 3u) << "two flights and one emptied glass\n" << audioLog();
}

TEST_F(View7Test, TheIceCreamIsBakedAndBittenLikeTheFood) {
  isIceCream = true;
  open();
  startEating();
  eng::Sprite* iceCream = sprite("PopupCupIceCream_1.png");
  // The sprite hides once it is baked into the food image, but its position still serves to find
  // the spot to bite.
  EXPECT_FALSE(iceCream->isVisible());
  const eng::Vec2 at = centreOf(iceCream);
  EXPECT_GT(foodAlpha(at), 200);
  engine_->tap(at);
  EXPECT_EQ(foodAlpha(at), 0);
  EXPECT_EQ(startsOf("eat_cake.mp3").size(), 1u);
}

TEST_F(View7Test, TheCameraSavesAPhotoAndTheFrameSavesSharesAndCloses) {
  open();
  startEating();
  const double shot = now();
  engine_->tap(centreOf(camera_));
  // The first press has started the photo, which is still under way when the second one comes.
  advance(0.1);
  engine_->tap(centreOf(camera_));
  EXPECT_THAT(effectsSince(shot), ElementsAre("camaraBtnSound.mp3"))
      << "a second press while busy is ignored";
  const std::filesystem::path photo = dir_ / "Plumora_PS.png";
  // 0.55 s after the press the photo is on disk but its frame is not yet open. The frame follows
  // by 0.9 s.
  advance(0.45);
  EXPECT_TRUE(std::filesystem::exists(photo));
  EXPECT_TRUE(camera_->isVisible()) << "the camera is back after the capture";
  EXPECT_FLOAT_EQ(eng::Director::getInstance().getRunningScene()->getScaleY(), 1.0f)
      << "no banner stored: the scene is left at full height";
  EXPECT_FALSE(isPlayAreaPopupOpen);
  advance(0.35);
  ASSERT_TRUE(isPlayAreaPopupOpen);
  eng::Sprite* frame = sprite("PhotoFream.png");
  ASSERT_NE(frame, nullptr);
  // Matched by its ending, so the check does not depend on the folder in front of the file name.
  eng::Sprite* shown =
      spriteIf([](const eng::Sprite& s) { return s.getTextureName().ends_with("Plumora_PS.png"); });
  ASSERT_NE(shown, nullptr);
  EXPECT_FLOAT_EQ(shown->getContentSize().width, 1136.0f);
  // At 0.65 the photo measures 738.4 x 416 units, and both scales must agree or the picture would
  // look stretched.
  EXPECT_FLOAT_EQ(shown->getScaleX(), 0.65f);
  EXPECT_FLOAT_EQ(shown->getScaleY(), 0.65f);

  // While the frame is open only its buttons react; after it has grown, and the buttons too.
  advance(2.0);
  const double open = now();
  engine_->tap(centreOf(dish_));
  EXPECT_TRUE(effectsSince(open).empty()) << audioLog();
  engine_->tap(centreOf(sprite("SaveBtn.png")));
  // The pause lets the save button finish before the share button is tapped.
  advance(0.5);
  engine_->tap(centreOf(sprite("ShareBtn.png")));
  advance(0.5);
  // The two calls take different names for the same photo: saving gets the file name with a
  // leading slash, and sharing gets the full path.
  EXPECT_THAT(host_.calls,
              ElementsAre("SaveImageToGallery(/Plumora_PS.png)", "callShare(" + photo.string() + ")"));
  engine_->tap(centreOf(sprite("ClosePopupButton.png")));
  advance(0.45);
  EXPECT_FALSE(isPlayAreaPopupOpen);
  EXPECT_THAT(effectsSince(open), Contains("pop up Window close.mp3"));
  // The flag goes down first and the dim layer leaves after it, so the layer is looked for a
  // little later.
  advance(0.4);
  EXPECT_EQ(engine_->findIf([](const eng::Node& n) { return dynamic_cast<const eng::LayerColor*>(&n); }),
            nullptr)
      << "the dim layer goes";
  engine_->tap(centreOf(dish_));
  EXPECT_EQ(startsOf("eat_cake.mp3").size(), 1u) << "eating goes on after the photo";
}

TEST_F(View7Test, ThePhotoKeepsItsShapeWholeInTheFrameOnEveryScreenAndThePopupIsCentred) {
  // The frame's opening, in its picture's units; the photo is a child of the frame.
  const eng::Size opening{888, 480};
  struct Case {
    eng::Size screen;
    float photoWidth, photoHeight, scale;
  };
  // The usual scale is 0.65 on wide screens and 0.56 on tablets. Where 0.65 would be too wide, the
  // width decides: 1386 * 0.65 = 900.9 is more than 888, so the scale drops to 888 / 1386, about
  // 0.641. On the first tablet 852 * 0.56 = 477.1 just fits the height of 480.
  const Case cases[] = {
      {{1136, 640}, 1136, 640, 0.65f},
      {{1920, 1080}, 1137, 640, 0.65f},             // wide class, no edge offset
      {{2340, 1080}, 1386, 640, 888.0f / 1386.0f},  // as tall would run over the sides
      {{2400, 1080}, 1422, 640, 888.0f / 1422.0f},
      {{2048, 1536}, 1136, 852, 0.56f},  // a tablet
      {{1280, 800}, 1136, 710, 0.56f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.screen.width)) + "x" +
                 std::to_string(static_cast<int>(c.screen.height)));
    startOn(c.screen);
    open();
    stepTo(1.5);
    // Called directly instead of through the camera button, so the photo needs no dish, spoon or
    // eating phase first.
    station_->PhotoShoot();
    advance(0.45);
    eng::Sprite* shown =
        spriteIf([](const eng::Sprite& s) { return s.getTextureName().ends_with("Plumora_PS.png"); });
    ASSERT_NE(shown, nullptr);
    const eng::Size photo = shown->getContentSize();
    EXPECT_FLOAT_EQ(photo.width, c.photoWidth);
    EXPECT_FLOAT_EQ(photo.height, c.photoHeight);
    EXPECT_FLOAT_EQ(shown->getScaleX(), shown->getScaleY()) << "stretched, not kept in shape";
    EXPECT_NEAR(shown->getScaleY(), c.scale, 1e-5f);
    // The narrowed photos fill the width exactly, so 0.01 is allowed for rounding.
    EXPECT_LE(photo.width * shown->getScaleX(), opening.width + 0.01f) << "over the frame's sides";
    EXPECT_LE(photo.height * shown->getScaleY(), opening.height + 0.01f) << "over the frame's top";
    // The frame must have finished growing, since its scale enters into the conversion below.
    advance(1.2);
    // The point 480, 270 of the frame has to land on 570, 370 shifted by the layer's offset, which
    // differs from screen to screen.
    const eng::Vec2 frame = sprite("PhotoFream.png")->convertToWorldSpace({480, 270});
    EXPECT_TRUE(near(frame, {570 + GameLayerPositionX, 370 + GameLayerPositionY}, 0.5f))
        << frame.x << ", " << frame.y;
  }
}

}  // namespace
