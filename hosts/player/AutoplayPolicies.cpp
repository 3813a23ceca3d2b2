// What the autoplay does where the game shows no hint: the front screens (start, pick the next
// dish), and the station steps a child works out by looking (the knife along the arrow, the cutter
// onto its outlines, the drink, the eating and the photo). Steps taken here are "guessed" in the
// trace unless they are a front screen's plain choice.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/scene/Sprite.h"
#include "hosts/player/Autoplay.h"

namespace player {
namespace {

eng::Vec2 Centre(const eng::Rect& r) {
  return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// The number at the end of a numbered picture ("Level_Pasta_3.png" is 3); 0 when there is none.
int PictureNumber(const std::string& picture) {
  const size_t dot = picture.rfind('.');
  const size_t bar = picture.rfind('_', dot);
  if (dot == std::string::npos || bar == std::string::npos) return 0;
  return std::atoi(picture.substr(bar + 1, dot - bar - 1).c_str());
}

// The children of `node` with that picture, shown or hidden: the knife's tip, the arrow's boxes.
std::vector<const eng::Sprite*> ChildrenWithPicture(const eng::Node& node, const std::string& picture) {
  std::vector<const eng::Sprite*> out;
  for (const auto& child : node.getChildren()) {
    const auto* sprite = dynamic_cast<const eng::Sprite*>(child.get());
    if (sprite != nullptr && sprite->getTextureName() == picture) out.push_back(sprite);
  }
  return out;
}

// The finger slides a step towards `target`, as a hand would, rather than jumping there.
AutoTouch SlideFinger(eng::Vec2& finger, eng::Vec2 target) {
  constexpr float kStep = 12.0f;
  const eng::Vec2 d = target - finger;
  const float len = std::hypot(d.x, d.y);
  finger = len <= kStep ? target : finger + d * (kStep / len);
  return {AutoTouch::Kind::Move, finger};
}

// The finger comes up where the steering left it.
Autoplay::Step LiftFinger(std::shared_ptr<eng::Vec2> finger) {
  auto lifted = std::make_shared<bool>(false);
  return {.kind = Autoplay::Step::Kind::Steer,
          .steer = [finger = std::move(finger), lifted](const Screen&, AutoTouch& out) {
            if (*lifted) return false;
            *lifted = true;
            out = {AutoTouch::Kind::Up, *finger};
            return true;
          }};
}

bool OnScreen(const Screen& screen, const ShownSprite& s) {
  return screen.visible.containsPoint(Centre(s.box)) && s.middleShows();
}

}  // namespace

std::optional<Autoplay::Action> Autoplay::policy(const Screen& screen, double now, bool beforeHints) {
  if (scene_ == "MainScreen" || scene_ == "LevelScreen")
    return beforeHints ? frontScreens(screen, now) : std::nullopt;
  if (scene_ == "View_7") return eatingStation(screen, now, beforeHints);
  if (scene_ == "View_6" && !beforeHints) return drinkStation(screen, now);
  if (scene_ == "View_4" && beforeHints) return stationGuess(screen, true);
  if (scene_ == "View_2_1") return stationGuess(screen, beforeHints);
  return std::nullopt;
}

// --- Front screens ---------------------------------------------------------------------------------

std::optional<Autoplay::Action> Autoplay::frontScreens(const Screen& screen, double now) {
  // Buttons fly in and grow during the first 1.5 s; touches count after 1.2 s.
  if (now - memory_.since < 2.0) return std::nullopt;
  if (scene_ == "LevelScreen") return levelSelect(screen, now);
  const ShownSprite* play = screen.find("MainScreenPlayBtn.png");
  if (play == nullptr || !OnScreen(screen, *play)) return std::nullopt;
  if (now - memory_.lastAt < 2.0) return std::nullopt;
  memory_.lastAt = now;
  return Tap(Centre(play->box), "the main screen: play", false);
}

std::optional<Autoplay::Action> Autoplay::levelSelect(const Screen& screen, double now) {
  // The strip slides for 0.8 s after an arrow and ignores touches for 0.9 s.
  if (now - memory_.lastAt < 1.5) return std::nullopt;
  const int wanted = dishesDone_ % 6 + 1;
  int lowest = 99;
  const ShownSprite* open = nullptr;
  for (const ShownSprite* s : screen.findAll("Level_Pasta_")) {
    if (!OnScreen(screen, *s)) continue;
    const int dish = PictureNumber(s->picture);
    lowest = std::min(lowest, dish);
    if (dish == wanted && s->picture.find("Lock") == std::string::npos) open = s;
  }
  memory_.lastAt = now;
  if (open != nullptr)
    return Tap(Centre(open->box), "the level select: dish " + std::to_string(wanted), false);
  if (lowest == 99) return std::nullopt;
  if (lowest == wanted) return std::nullopt;  // in view but locked: nothing a child can do here
  const ShownSprite* arrow = screen.find(lowest < wanted ? "NextBtn.png" : "PrvBtn.png");
  if (arrow == nullptr) return std::nullopt;
  return Tap(Centre(arrow->box), "the level select: towards dish " + std::to_string(wanted), false);
}

// --- Stations without a hint for the step ------------------------------------------------------------

std::optional<Autoplay::Action> Autoplay::stationGuess(const Screen& screen, bool beforeHints) {
  if (scene_ == "View_4") {
    // The knife's hint shows only where to take it; the cut itself follows the arrow that comes
    // up: the knife's tip through the arrow's boxes, one after another.
    if (watch_.cycle.empty()) return std::nullopt;
    const ShownSprite* knife = screen.under(watch_.cycle.front());
    if (knife == nullptr || knife->picture != "knife.png") return std::nullopt;
    const eng::Vec2 from = watch_.cycle.front();
    emitHint("drag", from, screen, &watch_.cycle.back());
    watch_.cycle.clear();
    watch_.tipCycle.clear();
    Action cut{.what = "cut", .guessed = true, .why = "the knife along the cut arrow's boxes", .at = from};
    cut.steps.push_back({.touch = {AutoTouch::Kind::Down, from}});
    auto frames = std::make_shared<int>(0);
    auto finger = std::make_shared<eng::Vec2>(from);
    cut.steps.push_back(
        {.kind = Step::Kind::Steer, .steer = [frames, finger](const Screen& s, AutoTouch& out) {
           const ShownSprite* arrow = s.find("View_4_Errow.png");
           const ShownSprite* knifeNow = s.find("knife.png");
           if (arrow == nullptr || knifeNow == nullptr || ++*frames > 60 * 90) return false;
           const auto tips = ChildrenWithPicture(*knifeNow->sprite, "View_4_Errow_box.png");
           eng::Vec2 target = *finger;
           for (const eng::Sprite* box : ChildrenWithPicture(*arrow->sprite, "View_4_Errow_box.png")) {
             if (box->isVisible() || tips.empty()) continue;
             const eng::Vec2 tip = WorldPosition(*tips.front());
             target = WorldPosition(*box) - (tip - knifeNow->at);
             break;
           }
           out = SlideFinger(*finger, target);
           return true;
         }});
    cut.steps.push_back(LiftFinger(finger));
    return cut;
  }
  // View_2_1: the cutter's hint points along the sheet, past the places to stamp; picked up, the
  // cutter shows the outlines still to stamp, and the first of them is where it goes. After a
  // stamp it waits with no hint at all.
  if (watch_.tapHandSince >= 0.0) return std::nullopt;
  const ShownSprite* cutter = nullptr;
  for (const ShownSprite* s : screen.findAll("View_2_ShapeSlace_"))
    cutter = OnScreen(screen, *s) ? s : cutter;
  if (cutter == nullptr || !beforeHints) return std::nullopt;
  if (!watch_.cycle.empty()) {
    emitHint("drag", watch_.cycle.front(), screen, &watch_.cycle.back());
    watch_.cycle.clear();
    watch_.tipCycle.clear();
  } else if (watch_.handShown) {
    return std::nullopt;  // the hand is on its way: read it first
  }
  const eng::Vec2 from = cutter->at;
  Action stamp{.what = "drag", .guessed = true, .why = "the cutter onto the next outline", .at = from};
  stamp.steps.push_back({.touch = {AutoTouch::Kind::Down, from}});
  auto finger = std::make_shared<eng::Vec2>(from);
  auto frames = std::make_shared<int>(0);
  stamp.steps.push_back(
      {.kind = Step::Kind::Steer, .steer = [finger, frames](const Screen& s, AutoTouch& out) {
         const auto outlines = s.findAll("View_2_ShapeUseSlace_");
         if (outlines.empty() || ++*frames > 60 * 5) return false;
         out = SlideFinger(*finger, outlines.front()->at);
         return true;
       }});
  stamp.steps.push_back(LiftFinger(finger));
  return stamp;
}

// --- The drink station: a container, a flavour, a fruit and a straw ----------------------------------

std::optional<Autoplay::Action> Autoplay::drinkStation(const Screen& screen, double now) {
  if (now - memory_.since < 2.5) return std::nullopt;  // the panels slide down and the lists settle
  // Each pick flies its picture onto the tray first.
  if (now - memory_.lastAt < 1.3) return std::nullopt;
  int& stage = memory_.stage;
  // Odd dishes get a juice, even ones an ice cream; the choices move along with the dish.
  const int dish = dishesDone_ + 1;
  const bool iceCream = dish % 2 == 0;
  const auto pick = [&](const std::string& prefix, int k) -> const ShownSprite* {
    std::vector<const ShownSprite*> items;
    // Only items the list shows whole: one at its window's edge may be outside what it listens to.
    for (const ShownSprite* s : screen.findAll(prefix)) {
      const eng::Rect& c = s->clip;
      const bool whole = s->box.minX() >= c.minX() && s->box.maxX() <= c.maxX();
      if (OnScreen(screen, *s) && whole && PictureNumber(s->picture) > 0) items.push_back(s);
    }
    if (items.empty()) return nullptr;
    for (const ShownSprite* s : items) {
      if (PictureNumber(s->picture) == k) return s;
    }
    return items.front();
  };
  const ShownSprite* target = nullptr;
  std::string what;
  switch (stage) {
    case 0:
      target = screen.find(iceCream ? "IceCreamCupDown.png" : "JuiceGlass.png");
      what = iceCream ? "the ice-cream cup" : "the juice glass";
      break;
    case 1:
      target = pick(iceCream ? "View_6_IceCream_" : "View_6_Juice_", (dish - 1) % 5 + 1);
      what = "a flavour";
      break;
    case 2:
      target = pick("View_6_PenalFrut_", dish);
      what = "a fruit";
      break;
    case 3:
      target = pick("View_6_Penal_Strow_", dish);
      what = "a straw";
      break;
    default:
      return std::nullopt;
  }
  if (target == nullptr) return std::nullopt;
  ++stage;
  memory_.lastAt = now;
  return Tap(Centre(target->box), "the drink: " + what, true);
}

// --- The eating station: set the table, eat, drink, take the photo, save and share it ---------------

std::optional<Autoplay::Action> Autoplay::eatingStation(const Screen& screen, double now, bool beforeHints) {
  int& stage = memory_.stage;
  if (now - memory_.since < 4.0) return std::nullopt;  // the lists come in and slide back
  const auto tapOn = [&](const ShownSprite* s, const std::string& why) -> std::optional<Action> {
    if (s == nullptr || !OnScreen(screen, *s)) return std::nullopt;
    ++stage;
    memory_.lastAt = now;
    return Tap(Centre(s->box), why, true);
  };
  const bool waited = now - memory_.lastAt >= 1.0;
  const int dish = dishesDone_ + 1;
  // From the first bite to the closed photo the buttons bounce as they are pressed: no hints.
  hintsHeld_ = stage >= 3 && stage <= 10;
  switch (stage) {
    case 0: {  // a dish design and a spoon design from the lists
      for (const ShownSprite* s : screen.findAll("View_7_popup_Dish_")) {
        if (OnScreen(screen, *s) && PictureNumber(s->picture) == (dish % 3) + 1)
          return tapOn(s, "a dish design");
      }
      ++stage;
      return std::nullopt;
    }
    case 1: {
      if (!waited) return std::nullopt;
      for (const ShownSprite* s : screen.findAll("View_7_popup_Spoon_")) {
        if (OnScreen(screen, *s) && PictureNumber(s->picture) == (dish % 3) + 1)
          return tapOn(s, "a spoon design");
      }
      ++stage;
      return std::nullopt;
    }
    case 2:  // the next button pulses: the hints take it from here up to the first bite
      if (watch_.tapHandSince >= 0.0) memory_.tapHandSeen = true;
      if (beforeHints || watch_.tapHandSince >= 0.0 || !memory_.tapHandSeen) return std::nullopt;
      ++stage;
      memory_.lastAt = now;
      return std::nullopt;
    case 3:
    case 4:
    case 5: {  // bites, each after the chew of the one before
      if (beforeHints || !waited) return std::nullopt;
      const ShownSprite* food = nullptr;
      for (const ShownSprite* s : screen.findAll("View_7_Use_Dish_")) food = s;
      return tapOn(food, "a bite of the dish");
    }
    case 6: {  // a drink from the glass; an ice cream is part of the food, bitten with it
      if (beforeHints || !waited) return std::nullopt;
      ++stage;
      memory_.lastAt = now;
      const ShownSprite* glass = screen.find("PopupGlassBack.png");
      if (glass == nullptr) return std::nullopt;
      return Hold(Centre(glass->box), 2.5, "a drink from the glass", true);
    }
    case 7:
      if (beforeHints || !waited) return std::nullopt;
      return tapOn(screen.find("CameraBtn.png"), "the camera");
    case 8:
      if (now - memory_.lastAt < 2.5) return std::nullopt;
      return tapOn(screen.find("SaveBtn.png"), "save the photo");
    case 9:
      if (!waited) return std::nullopt;
      return tapOn(screen.find("ShareBtn.png"), "share the photo");
    case 10: {
      if (!waited) return std::nullopt;
      auto close = tapOn(screen.find("ClosePopupButton.png"), "close the photo");
      if (close) ++dishesDone_;
      return close;
    }
    default:
      if (dishesDone_ >= settings_.dishes) {
        hintsHeld_ = true;
        // Asked again within the same frame, it has said so already.
        if (now - memory_.lastAt < 1.0 || state_ == State::Done) return std::nullopt;
        state_ = State::Done;
        emit_("bot", {{"scene", Json::str(scene_)},
                      {"action", Json::str("done")},
                      {"dishes", Json::integer(dishesDone_)},
                      {"guessed", Json::boolean(false)}});
      }
      return std::nullopt;  // the home button pulses in time: the hints take it home
  }
}

}  // namespace player
