// The table-setting phase of the last station: the dish and spoon lists slide in and scroll
// back, and each pick bounces and flies onto the table, re-dressing the dish or the spoon; next
// shows once both are picked.
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "game/app/AssetName.h"
#include "game/app/GameGlobals.h"
#include "game/panel/SettingPanel.h"
#include "game/stations/View_7.h"

namespace {

constexpr int kListItems = 8;  // dish designs and spoon designs

}  // namespace

void View_7::BuildLists() {
  // Both panels wait above the screen until the entry guard is over.
  dishPanel_ = AddSprite(this, "View_5BoxPenal.png", Plain(718, 1500), FitScale(), 5);
  spoonPanel_ = AddSprite(this, "View_5BoxPenal.png", Plain(718, 1200), FitScale(), 5);
  const eng::Size panel = dishPanel_->getContentSize();
  listViewSize_ = {panel.width - 70.0f, panel.height};
  // clang-format off
  //                   panel        content width  items                         first x  gap
  dishList_  = AddList(dishPanel_,  880,           "View_7_popup_Dish_%d.png",   50,      18, dishItems_);
  spoonList_ = AddList(spoonPanel_, 570,           "View_7_popup_Spoon_%d.png",  30,      25, spoonItems_);
  // clang-format on
}

eng::ScrollView* View_7::AddList(eng::Sprite* panel, float contentWidth, const char* pattern, float firstX,
                                 float gap, std::vector<eng::Sprite*>& items) {
  const float panelHeight = panel->getContentSize().height;
  auto list = eng::ScrollView::create(listViewSize_);
  list->setAnchorPoint({0, 0});
  list->setPosition(40, -10);
  list->setContentSize({contentWidth, panelHeight});
  list->setTouchEnabled(true);
  panel->addChild(list, 5);
  float x = firstX;
  for (int k = 1; k <= kListItems; ++k) {
    auto item = eng::Sprite::create(Numbered(pattern, k));
    item->setScale(FitScale());
    item->setPosition(x, panelHeight / 2.0f);
    list->addChild(item, 5);
    items.push_back(item.get());
    x = std::trunc(x + item->getBoundingBox().size.width + gap);
  }
  // Each list starts at its far end and slides back to its start once the panels are in.
  list->setContentOffset({-(contentWidth - listViewSize_.width), 0});
  return list.get();
}

void View_7::StartTableSetting() {
  runAction(eng::Sequence::create({eng::DelayTime::create(1.2f), eng::CallFunc::create([this] {
                                     dishPanel_->runAction(eng::MoveTo::create(0.5f, Plain(718, 435)));
                                     PlaySound(kPopupOpenSound);
                                     spoonPanel_->runAction(eng::MoveTo::create(0.5f, Plain(718, 550)));
                                   })}));
  runAction(eng::Sequence::create({eng::DelayTime::create(1.7f), eng::CallFunc::create([this] {
                                     dishList_->setContentOffsetInDuration({0, 0}, 2.0f);
                                     spoonList_->setContentOffsetInDuration({0, 0}, 2.0f);
                                   })}));
}

bool View_7::PickFromList(eng::Sprite* panel, eng::ScrollView* list, std::vector<eng::Sprite*>& items,
                          PickType type) {
  const eng::Rect visible{list->getPosition(), listViewSize_};
  if (!visible.containsPoint(panel->convertToNodeSpace(worldTouch_))) return false;
  const eng::Vec2 inContent = list->convertToNodeSpace(worldTouch_) - list->getContentOffset();
  for (int k = 0; k < kListItems; ++k) {
    eng::Sprite* item = items[k];
    if (item->getOpacity() != 255 || !item->getBoundingBox().containsPoint(inContent)) continue;
    busy_ = true;
    pickType_ = type;
    pickedIndex_ = k + 1;
    tapPoint_ = touchPoint_;
    // The current pick is marked so that it cannot be picked again.
    for (eng::Sprite* other : items) other->setOpacity(255);
    item->setOpacity(254);
    PlaySound(kTapSound);
    PickBounce(item, [this] { ItemMove(); });
    return true;
  }
  return false;
}

// One row a list: the pick flies its flyer, dressed as the list item, onto what it re-dresses.
void View_7::BuildPicks() {
  // clang-format off
  picks_ = {{
      // pick      on the table  flyer        flyer picture                 table picture                choice
      {kDishPick,  dish_,        dishFlyer_,  "View_7_popup_Dish_%d.png",   "View_7_Use_Dish_%d.png",   &View_7::chosenDish_},
      {kSpoonPick, spoon_,       spoonFlyer_, "View_7_popup_Spoon_%d.png",  "View_7_Upse_Spoon_%d.png", &View_7::chosenSpoon_},
  }};
  // clang-format on
}

void View_7::ItemMove() {
  for (const PickRow& row : picks_) {
    if (row.type != pickType_) continue;
    this->*row.choice = pickedIndex_;
    // The table takes the choice as it stands when the flyer lands: a later pick of the same list
    // made during the flight wins.
    FlyOnto(row.target, row.flyer, Numbered(row.flyerPicture, pickedIndex_),
            [this, &row] { row.target->setTexture(Numbered(row.targetPicture, this->*row.choice)); });
  }
  // A pick whose bounce ends after next was pressed still lands, but must not bring next back:
  // pressed again, it would start eating a second time over the food already baked.
  if (afterViewStarted_) return;
  if (dishFlyer_->getTag() == kPlacedTag && spoonFlyer_->getTag() == kPlacedTag) {
    panel_->EnableNextButton();
  } else {
    panel_->HideNextButton();
  }
}

void View_7::FlyOnto(eng::Sprite* target, eng::Sprite* flyer, const std::string& flyerPicture,
                     std::function<void()> reskin) {
  const eng::Vec2 to = target->getPosition();
  trail_->stopAllActions();
  trail_->setPosition(tapPoint_);
  trail_->runAction(
      eng::Sequence::create({eng::MoveTo::create(0.5f, to), eng::MoveTo::create(0.0f, kOffStagePoint)}));
  toolDone_->setScale(0.5f);
  toolDone_->setPosition(to);
  flyer->stopAllActions();
  flyer->setTexture(flyerPicture);
  flyer->setPosition(tapPoint_);
  flyer->runAction(
      eng::Sequence::create({eng::MoveTo::create(0.5f, to), eng::MoveTo::create(0.0f, kOffStagePoint),
                             eng::CallFunc::create([this, reskin = std::move(reskin)] {
                               reskin();
                               ToolDone();
                               busy_ = false;
                             })}));
  flyer->setTag(kPlacedTag);
}
