// The chopping half of the fourth station: the tomatoes and onions that roll onto the board, the
// cap and onion taps, and the knife strokes along the cut arrow, each stroke a row of its
// vegetable's cut table.
#include <array>
#include <functional>
#include <span>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/AssetName.h"
#include "game/app/GameGlobals.h"
#include "game/stations/View_4.h"

namespace {

// What follows a stroke: the next cut, the knife's rest until the onion is tapped and peeled, or
// the end of the vegetable.
enum class After { NextCut, TapThePeel, VegetableDone };
// An onion end that the stroke cuts off.
enum class OnionEnd { None, Top, Bottom };

// One stroke of the knife, the row of its cut index (1-based).
struct Cut {
  eng::Vec2 arrow;            // where the cut arrow stands before the stroke (design point)
  int picture = 0;            // the vegetable's numbered picture after it; 0 keeps the picture
  int slice = 0;              // the slice (1..5) that grows to full width; 0 none
  float sliceSeconds = 0.5f;  // how long it grows
  OnionEnd end = OnionEnd::None;
  After after = After::NextCut;
};

struct CutTable {
  const char* picture;  // the numbered pictures of the vegetable being cut
  std::span<const Cut> cuts;
};

// clang-format off
// Five strokes across the tomato, a slice growing off each; the last one leaves the body.
constexpr Cut kTomatoCuts[] = {
    // arrow       picture  slice
    {{593, 243},   2,       1},
    {{559, 242},   3,       2},
    {{547, 251},   4,       3},
    {{534, 240},   5,       4},
    {{509, 244},   0,       5,     0.5f, OnionEnd::None,   After::VegetableDone},
};
// Two strokes take the onion's ends off (the arrow lies level), then it is tapped and peeled and
// five strokes slice it (the arrow stands upright).
constexpr Cut kOnionCuts[] = {
    // arrow       picture  slice  seconds  end             after
    {{567, 282},   0,       0,     0.5f,    OnionEnd::Top},
    {{568, 215},   0,       0,     0.5f,    OnionEnd::Bottom, After::TapThePeel},
    {{587, 245},   2,       1},
    {{567, 243},   3,       2},
    {{553, 243},   4,       3},
    {{535, 245},   5,       4},
    {{516, 241},   0,       5,     0.3f,    OnionEnd::None,   After::VegetableDone},
};
// clang-format on
constexpr CutTable kTomato{"View_4_TasmatoDown_%d.png", kTomatoCuts};
constexpr CutTable kOnion{"View_4_OnionDown_%d.png", kOnionCuts};

const CutTable& CutsOf(View_4::Vegetable vegetable) {
  return vegetable == View_4::Vegetable::Tomato ? kTomato : kOnion;
}

// Where each tomato slice grows from, to the right of its cut; the onion's all grow from one place.
constexpr eng::Vec2 kTomatoSliceAt[] = {{600, 240}, {573, 242}, {546, 244}, {515, 246}, {500, 246}};
constexpr eng::Vec2 kOnionSliceAt{557, 245};

// The cap and the onion squash under the finger (narrower, lower, back) by the axis fit factors.
std::shared_ptr<eng::FiniteTimeAction> Squash() {
  const float sx = FitScaleX(), sy = FitScaleY();
  return eng::Sequence::create({eng::ScaleTo::create(0.2f, 0.9f * sx, sy),
                                eng::ScaleTo::create(0.2f, sx, 0.9f * sy),
                                eng::ScaleTo::create(0.2f, sx, sy)});
}

// A cut piece waits 0.5 s, then slides off the right edge at its own height.
void Leaves(eng::Node* node) {
  node->runAction(
      eng::Sequence::create({eng::DelayTime::create(0.5f),
                             eng::MoveTo::create(0.5f, {DesignPoint(1500, 0).x, node->getPositionY()})}));
}

void Grows(eng::Sprite* slice, float seconds) {
  slice->runAction(eng::ScaleTo::create(seconds, FitScaleX(), FitScaleY()));
}

}  // namespace

// The guides and the knife with its cut arrow, in building order.
void View_4::BuildCutting() {
  const float fit = FitScale();
  AddDragHintHand(Plain(566, 156), 10);
  AddTapHintHand(Plain(771, 250));
  AddToolDoneSparkle(Plain(193, 274));
  AddConfetti();
  // clang-format off
  board_    = AddSprite(this,   "View_4_Board.png",   Plain(565, 232), fit,  1);
  knife_    = AddSprite(this,   "knife.png",          Plain(901, 227), fit,  2);
  knifeTip_ = AddSprite(knife_, "View_4_Errow_box.png", {4, 151},      0.4f, 2, kHidden);  // only its place counts
  cutArrow_ = AddSprite(this,   "View_4_Errow.png",   Plain(567, 282), fit,  10, kHidden);
  // clang-format on
  // The checkpoints stack down the arrow, one box height apart.
  float y = 113;
  for (eng::Sprite*& box : checkpoints_) {
    box = AddSprite(cutArrow_, "View_4_Errow_box.png", {17, y}, fit, 2, kHidden);
    y -= static_cast<float>(static_cast<int>(box->getContentSize().height));
  }
}

// --- Vegetables ---------------------------------------------------------------------------------

void View_4::TomotoCreate() {
  vegetable_ = Vegetable::Tomato;
  cutIndex_ = 1;
  background_->runAction(eng::DelayTime::create(1.2f));  // touches wait while it rolls in
  const float fit = FitScale();
  tomatoBody_ = AddSprite(this, Numbered("View_4_TasmatoDown_%d.png", 1), Plain(-500, 246), fit, 2);
  tomatoCap_ = AddSprite(this, "View_4_TasmatoUp.png", Plain(-500, 243), fit, 2);
  tomatoCap_->runAction(eng::MoveTo::create(0.5f, Plain(562, 243)));
  for (int i = 0; i < kCheckpoints; ++i) {
    tomatoSlices_[i] =
        AddSprite(this, "TamatoSlice.png", Plain(kTomatoSliceAt[i].x, kTomatoSliceAt[i].y), fit, 2);
    tomatoSlices_[i]->setAnchorPoint({0.0f, 0.5f});
    tomatoSlices_[i]->setScale(0.0f, FitScaleY());
  }
  tomatoBody_->runAction(
      eng::Sequence::create({eng::MoveTo::create(0.5f, Plain(556, 246)), eng::DelayTime::create(0.5f),
                             eng::CallFunc::create([this] { HandHintTap(); })}));
}

void View_4::OnionCreate() {
  cutIndex_ = 1;
  vegetable_ = Vegetable::Onion;
  step_ = kKnife;
  busy_ = true;  // while the onion rolls in; the knife waits for it and for the arrow to lie level
  const float fit = FitScale();
  onion_ = AddSprite(this, "View_4_Onion_Side.png", Plain(-500, 254), fit, 2);
  onionTop_ = AddSprite(this, "View_4_Onion_Side_Up.png", Plain(-500, 254), fit, 2);
  onionBottom_ = AddSprite(this, "View_4_Onion_Side_Down.png", Plain(-500, 254), fit, 2);
  for (eng::Sprite* piece : {onionTop_, onionBottom_})
    piece->runAction(eng::MoveTo::create(0.5f, Plain(561, 254)));
  peeledOnion_ = AddSprite(this, Numbered("View_4_OnionDown_%d.png", 1), Plain(559, 250), fit, 2, kHidden);
  for (int i = 0; i < kCheckpoints; ++i) {
    onionSlices_[i] = AddSprite(this, Numbered("OnionSlice_%d.png", i + 1),
                                Plain(kOnionSliceAt.x, kOnionSliceAt.y), fit, 2);
    onionSlices_[i]->setAnchorPoint({0.0f, 0.5f});
    onionSlices_[i]->setScale(0.0f, FitScaleY());
  }
  onion_->runAction(eng::Sequence::create({eng::MoveTo::create(0.5f, Plain(561, 254)),
                                           eng::DelayTime::create(0.5f), eng::CallFunc::create([this] {
                                             RestartDragHint();
                                             cutArrow_->setRotation(-90.0f);  // the ends are cut across
                                             knifeResting_ = false;
                                             busy_ = false;
                                           })}));
}

// --- Chopping -----------------------------------------------------------------------------------

bool View_4::TapTomatoCap() {
  if (vegetable_ != Vegetable::Tomato || tomatoCap_ == nullptr ||
      !tomatoCap_->getBoundingBox().containsPoint(touchPoint_)) {
    return false;
  }
  busy_ = true;
  background_->runAction(eng::DelayTime::create(1.5f));
  PlaySound("TapTapSound.mp3");
  tapHint_->stopAllActions();
  tapHint_->setVisible(false);
  tomatoCap_->runAction(eng::Sequence::create({
      Squash(),
      eng::EaseElasticIn::create(eng::MoveTo::create(0.2f, Plain(562, 300)), 0.3f),
      eng::MoveTo::create(0.5f, Plain(-500, 300)),
      eng::Place::create(Plain(-500, 243)),
      eng::CallFunc::create([this] { Wobble(knife_); }),
      eng::CallFunc::create([this] {
        step_ = kKnife;
        RestartDragHint();  // the knife hint
        knifeResting_ = false;
        busy_ = false;
      }),
  }));
  return true;
}

bool View_4::PickUpKnife() {
  if (step_ != kKnife || knifeResting_ || !knife_->getBoundingBox().containsPoint(touchPoint_)) return false;
  dragHint_->stopAllActions();
  dragHint_->setVisible(false);
  knife_->stopAllActions();
  knife_->setRotation(0.0f);
  busy_ = true;
  startPosition_ = knife_->getPosition();
  PlaySound(kTapSound);
  dragMode_ = kKnifeMode;
  cutArrow_->setPosition(CutPosition());
  cutArrow_->setVisible(true);
  checkpointIndex_ = 1;
  for (eng::Sprite* box : checkpoints_) box->setVisible(false);
  return true;
}

bool View_4::TapOnion() {
  if (vegetable_ != Vegetable::Onion || step_ != kOnionTap || onion_ == nullptr ||
      !onion_->getBoundingBox().containsPoint(touchPoint_)) {
    return false;
  }
  busy_ = true;
  PlaySound("TapTapSound.mp3");
  tapHint_->stopAllActions();
  tapHint_->setVisible(false);
  cutArrow_->setRotation(0.0f);  // the peeled onion is cut top to bottom
  onion_->runAction(eng::Sequence::create({
      Squash(),
      eng::Hide::create(),
      eng::CallFunc::create([this] {
        peeledOnion_->setVisible(true);
        Wobble(knife_);
      }),
      eng::CallFunc::create([this] {
        step_ = kKnife;
        RestartDragHint();
        knifeResting_ = false;
        busy_ = false;
      }),
  }));
  return true;
}

eng::Vec2 View_4::CutPosition() const {
  const eng::Vec2 at = CutsOf(vegetable_).cuts[cutIndex_ - 1].arrow;
  return Plain(at.x, at.y);
}

eng::Sprite* View_4::OnBoard() const {
  if (vegetable_ == Vegetable::Tomato) return tomatoBody_;
  return peeledOnion_->isVisible() ? peeledOnion_ : onion_;
}

eng::Vec2 View_4::KnifeTip() const { return knife_->convertToWorldSpace(knifeTip_->getPosition()); }

eng::Vec2 View_4::Checkpoint(int index) const {
  return cutArrow_->convertToWorldSpace(checkpoints_[index - 1]->getPosition());
}

// The knife sits exactly under the finger; its tip has to reach the arrow's checkpoints in order,
// with the arrow's 0.5 s pause between two of them.
void View_4::TraceStroke() {
  if (touchPoint_.y < 120.0f) touchPoint_.y = 120.0f;
  knife_->setLocalZOrder(20);
  knife_->setPosition(touchPoint_);
  if (cutArrow_->getNumberOfRunningActions() > 0) return;
  dragHint_->stopAllActions();
  dragHint_->setVisible(false);

  eng::Sprite* box = checkpoints_[checkpointIndex_ - 1];
  if (!TouchProbe(KnifeTip()).intersectsRect(TouchProbe(Checkpoint(checkpointIndex_))) || box->isVisible())
    return;
  box->setVisible(true);
  if (checkpointIndex_ < kCheckpoints) {
    PlaySound("BoxTouch.mp3");
    cutArrow_->runAction(eng::DelayTime::create(0.5f));
    ++checkpointIndex_;
    return;
  }
  StrokeDone();
  PlaySound("CutSound.mp3");
  cutArrow_->runAction(
      eng::Sequence::create({eng::DelayTime::create(0.5f), eng::Place::create(CutPosition())}));
  checkpointIndex_ = 1;
  for (eng::Sprite* checkpoint : checkpoints_) checkpoint->setVisible(false);
}

void View_4::KnifeHome(std::function<void()> then) {
  knife_->runAction(eng::Sequence::create({
      eng::DelayTime::create(0.5f),
      eng::CallFunc::create([this] { ToolDone(); }),
      eng::MoveTo::create(0.5f, startPosition_),
      eng::CallFunc::create([this, then = std::move(then)] {
        knife_->setLocalZOrder(2);
        busy_ = false;
        if (then) then();
      }),
  }));
}

void View_4::StrokeDone() {
  const CutTable& table = CutsOf(vegetable_);
  const Cut& cut = table.cuts[cutIndex_ - 1];
  eng::Sprite* onBoard = OnBoard();
  std::array<eng::Sprite*, kCheckpoints>& slices =
      vegetable_ == Vegetable::Tomato ? tomatoSlices_ : onionSlices_;
  if (cut.picture != 0) onBoard->setTexture(Numbered(table.picture, cut.picture));
  if (cut.slice != 0) Grows(slices[cut.slice - 1], cut.sliceSeconds);
  if (cut.end != OnionEnd::None) {
    // The end is cut off and springs away off the left edge at its own height.
    eng::Sprite* end = cut.end == OnionEnd::Top ? onionTop_ : onionBottom_;
    const float y = cut.end == OnionEnd::Top ? 300.0f : 200.0f;
    end->runAction(
        eng::Sequence::create({eng::EaseElasticInOut::create(eng::MoveTo::create(0.5f, Plain(561, y)), 0.3f),
                               eng::MoveTo::create(0.5f, Plain(-500, y))}));
  }
  switch (cut.after) {
    case After::NextCut:
      ++cutIndex_;
      return;
    case After::TapThePeel:
      ++cutIndex_;
      KnifeRests(onBoard);  // until the onion is tapped
      KnifeHome([this] {
        step_ = kOnionTap;
        HandHintTap();
      });
      return;
    case After::VegetableDone:
      VegetableDone(onBoard);
      return;
  }
}

void View_4::KnifeRests(eng::Sprite* onBoard) {
  cutArrow_->setVisible(false);
  toolDone_->setPosition(onBoard->getPosition());
  dragMode_ = 0;
  knifeResting_ = true;
}

void View_4::VegetableDone(eng::Sprite* onBoard) {
  KnifeRests(onBoard);
  KnifeHome(nullptr);
  onBoard->setVisible(false);
  for (eng::Sprite* slice : vegetable_ == Vegetable::Tomato ? tomatoSlices_ : onionSlices_) Leaves(slice);
  NextVegetable();
}

// Two tomatoes, then two onions, then the knife and the board make way for the stove.
void View_4::NextVegetable() {
  if (vegetable_ == Vegetable::Tomato) {
    if (tomatoCount_ == 2) {
      scheduleOnce([this](float) { OnionCreate(); }, 1.5f, "OnionCreate");
    } else {
      step_ = kCap;
      tomatoCount_ = 2;
      scheduleOnce([this](float) { TomotoCreate(); }, 1.5f, "TomotoCreate");
    }
    return;
  }
  if (onionCount_ == 2) {
    for (eng::Node* node : {static_cast<eng::Node*>(knife_), static_cast<eng::Node*>(board_)}) {
      node->runAction(
          eng::Sequence::create({eng::DelayTime::create(1.5f),
                                 eng::MoveTo::create(0.5f, {DesignPoint(1500, 0).x, node->getPositionY()})}));
    }
    scheduleOnce([this](float) { Stove_Set(); }, 2.5f, "Stove_Set");
  } else {
    step_ = kCap;
    onionCount_ = 2;
    scheduleOnce([this](float) { OnionCreate(); }, 1.5f, "OnionCreate");
  }
}

void View_4::ReleaseKnife() {
  for (eng::Sprite* box : checkpoints_) box->setVisible(false);
  cutArrow_->setVisible(false);
  knife_->runAction(eng::Sequence::create({
      eng::MoveTo::create(0.5f, startPosition_),
      eng::CallFunc::create([this] { knife_->setLocalZOrder(2); }),
      eng::DelayTime::create(0.3f),
      eng::CallFunc::create([this] { busy_ = false; }),
  }));
  dragMode_ = 0;
}
