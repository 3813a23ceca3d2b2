// The drink station played in virtual time: the panels and lists that slide in, the four picks
// and their flights onto the tray, next following the tray, the finished-drink popup and its
// done button, and the taps that must do nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "game/app/GameGlobals.h"
#include "game/app/SceneTable.h"
#include "game/panel/SettingPanel.h"
#include "game/stations/StationPlacement.h"
#include "game/stations/View_6.h"
#include "tests/game/stations/StationFixture.h"
#include "tests/support/Near.h"

namespace {

using eng::test::near;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Each test starts with the station already open, since SetUp calls open(). station_ and next_ are
// plain pointers into the current scene, so a test that changes the screen with startOn must call
// open() again before it uses them.
class View6Test : public station_test::StationFixture {
 protected:
  void SetUp() override {
    StationFixture::SetUp();
    open();
  }

  // Kept apart from SetUp so that a test can build the station again on another screen. A failed
  // ASSERT here returns from open() and not from a test body that called it.
  void open() {
    station_ = openStation<View_6>();
    ASSERT_NE(station_, nullptr);
    // The picture alone does not settle it: the sprite must also be a child of the SettingPanel,
    // so the same picture used elsewhere is not taken for next. The cast is sound because the
    // predicate accepts nothing but sprites.
    next_ = static_cast<eng::Sprite*>(engine_->findIf([](const eng::Node& node) {
      const auto* s = dynamic_cast<const eng::Sprite*>(&node);
      return s != nullptr && s->getTextureName() == "CommonDoneButton.png" &&
             dynamic_cast<const SettingPanel*>(s->getParent()) != nullptr;
    }));
    ASSERT_NE(next_, nullptr);
  }

  // Finds a sprite by its exact picture name. Null means no node shows that picture, and the tests
  // below use this to prove that a part of the other drink was not built.
  eng::Sprite* sprite(const std::string& file) const {
    return static_cast<eng::Sprite*>(engine_->findIf([&](const eng::Node& node) {
      const auto* s = dynamic_cast<const eng::Sprite*>(&node);
      return s != nullptr && s->getTextureName() == file;
    }));
  }

  // Past the entry guard, with both lists scrolled back to their first item.
  void settle() { stepTo(3.8); }
  // The centre is worked out at the moment of the tap, so an item is hit where its list has
  // scrolled it to by then.
  void tapOn(const eng::Node* node) { engine_->tap(centreOf(node)); }
  // One pick and its whole flight (bounce 0.4 s, flight 0.5 s).
  void pick(const eng::Node* node) {
    // Bounce and flight take 0.9 s together, so the 1.0 s step ends 0.1 s after the landing.
    tapOn(node);
    advance(1.0);
  }
  // The container has to come first, because a flavour tapped before any container does nothing.
  // The numbers 3, 4 and 2 differ on purpose of the checks: a mix-up between flavour, fruit and
  // straw shows up in the globals and in the picture names.
  void pickAll() {
    pick(station_->cup());
    pick(station_->iceCream(3));
    pick(station_->fruit(4));
    pick(station_->straw(2));
  }
  // Hidden means a scale of zero, not an invisible node. The test is for more than zero and not
  // for a fixed size, because next runs an action while it shows.
  bool nextShown() const { return next_->getScale() > 0.0f; }
  // Taps a fixed point instead of the centre of next_, so the same call also tests that a hidden
  // next does not answer.
  void pressNext() { engine_->tap(Plain(1060, 580)); }

  View_6* station_ = nullptr;
  eng::Sprite* next_ = nullptr;
};

TEST_F(View6Test, BuildsWithItsLevelTheListsAboveTheScreenAndNothingOnTheTray) {
  EXPECT_EQ(WhichLevel, 6);
  EXPECT_EQ(station_->drinkKind(), View_6::kNoDrink);
  EXPECT_FALSE(nextShown());
  for (eng::Sprite* flyer : {station_->glassFlyer(), station_->cupFlyer(), station_->juiceFlyer(),
                             station_->iceCreamFlyer(), station_->fruitFlyer(), station_->strawFlyer()}) {
    EXPECT_TRUE(near(flyer->getPosition(), kOffStagePoint)) << flyer->getTextureName();
    EXPECT_EQ(flyer->getTag(), View_6::kFlyerNotDone) << flyer->getTextureName();
  }
  // Both panels already wait at their final x of 718, so the way in is straight down: from 1500 to
  // 435 for the fruits and from 1200 to 550 for the straws.
  EXPECT_TRUE(near(station_->fruitList()->getParent()->getPosition(), Plain(718, 1500)));
  EXPECT_TRUE(near(station_->strawList()->getParent()->getPosition(), Plain(718, 1200)));

  // Both lists look through a 360 x 110 view, start at their far end and space their items by
  // the item's width and the list's gap.
  struct ListCase {
    const char* name;
    eng::ScrollView* view;
    float contentWidth;
    // Expected x of items 1 to kListItems, read as xs[k - 1], so each row must hold at least
    // kListItems values.
    std::vector<float> xs;
  };
  // The steps are even: fruits go up by 66, so the eighth sits at 30 + 7 * 66 = 492, and straws by
  // 57, which gives 30 + 7 * 57 = 429.
  const ListCase lists[] = {
      {"fruits", station_->fruitList(), 520, {30, 96, 162, 228, 294, 360, 426, 492}},
      {"straws", station_->strawList(), 450, {30, 87, 144, 201, 258, 315, 372, 429}},
  };
  for (const ListCase& list : lists) {
    EXPECT_FLOAT_EQ(list.view->getViewSize().width, 360) << list.name;
    EXPECT_FLOAT_EQ(list.view->getViewSize().height, 110) << list.name;
    EXPECT_FLOAT_EQ(list.view->getContentSize().width, list.contentWidth) << list.name;
    // The far end is the content's overhang as a negative offset: 360 - 520 = -160 for the fruits
    // and 360 - 450 = -90 for the straws.
    EXPECT_FLOAT_EQ(list.view->getContentOffset().x, -(list.contentWidth - 360)) << list.name;
    for (int k = 1; k <= View_6::kListItems; ++k) {
      eng::Sprite* item = list.view == station_->fruitList() ? station_->fruit(k) : station_->straw(k);
      EXPECT_FLOAT_EQ(item->getPositionX(), list.xs[k - 1]) << list.name << " item " << k;
      EXPECT_FLOAT_EQ(item->getPositionY(), 55) << list.name << " item " << k;
    }
  }
}

TEST_F(View6Test, ThePanelsSlideDownAsTheEntryGuardEndsAndTheListsScrollBack) {
  // Inside the guard a tap on the cup does nothing.
  stepTo(1.1);
  tapOn(station_->cup());
  EXPECT_EQ(station_->drinkKind(), View_6::kNoDrink);
  // The empty log proves two things: the tap made no sound, and the panels have not yet started to
  // come in.
  EXPECT_THAT(effects(), IsEmpty()) << audioLog();

  stepTo(1.25);
  // A single matcher in ElementsAre also fixes the count: the sound plays once although two panels
  // slide.
  ASSERT_THAT(startsOf("pop up Window open.mp3"), ElementsAre(testing::DoubleNear(1.2, 0.02)));
  stepTo(1.75);
  EXPECT_TRUE(near(station_->fruitList()->getParent()->getPosition(), Plain(718, 435)));
  EXPECT_TRUE(near(station_->strawList()->getParent()->getPosition(), Plain(718, 550)));
  // At 1.75 s the scroll is 0.05 s old, so the offset must still be close to its start of -160.
  EXPECT_LT(station_->fruitList()->getContentOffset().x, -150) << "the lists scroll back from 1.7 s";
  stepTo(2.7);
  // This asks no more than that the list has left -160. The place where it must end is checked at
  // 3.75 s.
  EXPECT_GT(station_->fruitList()->getContentOffset().x, -160);
  stepTo(3.75);
  EXPECT_FLOAT_EQ(station_->fruitList()->getContentOffset().x, 0);
  EXPECT_FLOAT_EQ(station_->strawList()->getContentOffset().x, 0);
}

TEST_F(View6Test, EachOfTheFourPicksFliesOntoTheTrayAndTheLastShowsNext) {
  settle();
  // The order of the rows matters: the cup stands before the ice cream so that the flavour is
  // accepted, and next may not show before any of the rows, which proves that three picks are not
  // enough.
  struct PickCase {
    const char* name;
    eng::Node* item;
    eng::Sprite* flyer;
    eng::Vec2 target;
    std::string flyerPicture;
  };
  const PickCase picks[] = {
      {"cup", station_->cup(), station_->cupFlyer(), Plain(438, 155), "IceCreamCupDown.png"},
      {"ice cream 3", station_->iceCream(3), station_->iceCreamFlyer(), Plain(525, 143),
       "View_6_IceCream_3.png"},
      {"fruit 4", station_->fruit(4), station_->fruitFlyer(), Plain(613, 138), "View_6_PenalFrut_4.png"},
      {"straw 2", station_->straw(2), station_->strawFlyer(), Plain(701, 153), "View_6_Penal_Strow_2.png"},
  };
  for (const PickCase& p : picks) {
    EXPECT_FALSE(nextShown()) << "before " << p.name;
    const double at = now();
    tapOn(p.item);
    // No time has passed since the tap, so the tap sound is the one sound so far.
    EXPECT_THAT(effectsSince(at), ElementsAre("TapSound.mp3")) << p.name;
    EXPECT_TRUE(station_->isBusy()) << p.name;
    // 0.2 s is the middle of the 0.4 s bounce, where the item is clearly smaller than at rest.
    advance(0.2);
    EXPECT_LT(p.item->getScale(), 0.95f) << p.name << " bounces";
    // Now 0.45 s after the tap: the bounce is over and the flyer is 0.05 s into its flight,
    // already wearing the picked item's picture.
    advance(0.25);
    EXPECT_FALSE(near(p.flyer->getPosition(), kOffStagePoint)) << p.name << " flies from 0.4 s";
    EXPECT_EQ(p.flyer->getTextureName(), p.flyerPicture) << p.name;
    // Now 0.95 s after the tap, just past the landing at 0.9 s.
    advance(0.5);
    EXPECT_TRUE(near(p.flyer->getPosition(), p.target)) << p.name;
    EXPECT_THAT(effectsSince(at), Contains("PARTICLE2.mp3")) << p.name << "\n" << audioLog();
    // The voice is counted and not named, so the check holds whichever praise is played.
    EXPECT_GE(effectsSince(at).size(), 3u) << "tap, sparkle and a praise voice for " << p.name;
    EXPECT_FALSE(station_->isBusy()) << p.name;
  }
  EXPECT_TRUE(nextShown());
  EXPECT_TRUE(isIceCream);
  EXPECT_EQ(IceCreamInt, 3);
  EXPECT_EQ(FruteInt, 4);
  EXPECT_EQ(StrowInt, 2);
  // The container and the flavour on the tray keep wobbling on the shelf.
  advance(0.3);
  // The angle changes all the time, so the check is for any tilt and not for a certain one.
  EXPECT_NE(station_->cup()->getRotation(), 0.0f);
  EXPECT_NE(station_->iceCream(3)->getRotation(), 0.0f);
}

TEST_F(View6Test, NextOpensTheFinishedCupAndDoneLeavesForTheLoadingScreen) {
  settle();
  pickAll();
  advance(1.0);  // the panel's own 0.6 s gate after its last tap is long over
  const double pressed = now();
  pressNext();
  // Checked without moving the clock: the flag and the card's layer are there as soon as the tap
  // returns.
  ASSERT_TRUE(isPlayAreaPopupOpen);
  ASSERT_NE(station_->popupLayer(), nullptr);
  EXPECT_FALSE(inputOn()) << "input stays off while the card opens";
  EXPECT_TRUE(station_->isBusy());
  // The numbers in the names are those of pickAll: straw 2, ice cream 3 and fruit 4.
  for (const char* part : {"View_6_Popup.png", "PopupCupBack.png", "PopupCupUp.png", "PopupCupStrow_2.png",
                           "PopupCupIceCream_3.png", "PopupCupFrute_4.png"}) {
    EXPECT_NE(sprite(part), nullptr) << part;
  }
  EXPECT_EQ(sprite("PopupGlassBack.png"), nullptr);
  EXPECT_FALSE(nextShown()) << "the card's done button stands where next stood: next must not peek out";

  stepTo(pressed + 0.35);
  // Contains and not ElementsAre, because the same sound already played once when the lists came
  // in.
  EXPECT_THAT(startsOf("pop up Window open.mp3"), Contains(testing::DoubleNear(pressed + 0.3, 0.02)));
  stepTo(pressed + 0.55);
  EXPECT_TRUE(inputOn());
  EXPECT_FALSE(station_->isBusy());
  EXPECT_FLOAT_EQ(station_->popupLayer()->getScale(), 1.0f);

  // While the card is open only its done button answers: not the cup, not a list, not the panel.
  const double open = now();
  tapOn(station_->cup());
  tapOn(station_->fruit(1));
  // This point belongs to the panel. Had the tap got through, the fan would have opened, which the
  // check below rules out.
  engine_->tap(Plain(65, 580));
  EXPECT_THAT(effectsSince(open), IsEmpty()) << audioLog();
  EXPECT_FALSE(station_->panel()->isFanOpen());

  tapOn(station_->doneButton());
  EXPECT_THAT(effectsSince(open), ElementsAre("TapSound.mp3"));
  advance(0.45);
  EXPECT_THAT(effectsSince(open), ElementsAre("TapSound.mp3", "pop up Window close.mp3"));
  EXPECT_FALSE(isPlayAreaPopupOpen);
  // After the change of scene the test asks the director and the globals, and no longer touches
  // station_.
  EXPECT_EQ(GameSceneClassName(eng::Director::getInstance().getRunningScene()), "Loding_Screen");
  EXPECT_EQ(WhichLevel, 6) << "the loading screen goes on to the eating table";
}

TEST_F(View6Test, AJuiceFillsTheGlassOnTheTrayAsItLandsAndAGlassPickedAgainArrivesEmpty) {
  settle();
  eng::Sprite* juice = station_->glassJuice();
  ASSERT_NE(juice, nullptr);
  // As a child of the flyer the juice moves with the glass and needs no flight of its own.
  EXPECT_EQ(juice->getParent(), station_->glassFlyer()) << "the juice rides in the glass";
  pick(station_->glass());
  EXPECT_FALSE(juice->isVisible()) << "the glass arrives empty";
  tapOn(station_->juice(2));
  // 0.9 s is the moment the jar lands, so the juice is visible but not yet opaque. One more second
  // lets the pouring finish.
  advance(0.9);
  EXPECT_TRUE(juice->isVisible());
  EXPECT_EQ(juice->getTextureName(), "PopupGlassJucie_2.png");
  EXPECT_LT(juice->getOpacity(), 255) << "it pours in as the jar lands, not before";
  advance(1.0);
  EXPECT_EQ(juice->getOpacity(), 255);
  pick(station_->juice(4));
  // pick() stops 0.1 s after the landing, which is too early for a full glass, so the pouring
  // needs this extra second.
  advance(1.0);
  EXPECT_EQ(juice->getTextureName(), "PopupGlassJucie_4.png") << "another juice replaces the first";
  EXPECT_EQ(juice->getOpacity(), 255);
  pick(station_->glass());
  EXPECT_FALSE(juice->isVisible()) << "a glass picked again waits for a juice of its own";
}

TEST_F(View6Test, AFlavourBeforeAnyContainerDoesNothingAndTheOtherKindNeverAnswers) {
  settle();
  tapOn(station_->iceCream(2));
  tapOn(station_->juice(2));
  // The single sound is the lists coming in before the taps. Neither flavour tap added one.
  EXPECT_THAT(effects(), ElementsAre("pop up Window open.mp3")) << audioLog();
  EXPECT_EQ(station_->pickType(), View_6::kNoPick);

  pick(station_->glass());
  const double at = now();
  tapOn(station_->iceCream(2));
  advance(1.0);
  EXPECT_THAT(effectsSince(at), IsEmpty()) << "ice creams do not go in a glass\n" << audioLog();
  EXPECT_TRUE(near(station_->iceCreamFlyer()->getPosition(), kOffStagePoint));
}

TEST_F(View6Test, ChangingTheContainerKeepsTheOldFlavourNumberUntilANewFlavourIsPicked) {
  settle();
  pickAll();
  ASSERT_TRUE(nextShown());
  // A change of container clears the old container and its flavour from the tray but leaves the
  // fruit and the straw there.
  pick(station_->glass());
  EXPECT_FALSE(nextShown());
  EXPECT_FALSE(isIceCream);
  // IceCreamInt keeps 3 while isIceCream is already false, so for a moment the pair names a juice
  // nobody picked. Hiding next is what keeps that pair from being used.
  EXPECT_EQ(IceCreamInt, 3);
  EXPECT_TRUE(near(station_->cupFlyer()->getPosition(), kOffStagePoint)) << "the cup leaves the tray";
  EXPECT_TRUE(near(station_->iceCreamFlyer()->getPosition(), kOffStagePoint));
  EXPECT_FLOAT_EQ(station_->cup()->getRotation(), 0.0f) << "the cup stops wobbling";

  pick(station_->juice(2));
  // One global serves both kinds: it holds the ice cream's number for a cup and the juice's number
  // for a glass, and isIceCream says which.
  EXPECT_EQ(IceCreamInt, 2);
  EXPECT_TRUE(nextShown()) << "fruit and straw are still on the tray";
  advance(1.0);
  pressNext();
  EXPECT_NE(sprite("PopupGlassJucie_2.png"), nullptr);
  EXPECT_NE(sprite("PopupGlassFrute_4.png"), nullptr);
  EXPECT_NE(sprite("PopupGlassStrow_2.png"), nullptr);
  EXPECT_EQ(sprite("PopupCupBack.png"), nullptr);
}

TEST_F(View6Test, NextHidesAtTheContainerTapSoItCannotGoOnWithAFlavourNeverPicked) {
  settle();
  pickAll();
  advance(1.0);
  ASSERT_TRUE(nextShown());
  tapOn(station_->glass());
  EXPECT_FALSE(nextShown()) << "the cup's ice cream is no juice: next goes at the tap, not after the bounce";
  // 0.2 s falls inside the 0.4 s bounce, the time when the new container has been tapped but has
  // not yet taken off.
  advance(0.2);
  pressNext();
  advance(1.0);
  EXPECT_FALSE(isPlayAreaPopupOpen) << "next within the bounce opened a glass of a juice never picked";
  // 3 is the number left over from the ice cream, so this is the picture a wrongly opened glass
  // would show.
  EXPECT_EQ(sprite("PopupGlassJucie_3.png"), nullptr);
  EXPECT_FALSE(nextShown()) << "and it stays hidden until a juice is picked";
}

TEST_F(View6Test, TappingTheCupTwiceReFliesItAndWaitsForAFlavourAgain) {
  settle();
  pickAll();
  const double at = now();
  tapOn(station_->cup());
  // Just past the bounce: the cup is in the air again, the ice cream still lies on the tray, yet
  // it no longer counts as picked.
  advance(0.45);
  EXPECT_FALSE(nextShown());
  EXPECT_TRUE(near(station_->iceCreamFlyer()->getPosition(), Plain(525, 143)))
      << "the flavour of the kind just picked stays where it is";
  advance(0.55);
  EXPECT_TRUE(near(station_->cupFlyer()->getPosition(), Plain(438, 155)));
  EXPECT_THAT(effectsSince(at), Contains("PARTICLE2.mp3"));
  pick(station_->iceCream(3));  // the same flavour counts again
  EXPECT_TRUE(nextShown());
  EXPECT_EQ(IceCreamInt, 3);
}

TEST_F(View6Test, ContainerAndFlavourTapsWaitForTheFlightButListTapsDoNot) {
  settle();
  tapOn(station_->cup());
  advance(0.1);
  tapOn(station_->glass());
  EXPECT_EQ(station_->drinkKind(), View_6::kCupDrink) << "the glass waits for the cup's flight";
  tapOn(station_->fruit(5));
  EXPECT_EQ(station_->pickedIndex(), 5) << "a list tap does not wait";
  // The fruit was tapped 0.1 s after the cup, so one second from here covers the end of both
  // flights.
  advance(1.0);
  EXPECT_TRUE(near(station_->cupFlyer()->getPosition(), Plain(438, 155)));
  EXPECT_TRUE(near(station_->fruitFlyer()->getPosition(), Plain(613, 138)));
  EXPECT_TRUE(isIceCream);
  EXPECT_EQ(FruteInt, 5);
  EXPECT_FALSE(station_->isBusy());
  // Picking the current flavour again does nothing.
  pick(station_->iceCream(1));
  const double at = now();
  tapOn(station_->iceCream(1));
  EXPECT_THAT(effectsSince(at), IsEmpty()) << audioLog();
}

TEST_F(View6Test, DraggingAListScrollsItWithoutPicking) {
  settle();
  const eng::Vec2 from = centreOf(station_->fruit(3));
  // The finger moves 60 units left. The check below asks for more than 50, which leaves room for
  // the part of the way that may not scroll.
  engine_->drag(from, from + eng::Vec2(-60, 0), 6);
  EXPECT_LT(station_->fruitList()->getContentOffset().x, -50);
  EXPECT_EQ(station_->pickType(), View_6::kNoPick);
  EXPECT_THAT(effects(), ElementsAre("pop up Window open.mp3")) << audioLog();
  // A finger that wanders 9 units is still a tap; the list scrolls along with it.
  const eng::Vec2 at = centreOf(station_->fruit(6));
  // Down, move and up are sent one by one here to keep the finger's way at exactly 9 units.
  engine_->down(at);
  engine_->move(at + eng::Vec2(-9, 0));
  engine_->up(at + eng::Vec2(-9, 0));
  EXPECT_EQ(station_->pickType(), View_6::kFruit);
  EXPECT_EQ(station_->pickedIndex(), 6);
}

TEST_F(View6Test, TheCurrentPickOfAListCannotBePickedAgainUntilAnotherIs) {
  settle();
  pick(station_->fruit(4));
  // An opacity of 254 marks the current pick of a list, and 255 an item that can be picked. The
  // difference is too small to see.
  EXPECT_EQ(station_->fruit(4)->getOpacity(), 254);
  double at = now();
  pick(station_->fruit(4));
  EXPECT_THAT(effectsSince(at), IsEmpty()) << audioLog();
  pick(station_->fruit(6));
  EXPECT_EQ(FruteInt, 6);
  EXPECT_EQ(station_->fruit(4)->getOpacity(), 255);
  at = now();
  // Fruit 6 has taken over as the current pick, which frees fruit 4 to be picked again.
  pick(station_->fruit(4));
  EXPECT_THAT(effectsSince(at), Contains("TapSound.mp3"));
  EXPECT_EQ(FruteInt, 4);
  // The straw list keeps its own current pick.
  pick(station_->straw(4));
  EXPECT_EQ(StrowInt, 4);
  EXPECT_EQ(station_->fruit(4)->getOpacity(), 254);
}

// A flavour with the number of the fruit or straw just picked is still a new flavour.
TEST_F(View6Test, AFlavourSharingItsNumberWithTheLastListPickCanStillBePicked) {
  settle();
  pick(station_->cup());
  pick(station_->fruit(3));
  pick(station_->iceCream(3));
  EXPECT_EQ(IceCreamInt, 3);
  EXPECT_TRUE(near(station_->iceCreamFlyer()->getPosition(), Plain(525, 143)));
}

// Two list picks inside one bounce: each flies what was picked, and neither is lost.
TEST_F(View6Test, TwoListPicksWithinOneBounceBothLand) {
  settle();
  tapOn(station_->fruit(4));
  // Only 0.1 s later, so the fruit is still bouncing when the straw is tapped and the two picks
  // overlap.
  advance(0.1);
  tapOn(station_->straw(2));
  advance(1.2);
  EXPECT_EQ(FruteInt, 4);
  EXPECT_EQ(StrowInt, 2);
  EXPECT_EQ(station_->fruitFlyer()->getTextureName(), "View_6_PenalFrut_4.png");
  EXPECT_TRUE(near(station_->fruitFlyer()->getPosition(), Plain(613, 138)));
  EXPECT_TRUE(near(station_->strawFlyer()->getPosition(), Plain(701, 153)));
}

TEST_F(View6Test, ChangingAPickWhileNextPulsesLeavesOnePulse) {
  settle();
  pickAll();
  pick(station_->fruit(1));
  pick(station_->straw(5));
  EXPECT_TRUE(nextShown());
  // Both later picks complete the tray again while next is already showing. A pulse started on top
  // of the first would make this count 2.
  EXPECT_EQ(next_->getNumberOfRunningActions(), 1u);
}

TEST_F(View6Test, OnAWideScreenTheCardMovesOntoTheVisibleArea) {
  // The pointers from SetUp belong to the first screen, so open() has to follow at once to fetch
  // new ones.
  startOn({2340, 1080});
  open();
  settle();
  pickAll();
  advance(1.0);
  pressNext();
  ASSERT_NE(station_->popupLayer(), nullptr);
  EXPECT_TRUE(near(station_->popupLayer()->getPosition(), {GameLayerPositionX + 35.0f, 0.0f}))
      << station_->popupLayer()->getPosition().x;
  // The card takes input again by 0.55 s after next is pressed, so 0.6 s is enough for the done
  // button to answer.
  advance(0.6);
  tapOn(station_->doneButton());
  advance(0.45);
  EXPECT_EQ(GameSceneClassName(eng::Director::getInstance().getRunningScene()), "Loding_Screen");
}

}  // namespace
