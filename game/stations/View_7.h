// The last station, eating and photo: the finished meal and drink on the table, a dish design and
// a spoon design picked from two scrolling lists, then (after next) the character who eats the
// baked food bite by bite, drains the juice, and poses for a photo that can be saved or shared.
// Built on the station skeleton with a backdrop of its own. One class in four files, by phase:
// View_7.cpp (building order and the touch handlers), View_7_TableSetting.cpp (the lists and the
// picks), View_7_Eating.cpp (bites and sips) and View_7_Photo.cpp (the photo and its frame).
// Positions are layer coordinates (design units), times seconds.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/stations/Station.h"

namespace eng {
class Layer;
class LayerColor;
class Node;
class ParticleSystem;
class ProgressTimer;
class RenderTexture;
class Scene;
class ScrollView;
class Sprite;
class Touch;
}  // namespace eng

class View_7 : public Station {
 public:
  static std::shared_ptr<eng::Scene> createScene();
  bool init() override;
  ~View_7() override;
  // The pictures of the meal as it was plated and of the drink as it was made, which the
  // station shows from its first frame.
  static std::vector<std::string> PicturesOfTheMeal();

  // The flight of the last list pick onto the table, and the next button once both are set.
  void ItemMove();
  // Next pressed: the lists leave, the character comes in, eating starts 1.5 s later.
  void AfterView() override;
  // The food is baked and the character starts blinking.
  void EyeBlink();
  // Bakes the food layers into the food image (and hides them), after the tap hint.
  void updateRT();
  // The tap hint where the hand stands, eating allowed 0.7 s later, the dish progress stored and,
  // 10 s on, the panel's invitation to go home.
  void HandHintTap();
  // One sip: the juice goes down by 1 %; the glass emptied is a tool done, once.
  void UpdateJuce();
  // The station captured (without the panel, the camera and the hand) into "Plumora_PS.png".
  void PhotoShoot();
  // The photo frame popup with save, share and close.
  void PhotoFreamCreate();

  // --- State, for tests -------------------------------------------------------------------
  bool isEating() const { return eating_; }
  int chosenDish() const { return chosenDish_; }
  int chosenSpoon() const { return chosenSpoon_; }
  eng::RenderTexture* foodImage() const { return foodImage_.get(); }
  // What the last bite drew into the food image (the eraser list keeps only that one).
  const std::vector<std::shared_ptr<eng::Sprite>>& erasers() const { return erasers_; }

 protected:
  bool TouchDown(eng::Touch* touch) override;
  void TouchMove(eng::Touch* touch) override;
  void TouchUp(eng::Touch* touch) override;

 private:
  enum PickType { kNoPick = 0, kDishPick = 1, kSpoonPick = 2 };
  // One row of the pick table: what a list's pick re-dresses on the table and the choice it sets.
  struct PickRow {
    PickType type = kNoPick;
    eng::Sprite* target = nullptr;
    eng::Sprite* flyer = nullptr;
    const char* flyerPicture = nullptr;  // numbered by the pick
    const char* targetPicture = nullptr;
    int View_7::*choice = nullptr;
  };
  static constexpr const char* kPopupOpenSound = "pop up Window open.mp3";

  void BuildTable();
  void BuildLists();
  void BuildPicks();
  void BuildDrink();
  void BuildGuides();
  void BuildEating();
  void StartTableSetting();
  eng::ScrollView* AddList(eng::Sprite* panel, float contentWidth, const char* pattern, float firstX,
                           float gap, std::vector<eng::Sprite*>& items);
  // The list item under a tap, picked (it bounces, then flies); false when none.
  bool PickFromList(eng::Sprite* panel, eng::ScrollView* list, std::vector<eng::Sprite*>& items,
                    PickType type);
  // The flyer and the trail go from the tap point onto `target`, which `reskin` then re-dresses.
  void FlyOnto(eng::Sprite* target, eng::Sprite* flyer, const std::string& flyerPicture,
               std::function<void()> reskin);
  // Touch-down cases while the photo frame is open: close, save, share.
  void PopupTouch();
  void CloseTouched();
  void Bite();
  void DrawIntoFoodImage(eng::Sprite& sprite);
  void PickBounce(eng::Node* node, std::function<void()> then);
  // The banner squeeze is taken off the running scene for a capture and put back after it.
  static void UnsqueezeScene();
  static void RestoreSqueeze();
  // The engine's input dispatch back on, after the panel or a popup switched it off.
  static void InputOn();

  // Touches: the layer-space touch-down point and the world-space touch.
  eng::Vec2 touchDownPoint_;
  eng::Vec2 worldTouch_;
  eng::Vec2 tapPoint_;

  bool eating_ = false;
  bool afterViewStarted_ = false;
  int pickType_ = kNoPick;
  int pickedIndex_ = 0;
  int chosenDish_ = 1;
  int chosenSpoon_ = 1;
  std::array<PickRow, 2> picks_{};
  eng::Size listViewSize_;

  // The table and the meal.
  eng::Sprite* character_ = nullptr;
  eng::Sprite* eyeBlink_ = nullptr;
  eng::Sprite* hand_ = nullptr;
  eng::Sprite* spoon_ = nullptr;
  eng::Sprite* dish_ = nullptr;
  std::vector<eng::Sprite*> food_;  // baked into the food image, in drawing order
  eng::ParticleSystem* cloud_ = nullptr;

  // The two lists and the pick's flight.
  eng::Sprite* dishPanel_ = nullptr;
  eng::ScrollView* dishList_ = nullptr;
  std::vector<eng::Sprite*> dishItems_;
  eng::Sprite* spoonPanel_ = nullptr;
  eng::ScrollView* spoonList_ = nullptr;
  std::vector<eng::Sprite*> spoonItems_;
  eng::Sprite* dishFlyer_ = nullptr;
  eng::Sprite* spoonFlyer_ = nullptr;
  eng::ParticleSystem* trail_ = nullptr;

  // The drink: a glass with its juice level, or a cup with an ice cream.
  eng::Sprite* glassBack_ = nullptr;
  eng::ProgressTimer* juiceLevel_ = nullptr;
  eng::Sprite* iceCream_ = nullptr;
  eng::Sprite* cupFruit_ = nullptr;

  // Eating.
  std::shared_ptr<eng::RenderTexture> foodImage_;
  eng::Sprite* foodImageSprite_ = nullptr;
  std::vector<std::shared_ptr<eng::Sprite>> erasers_;
  eng::ParticleSystem* biteCrumbs_ = nullptr;
  eng::Sprite* cameraButton_ = nullptr;

  // The photo frame popup.
  eng::LayerColor* dimLayer_ = nullptr;
  eng::Layer* popupLayer_ = nullptr;
  eng::Sprite* photoFrame_ = nullptr;
  eng::Sprite* photo_ = nullptr;
  eng::Sprite* saveButton_ = nullptr;
  eng::Sprite* shareButton_ = nullptr;
  eng::Sprite* closeButton_ = nullptr;
  std::string sharePath_;
};
