// The fourth station, chopping and sauce: two tomatoes and two onions are cut with the knife along
// a cut arrow, then the stove, the pan and the ingredients slide in and the sauce is cooked (steps
// 4-12). Built on the station skeleton; its own are the knife strokes, the vegetables that come and
// go, the two stove knobs and the sauce tools' sequences. One class in three files: View_4.cpp
// (building order, step table, cues, touches), View_4_Cutting.cpp (the vegetables and the knife,
// driven by their cut tables) and View_4_Sauce.cpp (the stove and the sauce tools).
// Positions are layer coordinates (design units), times seconds, angles degrees; every node is
// owned by the layer's scene graph.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "game/stations/Station.h"

namespace eng {
class Node;
class ParticleSystem;
class Scene;
class Sprite;
class Touch;
}  // namespace eng

class View_4 : public Station {
 public:
  static std::shared_ptr<eng::Scene> createScene();
  bool init() override;
  ~View_4() override;

  // Steps 1-4 and 11 have no wobble; 5-10 wobble their tool; 12 completes the station.
  void ItemAtion() override;
  // A new tomato slides in (body, cap, five slices without width); its cap is cued 1 s later.
  void TomotoCreate();
  // A new onion and its two ends slide in; the knife is cued 1 s later, along a level arrow.
  void OnionCreate();
  // The stove, the pan and the sauce tools slide onto the table; step 4 once the oil bottle is in.
  void Stove_Set();

  // --- State, for tests ---------------------------------------------------------------------
  enum class Vegetable { Tomato, Onion };
  Vegetable vegetable() const { return vegetable_; }
  int cutIndex() const { return cutIndex_; }
  int checkpointIndex() const { return checkpointIndex_; }
  int tomatoCount() const { return tomatoCount_; }
  int onionCount() const { return onionCount_; }

 protected:
  bool TouchDown(eng::Touch* touch) override;
  void TouchMove(eng::Touch* touch) override;
  void TouchUp(eng::Touch* touch) override;

 private:
  // The station's steps. Chopping: 1 take the tomato's cap off, 2 use the knife, 3 tap the onion;
  // the sauce: one step a tool or knob, in the order the child cooks.
  enum StepNumber {
    kCap = 1,
    kKnife = 2,
    kOnionTap = 3,
    kOnButton = 4,
    kOil = 5,
    kOnionPlate = 6,
    kTomatoPlate = 7,
    kSalt = 8,
    kSoya = 9,
    kSpoon = 10,
    kOffButton = 11,
    kDone = 12,
  };
  static constexpr int kKnifeMode = 1;
  static constexpr int kCheckpoints = 5;
  // Drag and tap hints point at the cutting board while the vegetables are cut, at the pan after.
  static constexpr Spot kBoardTarget = plain(572, 220);
  static constexpr Spot kPanTarget = plain(548, 386);

  void BuildCutting();
  void BuildSauce();
  void BuildSteps();

  // --- Chopping --------------------------------------------------------------------------------
  bool TapTomatoCap();
  bool PickUpKnife();
  bool TapOnion();
  void TraceStroke();
  // What a finished stroke does to the vegetable on the board: the row of its cut table at the
  // cut index.
  void StrokeDone();
  // A vegetable's last stroke: the knife rests and goes home, the slices leave, and the next
  // vegetable (or the stove) comes.
  void VegetableDone(eng::Sprite* onBoard);
  void NextVegetable();
  // The arrow goes, the sparkle moves onto `onBoard` and the knife rests until it is cued again.
  void KnifeRests(eng::Sprite* onBoard);
  void ReleaseKnife();
  // After a vegetable's last stroke: 0.5 s, praise, back to the start position in 0.5 s, busy
  // clear, then `then` (may be empty).
  void KnifeHome(std::function<void()> then);
  // The sprite being cut now: the tomato, the onion, or the peeled onion once it shows.
  eng::Sprite* OnBoard() const;
  eng::Vec2 CutPosition() const;
  eng::Vec2 KnifeTip() const;
  eng::Vec2 Checkpoint(int index) const;

  // --- Sauce ---------------------------------------------------------------------------------
  bool PressStoveButton();
  void PlateTip(eng::Sprite* plate, eng::ParticleSystem* stream, eng::Sprite* panLayer, eng::Sprite* onPlate,
                eng::Vec2 dropAt);
  void Stirring(eng::Vec2 dropAt);
  // Oil and soya sauce: the pan steams again, then the step advance.
  void PanSteams();

  // --- Chopping nodes ------------------------------------------------------------------------
  eng::Sprite* knife_ = nullptr;
  eng::Sprite* knifeTip_ = nullptr;
  eng::Sprite* cutArrow_ = nullptr;
  eng::Sprite* board_ = nullptr;  // the cutting board the vegetables lie on; leaves with the knife
  std::array<eng::Sprite*, kCheckpoints> checkpoints_{};
  // The vegetable now on the board; the finished ones stay where they ended.
  eng::Sprite* tomatoBody_ = nullptr;
  eng::Sprite* tomatoCap_ = nullptr;
  std::array<eng::Sprite*, kCheckpoints> tomatoSlices_{};
  eng::Sprite* onion_ = nullptr;
  eng::Sprite* onionTop_ = nullptr;
  eng::Sprite* onionBottom_ = nullptr;
  eng::Sprite* peeledOnion_ = nullptr;
  std::array<eng::Sprite*, kCheckpoints> onionSlices_{};

  // --- Sauce nodes ----------------------------------------------------------------------------
  eng::Sprite* stove_ = nullptr;
  eng::Sprite* onButton_ = nullptr;
  eng::Sprite* offButton_ = nullptr;
  std::array<eng::ParticleSystem*, 3> flames_{};
  eng::Sprite* pan_ = nullptr;
  eng::Sprite* oilLayer_ = nullptr;
  eng::Sprite* onionLayer_ = nullptr;
  eng::Sprite* tomatoLayer_ = nullptr;
  eng::Sprite* soyaLayer_ = nullptr;
  eng::Sprite* gravyLayer_ = nullptr;
  eng::ParticleSystem* puffs_ = nullptr;
  eng::ParticleSystem* steam_ = nullptr;
  eng::Sprite* panFront_ = nullptr;
  eng::Sprite* oilBottle_ = nullptr;
  eng::ParticleSystem* oilStream_ = nullptr;
  eng::Sprite* oilShadow_ = nullptr;
  eng::Sprite* soyaBottle_ = nullptr;
  eng::ParticleSystem* soyaStream_ = nullptr;
  eng::Sprite* soyaShadow_ = nullptr;
  eng::Sprite* saltBottle_ = nullptr;
  eng::ParticleSystem* saltStream_ = nullptr;
  eng::Sprite* saltShadow_ = nullptr;
  eng::Sprite* tomatoPlate_ = nullptr;
  eng::Sprite* tomatoOnPlate_ = nullptr;
  eng::ParticleSystem* tomatoStream_ = nullptr;
  eng::Sprite* onionPlate_ = nullptr;
  eng::Sprite* onionOnPlate_ = nullptr;
  eng::ParticleSystem* onionStream_ = nullptr;
  eng::Sprite* spoon_ = nullptr;
  eng::Sprite* spoonShadow_ = nullptr;
  // Every node that waits off the table until Stove_Set(), with the place it slides to.
  struct Parked {
    eng::Node* node;
    float offset;      // added to the home x while parked (design units)
    eng::Vec2 home{};  // where it slides to; set when it is parked
  };
  std::vector<Parked> parked_;

  // --- Chopping state -------------------------------------------------------------------------
  Vegetable vegetable_ = Vegetable::Tomato;
  int cutIndex_ = 1;
  int checkpointIndex_ = 1;
  int tomatoCount_ = 1;
  int onionCount_ = 1;
  // Set by a vegetable's last stroke until the knife is cued again: the knife is home with the
  // step still at 2, and a stroke then would cut a vegetable that is already gone.
  bool knifeResting_ = false;
};
