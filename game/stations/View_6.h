// The sixth station, the drink and ice-cream maker: the child picks a container (juice glass or
// ice-cream cup), a flavour of its kind, a fruit and a straw, in any order, and each pick flies
// onto the tray. With all four on the tray next shows; next opens the finished-drink popup,
// whose done button leaves for the loading screen and the eating table. The picks go on in
// isIceCream, IceCreamInt, FruteInt and StrowInt. Built on the station skeleton, but with no step
// counter: its table is one row a pick type (what flies where, what it clears, the global it
// sets); its own touch handlers, the two scrolling lists and the popup are what is its own.
// Positions are layer coordinates (design units on the visible area), times seconds, angles
// degrees; every node is owned by the layer's scene graph and the members are raw pointers.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/base/Geometry.h"
#include "game/stations/Station.h"

namespace eng {
class LayerColor;
class Node;
class ParticleSystem;
class Scene;
class ScrollView;
class Sprite;
class Touch;
}  // namespace eng

class View_6 : public Station {
 public:
  // What the last pick was, and so what ItemMove() flies.
  enum PickType {
    kNoPick = 0,
    kCup = 1,
    kGlass = 2,
    kIceCreamFlavour = 3,
    kJuiceFlavour = 4,
    kFruit = 5,
    kStraw = 6
  };
  // Which container is on the tray; it decides which flavours answer and which popup is built.
  enum DrinkKind { kNoDrink = 0, kCupDrink = 1, kGlassDrink = 2 };
  static constexpr int kFlavours = 5;
  static constexpr int kListItems = 8;
  // The done mark of a flyer (its node tag).
  static constexpr int kFlyerDone = 10;
  static constexpr int kFlyerNotDone = 0;

  static std::shared_ptr<eng::Scene> createScene();
  bool init() override;
  ~View_6() override;

  // The flight of the last pick onto the tray, by pick type and picked index; then next shows
  // when all four picks are on the tray and hides otherwise. Run at the end of every pick bounce.
  void ItemMove();
  // Next pressed: the finished-drink popup opens (the panel has switched input off; the popup
  // switches it back on once it has opened).
  void PopupCreate() override;
  // The drink station has no step counter: nothing to cue.
  void ItemAtion() override {}

  // --- State, for tests and tools -----------------------------------------------------------
  int drinkKind() const { return drinkKind_; }
  int pickType() const { return pickType_; }
  int pickedIndex() const { return pickedIndex_; }
  eng::Node* popupLayer() const { return popupLayer_; }
  eng::Sprite* doneButton() const { return doneButton_; }
  eng::ScrollView* fruitList() const { return fruitList_.view; }
  eng::ScrollView* strawList() const { return strawList_.view; }
  // Item k (1..8) of a list.
  eng::Sprite* fruit(int k) const { return fruitList_.items.at(k - 1); }
  eng::Sprite* straw(int k) const { return strawList_.items.at(k - 1); }
  // Flavour i (1..5) on the shelves.
  eng::Sprite* juice(int i) const { return juices_.at(i - 1); }
  eng::Sprite* iceCream(int i) const { return iceCreams_.at(i - 1); }
  eng::Sprite* cup() const { return cup_; }
  eng::Sprite* glass() const { return glass_; }
  // The copies that fly onto the tray, in the order container, flavour, fruit, straw.
  eng::Sprite* cupFlyer() const { return cupFlyer_; }
  eng::Sprite* glassFlyer() const { return glassFlyer_; }
  eng::Sprite* iceCreamFlyer() const { return iceCreamFlyer_; }
  eng::Sprite* juiceFlyer() const { return juiceFlyer_; }
  eng::Sprite* fruitFlyer() const { return fruitFlyer_; }
  eng::Sprite* strawFlyer() const { return strawFlyer_; }
  // The juice inside the glass on the tray: hidden until a juice is picked.
  eng::Sprite* glassJuice() const { return glassJuice_; }

 protected:
  bool TouchDown(eng::Touch* touch) override;
  void TouchMove(eng::Touch* touch) override;
  void TouchUp(eng::Touch* touch) override;

 private:
  // A scrolling list on its panel: fruits or straws.
  struct PickList {
    eng::Sprite* panel = nullptr;
    eng::ScrollView* view = nullptr;
    std::array<eng::Sprite*, kListItems> items{};
    PickType pick = kNoPick;
  };
  // What a pick bounce hands to ItemMove() when it ends: the pick as it was when it was made.
  struct Pick {
    PickType type = kNoPick;
    int index = 0;
    eng::Vec2 tapPoint;
  };

  // One side of the drink: its container, the two flyers of its kind and its shelf of flavours.
  struct DrinkSide {
    eng::Sprite* container = nullptr;
    eng::Sprite* containerFlyer = nullptr;
    eng::Sprite* flavourFlyer = nullptr;
    const std::array<eng::Sprite*, kFlavours>* shelf = nullptr;
  };
  // One row of the pick table: the flight ItemMove() runs for a pick type, with the picked index.
  struct PickRow {
    PickType type = kNoPick;
    eng::Sprite* flyer = nullptr;
    const char* picture = nullptr;  // the flyer's numbered picture; nullptr keeps it
    int indexUpTo = 0;              // picks numbered 1..indexUpTo; 0: not numbered
    eng::Sprite* source = nullptr;  // it flies from there; else from `from`, else the tap point
    Spot trayPlace;
    eng::Sprite* pairFlyer = nullptr;   // the other kind's flyer of the same place, done with it
    const DrinkSide* clears = nullptr;  // the other kind of drink, taken off the tray
    std::function<eng::Vec2(int index)> from = nullptr;
    std::function<void(int index)> before = nullptr;  // before the flight
    std::function<void(int index)> after = nullptr;   // once the flight has started
    std::function<void(int index)> hand = nullptr;    // the global the pick is handed on in
  };

  void BuildContent();
  void BuildPicks();
  void BuildList(PickList& list, const char* itemPattern, float contentWidth, float gap);
  void BuildFlyers();
  void SlideThePanelsIn();

  // Touch-down tests, in order; each acts and returns true when it matched.
  bool PressDoneButton(eng::Vec2 world);
  bool PickContainer(eng::Vec2 at);
  bool PickFlavour(eng::Vec2 at);
  // Touch-up test of one list; true when the touch was inside its visible rectangle.
  bool TapList(PickList& list, eng::Vec2 world);

  // Scale down and back, then ItemMove() with `pick`; containers and flavours then wobble.
  void PickBounce(eng::Node* node, const Pick& pick, bool wobble);
  // Stop: actions off, rotation 0 (and the resting scale, should a bounce have been cut short).
  void StopItem(eng::Node* node);
  void Park(eng::Sprite* flyer);
  void Fly(eng::Sprite* flyer, eng::Vec2 from, eng::Vec2 to);
  void FillTheGlass(int juice);
  void EmptyTheGlass();
  bool AllFlyersDone() const;
  // The popup's done button: the popup folds and the loading screen takes over.
  void LeaveForTheTable();

  // --- The station's nodes -------------------------------------------------------------------
  eng::ParticleSystem* trail_ = nullptr;
  eng::Sprite* glass_ = nullptr;
  eng::Sprite* cup_ = nullptr;
  eng::Sprite* tray_ = nullptr;
  std::array<eng::Sprite*, kFlavours> juices_{};
  std::array<eng::Sprite*, kFlavours> iceCreams_{};
  PickList fruitList_;
  PickList strawList_;
  eng::Sprite* glassFlyer_ = nullptr;
  eng::Sprite* glassJuice_ = nullptr;
  eng::Sprite* cupFlyer_ = nullptr;
  eng::Sprite* juiceFlyer_ = nullptr;
  eng::Sprite* iceCreamFlyer_ = nullptr;
  eng::Sprite* fruitFlyer_ = nullptr;
  eng::Sprite* strawFlyer_ = nullptr;
  eng::LayerColor* dimLayer_ = nullptr;
  eng::Node* popupLayer_ = nullptr;
  eng::Sprite* doneButton_ = nullptr;
  eng::ParticleSystem* popupSparkle_ = nullptr;

  // --- The picks -----------------------------------------------------------------------------
  DrinkSide cupSide_;
  DrinkSide glassSide_;
  std::array<PickRow, 6> picks_{};
  int drinkKind_ = kNoDrink;
  PickType pickType_ = kNoPick;
  int pickedIndex_ = 0;
  // The flavour now on the tray (0 after a container tap): the one a second tap cannot repeat.
  int pickedFlavour_ = 0;
  eng::Vec2 touchDownPoint_;
  eng::Vec2 tapPoint_;
  eng::Size listViewSize_;
};
