// On every landscape screen shape that matters, the pictures a child needs lie wholly on the
// screen: the main screen once its buttons are in, each station as it starts (and the panel
// with its fan open and its next button up), the eating table and the bear at the end. Each
// scene is played headless in this process through the player, and read as the `shown` command
// reads the screen. A failure names the shape, the scene, the picture and by how many pixels
// which edge cuts it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/GameGlobals.h"
#include "game/panel/PanelHost.h"
#include "game/panel/SettingPanel.h"
#include "hosts/desktop/Player.h"
#include "hosts/player/ShownPictures.h"

namespace player {
namespace {
namespace fs = std::filesystem;

// The first node under `node` (itself included) that is a T, depth first.
template <typename T>
T* FindNode(eng::Node& node) {
  if (auto* found = dynamic_cast<T*>(&node)) return found;
  for (const auto& child : node.getChildren()) {
    if (T* found = FindNode<T>(*child)) return found;
  }
  return nullptr;
}

// What a child does before the screen is read, where a moment needs it.
void OpenThePanelAndShowNext(eng::Scene& scene) {
  SettingPanel* panel = FindNode<SettingPanel>(scene);
  ASSERT_NE(panel, nullptr);
  panel->OpenSettingPanel();
  panel->EnableNextButton();
}
void PressNextAtTheTable(eng::Scene& scene) {
  PanelHost* station = FindNode<PanelHost>(scene);
  ASSERT_NE(station, nullptr);
  station->AfterView();
}

struct Moment {
  const char* scene;
  const char* what;                    // how a failure names the moment
  int dish = 0;                        // MachineInt for the scene; 0 keeps the game's own
  double readAt = 0;                   // seconds after the scene starts
  void (*act)(eng::Scene&) = nullptr;  // what is done first, at `actAt` seconds
  double actAt = 0;
  std::vector<const char*> pictures;  // each must be shown, and every copy of it whole
  // A picture of the list that stands behind another one drawn over it (the bear behind the
  // table): what lies below the top of the one in front cannot be seen, on the screen or off it.
  const char* standsBehind = nullptr;
  const char* inFront = nullptr;
};

// Stations are read at 0.9 s, before the first cue starts its item wobbling, unless said.
// clang-format off
const Moment kMoments[] = {
    {"MainScreen", "the main screen at 8 s (every button in, the play button no longer turning, none of "
                   "the small buttons jumping)", 0, 8.0, nullptr, 0, {
        "Eat_Charcter_1.png",                                 // the bear, who welcomes the child
        "Title_Back.png", "Title_Up.png",                     // the title
        "MainScreenPlayBtn.png",                              // play: the way into the game
        "ShareBtn.png", "RateUsBtn.png", "SettingItem3.png",  // share, rate and sound around play
        "PrivacyPolicyBtn.png", "MoreAppBtn.png",             // the corner buttons
        "MainScreenItem_1.png", "MainScreenItem_2.png", "MainScreenItem_3.png",  // the dishes on the table
        "MainScreenItem_4.png", "MainScreenItem_5.png", "MainScreenItem_6.png", "MainScreenItem_7.png",
        "MainScreenItem_8.png", "MainScreenItem_9.png", "MainScreenItem_10.png"},
     "Eat_Charcter_1.png", "LastView_Bg_tabal.png"},
    {"View_1", "the dough station's start", 0, 0.9, nullptr, 0, {
        "View_1_BowlDown.png", "View_1_Bowlup.png",                              // the bowl it all goes into
        "View_1_FlorBowl.png", "View_1_SlotBottle.png", "View_1_OilBottel.png",  // the items to drag
        "View_1_MilkBotal.png", "View_1_Jug.png", "View_1_StandBlander.png",
        "SettingItem1.png"}},  // the panel's settings button
    {"View_1", "the dough station with the panel's fan open and its next button up", 0, 1.9,
     OpenThePanelAndShowNext, 0.9, {
        "SettingItem1.png", "SettingItem2.png", "SettingItem3.png",  // settings, home, sound
        "CommonDoneButton.png"}},                                    // next, at its full size
    {"View_2", "the shape machine's start (dish 3)", 3, 0.9, nullptr, 0, {
        "MachineShape_3.png",                     // the machine, its hopper at the top: the dough goes in
        "MachineOnBtn.png", "MachineOffBtn.png",  // its buttons, tapped
        "View_2_Plate.png", "View_2_Flor.png",    // the dough on its plate, to drag
        "SettingItem1.png"}},
    {"View_2_1", "the slicing station's start (dish 2)", 2, 0.9, nullptr, 0, {
        "View_2_SlicePlate.png",                      // the board
        "View_2_Flor.png", "View_2_SliceFlor_1.png",  // the dough on it
        "View_2_Slice.png",                           // the rolling tool to drag
        "SettingItem1.png"}},
    {"View_3", "the boiling station's start", 0, 0.9, nullptr, 0, {
        "Stove.png", "StovePan.png",                             // the stove and the pan it all goes into
        "MachineOnBtn.png", "MachineOffBtn.png",                 // the stove's buttons, tapped
        "View_1_Jug.png", "View_2_Plate.png", "StoveSpoon.png",  // the items to drag
        "View_1_OilBottel.png", "View_1_SlotBottle.png",
        "SettingItem1.png"}},
    {"View_4", "the chopping station at 2 s (the tomato has rolled in)", 0, 2.0, nullptr, 0, {
        "View_4_Board.png",                                  // the board
        "View_4_TasmatoDown_1.png", "View_4_TasmatoUp.png",  // the tomato, tapped and cut
        "knife.png",                                         // the knife to drag
        "SettingItem1.png"}},
    {"View_5", "the plating station's start", 0, 0.9, nullptr, 0, {
        "View_5_Plate_Down.png", "View_5_Plate_Up.png",  // the plate
        "View_5_Bowl_Down.png",                          // the gravy bowl to drag
        "SettingItem1.png"}},
    {"View_6", "the drink station at 4 s (both lists scrolled to their start)", 0, 4.0, nullptr, 0, {
        "JuiceGlass.png", "IceCreamCupDown.png",  // the glass or the cup, picked first
        "View_6_ItemBox.png",                     // the tray the picks fly onto
        "View_6_Juice_1.png", "View_6_Juice_2.png", "View_6_Juice_3.png",  // the flavours
        "View_6_Juice_4.png", "View_6_Juice_5.png",
        "View_6_IceCream_1.png", "View_6_IceCream_2.png", "View_6_IceCream_3.png",
        "View_6_IceCream_4.png", "View_6_IceCream_5.png",
        "View_5BoxPenal.png",                                  // the panels of the fruit and straw lists
        "View_6_PenalFrut_1.png", "View_6_Penal_Strow_1.png",  // the first of each list
        "SettingItem1.png"}},
    {"View_7", "the eating table at 4 s (both lists scrolled to their start)", 0, 4.0, nullptr, 0, {
        "View_7_Use_Dish_1.png", "View_7_Upse_Spoon_1.png",     // the dish and the spoon on the table
        "View_5_Plate_Pasta_Shape_3.png",                       // the pasta on the dish
        "PopupGlassBack.png", "PopupGlassUp.png",               // the drink
        "View_5BoxPenal.png",                                   // the panels of the dish and spoon lists
        "View_7_popup_Dish_1.png", "View_7_popup_Spoon_1.png",  // the first of each list
        "SettingItem1.png"}},
    {"View_7", "the eating table 1.2 s after next (the bear has come in)", 0, 5.2, PressNextAtTheTable, 4.0, {
        "Eat_Charcter_1.png", "Eat_Charcter_Hand.png",  // the bear the child feeds
        "CameraBtn.png"},                               // the camera, for the photo at the end
     "Eat_Charcter_1.png", "LastView_Bg_tabal.png"},
};
// clang-format on

struct Shape {
  int width, height;
};

std::string ShapeName(const Shape& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }
void PrintTo(const Shape& s, std::ostream* out) { *out << ShapeName(s); }

std::string Pixels(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
  return text;
}

// Why `name` is not wholly on a screen of `screen` pixels: "" when it is, else what is missing
// or by how much each edge cuts what of it can be seen (its transparent margin may run off).
// A pixel shows nothing: the box reaches half a picture pixel past the last one that shows.
std::string Fault(const std::vector<ShownPicture>& shown, const std::string& name, eng::Size screen,
                  const char* inFront) {
  std::string fault;
  bool found = false;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const ShownPicture& p = shown[i];
    if (p.name != name) continue;
    found = true;
    eng::Rect r = p.visible;
    for (std::size_t j = i + 1; inFront != nullptr && j < shown.size(); ++j) {
      const eng::Rect& front = shown[j].visible;
      if (shown[j].name != inFront || front.minX() > r.minX() || front.maxX() < r.maxX()) continue;
      if (front.minY() < r.maxY()) r.size.height = std::max(0.0f, front.minY() - r.minY());
    }
    const std::pair<const char*, float> over[] = {{"left", -r.minX()},
                                                  {"top", -r.minY()},
                                                  {"right", r.maxX() - screen.width},
                                                  {"bottom", r.maxY() - screen.height}};
    std::string cut;
    for (const auto& [edge, pixels] : over) {
      if (pixels > 1.0f) cut += std::string(cut.empty() ? "" : ", ") + Pixels(pixels) + " px at the " + edge;
    }
    if (!cut.empty()) {
      fault += std::string(fault.empty() ? "" : "; ") + "cut by " + cut + " (its visible box [" +
               Pixels(r.minX()) + ", " + Pixels(r.minY()) + ", " + Pixels(r.size.width) + ", " +
               Pixels(r.size.height) + "])";
    }
  }
  return found ? fault : "not on the screen";
}

class Landscape : public testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("pasta-screen-shapes-" + std::to_string(getpid()) + "-" + ShapeName(GetParam()));
    fs::remove_all(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    MachineInt = savedDish_;
  }

  // Plays `m`'s scene up to its reading and returns what the screen shows then.
  std::vector<ShownPicture> play(const Moment& m) {
    PlayerOptions o;
    o.width = GetParam().width;
    o.height = GetParam().height;
    o.headless = true;
    o.seed = 1;
    o.start = m.scene;
    o.seconds = m.readAt + 1.0 / 60.0;
    o.dataDir = (dir_ / "data").string();
    o.screenshotDir = (dir_ / "screenshots").string();
    o.outDir = (dir_ / "out").string();
    if (m.dish != 0) MachineInt = m.dish;
    const auto frameAt = [](double seconds) {
      return static_cast<std::uint64_t>(std::llround(seconds * 60));
    };
    std::vector<ShownPicture> shown;
    const int status = RunPlayer(o, [&](const HeadlessFrame& frame) {
      eng::Scene* scene = eng::Director::getInstance().getRunningScene();
      if (scene == nullptr || frame.scene != m.scene) return;
      if (m.act != nullptr && frame.number == frameAt(m.actAt)) m.act(*scene);
      if (frame.number == frameAt(m.readAt)) shown = ReadShownPictures();
    });
    MachineInt = savedDish_;
    EXPECT_EQ(status, 0) << m.scene;
    return shown;
  }

  fs::path dir_;
  int savedDish_ = MachineInt;
};

TEST_P(Landscape, WhatAChildNeedsLiesWhollyOnTheScreen) {
  const eng::Size screen{static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
  for (const Moment& m : kMoments) {
    const std::vector<ShownPicture> shown = play(m);
    ASSERT_FALSE(shown.empty()) << m.what << ": nothing was read";
    for (const char* name : m.pictures) {
      const std::string fault =
          Fault(shown, name, screen,
                name == std::string_view(m.standsBehind ? m.standsBehind : "") ? m.inFront : nullptr);
      if (!fault.empty())
        ADD_FAILURE() << ShapeName(GetParam()) << ", " << m.what << ": " << name << " " << fault;
    }
  }
}

// 4:3, 16:10, 5:3, the design's own 16:9 (the narrow branch), 16:9, a long phone and 21:9.
INSTANTIATE_TEST_SUITE_P(Shapes, Landscape,
                         testing::Values(Shape{2732, 2048}, Shape{1280, 800}, Shape{800, 480},
                                         Shape{1136, 640}, Shape{1920, 1080}, Shape{2340, 1080},
                                         Shape{2560, 1080}),
                         [](const testing::TestParamInfo<Shape>& shape) { return ShapeName(shape.param); });

}  // namespace
}  // namespace player
