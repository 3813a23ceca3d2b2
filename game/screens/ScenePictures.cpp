/*
 * Works out which pictures a scene needs and has them decoded before the scene is entered. A fixed
 * table maps each scene name to its picture names and to rules for those that depend on play.
 * PicturesOf looks up the entry and resolves the rules against the current state; DecodeAheadAlong
 * finds where a way out leads and passes that scene's list to the texture cache. The table is
 * built once, but the rules are resolved on each call, so the chosen dish must be set before
 * either function is called.
 */
#include "game/screens/ScenePictures.h"

#include <map>

#include "engine/texture/TextureCache.h"
#include "game/app/AssetName.h"
#include "game/app/GameGlobals.h"
#include "game/stations/View_2.h"
#include "game/stations/View_7.h"

namespace {

// What a scene shows from its first frame. The large pictures come first in each list: they take
// longest to decode, and the rest are decoded beside them.
struct Shown {
  // The defaults let a table entry name only the fields it needs: left out, byDish is empty,
  // chosen is null and panel is false, and PicturesOf then adds nothing for them. Entries use
  // designated initialisers, which must follow the order of declaration, so moving a field here
  // means reordering the entries too.
  std::vector<std::string> pictures = {};
  std::vector<const char*> byDish = {};            // numbered by the chosen dish (MachineInt)
  std::vector<std::string> (*chosen)() = nullptr;  // named by the station's own tables
  bool panel = false;                              // the in-play panel's buttons too
};

// The backdrop shared by the entries from View_1 to View_6. Being the first argument of Join, it
// stays at the head of their lists. It is built during static initialisation, so PicturesOf must
// not be called from another file's static initialiser, where this vector might not exist yet.
const std::vector<std::string> kKitchen = {"PlayBg.png", "PlayBgTable.png"};
// Appended by PicturesOf for entries with panel set, which is every one but MainScreen,
// Loding_Screen and LevelScreen. Those three list any of these pictures they need themselves, as
// MainScreen does with SettingItem3.png.
const std::vector<std::string> kPanel = {"CommonDoneButton.png", "SettingItem1.png", "SettingItem2.png",
                                         "SettingItem3.png"};

// Takes the first list by value: passing kKitchen copies it and leaves the shared constant
// unchanged, while a moved list is extended without a copy. The order of both lists is kept and
// duplicates are not removed. For View_1, 2 kitchen names and 26 of its own give 28.
std::vector<std::string> Join(std::vector<std::string> first, const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// The transparent comparator std::less<> lets find take a string_view without building a
// std::string first. The keys must match the scene names the way-out table uses in its "to" field,
// letter for letter, because a name that does not match is treated as a scene without pictures.
const std::map<std::string, Shown, std::less<>>& scenePictures() {
  // Filled on the first call and never changed afterwards. Anything that varies during play
  // therefore has to go in as a pattern or a function pointer; a name built here from MachineInt
  // would stay fixed at the dish chosen when the table was first used. When a scene gains a
  // picture, its entry needs the name too, or that picture is not decoded ahead.
  static const std::map<std::string, Shown, std::less<>> pictures = {
      {"MainScreen",
       {.pictures = {"LastView_Bg.png",       "LastView_Bg_tabal.png", "Eat_Charcter_1.png",
                     "Eat_Charcter_Hand.png", "Title_Back.png",        "Eat_Charcter_Eyeblink.png",
                     "MainScreenItem_1.png",  "MainScreenItem_10.png", "MainScreenItem_2.png",
                     "MainScreenItem_3.png",  "MainScreenItem_4.png",  "MainScreenItem_5.png",
                     "MainScreenItem_6.png",  "MainScreenItem_7.png",  "MainScreenItem_8.png",
                     "MainScreenItem_9.png",  "MainScreenPlayBtn.png", "MoreAppBtn.png",
                     "PrivacyPolicyBtn.png",  "RateUsBtn.png",         "SettingItem3.png",
                     "ShareBtn.png",          "Title_Up.png"}}},
      {"Loding_Screen",
       {.pictures = {"Loding_Bg.png", "Loading_1.png", "Loading_2.png", "Loading_3.png", "Loading_4.png",
                     "Loding_Icon.png"}}},
      {"LevelScreen",
       {.pictures = {"LastView_Bg.png",
                     "LastView_Bg_tabal.png",
                     "Pasta_Title_Penal.png",
                     "Level_Pasta_Lock_1.png",
                     "Level_Pasta_Lock_2.png",
                     "Level_Pasta_Lock_3.png",
                     "Level_Pasta_Lock_4.png",
                     "Level_Pasta_Lock_5.png",
                     "Level_Pasta_Lock_6.png",
                     "Level_Pasta_1.png",
                     "Level_Pasta_2.png",
                     "Level_Pasta_3.png",
                     "Level_Pasta_4.png",
                     "Level_Pasta_5.png",
                     "Level_Pasta_6.png",
                     "LockSprite.png",
                     "NextBtn.png",
                     "Pasta_Title_1.png",
                     "Pasta_Title_2.png",
                     "Pasta_Title_3.png",
                     "Pasta_Title_4.png",
                     "Pasta_Title_5.png",
                     "Pasta_Title_6.png",
                     "PrvBtn.png",
                     "SettingItem2.png"}}},
      {"View_1",
       {.pictures = Join(kKitchen, {"View_1_Blander.png",       "View_1_BlanderHand_1.png",
                                    "View_1_BowlDown.png",      "View_1_BowlMilk.png",
                                    "View_1_BowlMixImag.png",   "View_1_BowlOil.png",
                                    "View_1_BowlSwdow.png",     "View_1_Bowlflor.png",
                                    "View_1_Bowlslot.png",      "View_1_Bowlup.png",
                                    "View_1_Bowlwater.png",     "View_1_FlorBowl.png",
                                    "View_1_FlorBowlSedow.png", "View_1_FlorBowlflor.png",
                                    "View_1_Jug.png",           "View_1_JugSedow.png",
                                    "View_1_MilkBotal.png",     "View_1_MilkBotalsedow.png",
                                    "View_1_OilBottel.png",     "View_1_OilBottelSedow.png",
                                    "View_1_SlotBottle.png",    "View_1_SlotBottleSedow.png",
                                    "View_1_StandBlander.png",  "View_1_StandBlanderSedow.png",
                                    "head_click1.png",          "head_move.png"}),
        .panel = true}},
      {"View_2",
       {.pictures =
            Join(kKitchen, {"MachineOffBtn.png", "MachineOnBtn.png", "View_1_MilkBotal.png",
                            "View_1_MilkBotalsedow.png", "View_1_OilBottel.png", "View_1_OilBottelSedow.png",
                            "View_2_Flor.png", "View_2_Plate.png", "head_click1.png", "head_move.png"}),
        .chosen = View_2::PicturesOfTheDish,
        .panel = true}},
      {"View_2_1",
       {.pictures = Join(kKitchen, {"View_2_Flor.png", "View_2_Slice.png", "View_2_SliceFlor_1.png",
                                    "View_2_SliceFlor_3.png", "View_2_SlicePlate.png", "head_click1.png",
                                    "head_move.png"}),
        .byDish = {"View_2_ShapeSlace_%d.png", "View_2_ShapeUseSlace_%d.png", "View_2_SliceFlorShape_%d.png"},
        .panel = true}},
      {"View_3",
       {.pictures = Join(kKitchen, {"MachineOffBtn.png",
                                    "MachineOnBtn.png",
                                    "PanWater.png",
                                    "Pan_oil.png",
                                    "Stove.png",
                                    "StovePan.png",
                                    "StovePanUp.png",
                                    "StoveSpoon.png",
                                    "StoveSpoonSedow.png",
                                    "View_1_Jug.png",
                                    "View_1_JugSedow.png",
                                    "View_1_OilBottel.png",
                                    "View_1_OilBottelSedow.png",
                                    "View_1_SlotBottle.png",
                                    "View_1_SlotBottleSedow.png",
                                    "View_2_Plate.png",
                                    "View_3BoxPenal.png",
                                    "View_3_Paket_1.png",
                                    "View_3_Paket_2.png",
                                    "View_3_Paket_3.png",
                                    "View_3_Paket_4.png",
                                    "View_3_Paket_Item_1.png",
                                    "View_3_Paket_Use_1.png",
                                    "head_click1.png",
                                    "head_move.png"}),
        .byDish = {"PanPasta_%d.png"},
        .panel = true}},
      {"View_4",
       {.pictures = Join(kKitchen, {"MachineOffBtn.png",
                                    "MachineOnBtn.png",
                                    "OnionSlicePalate.png",
                                    "PanOnion.png",
                                    "PanSoya.png",
                                    "PanTomato.png",
                                    "Pan_oil.png",
                                    "Pangravy.png",
                                    "Soua_Bottal-Sedow.png",
                                    "Soua_Bottal.png",
                                    "Stove.png",
                                    "StovePan.png",
                                    "StovePanUp.png",
                                    "StoveSpoon.png",
                                    "StoveSpoonSedow.png",
                                    "TamatoSlicePalate.png",
                                    "View_1_OilBottel.png",
                                    "View_1_OilBottelSedow.png",
                                    "View_1_SlotBottle.png",
                                    "View_1_SlotBottleSedow.png",
                                    "View_2_Plate.png",
                                    "View_4_Board.png",
                                    "View_4_Errow.png",
                                    "View_4_Errow_box.png",
                                    "head_click1.png",
                                    "head_move.png",
                                    "knife.png"}),
        .panel = true}},
      {"View_5",
       {.pictures = Join(kKitchen, {"View_2_Plate.png",
                                    "View_3BoxPenal.png",
                                    "View_5BoxPenal.png",
                                    "View_5_Bottal_Use_1.png",
                                    "View_5_Bowl_Down.png",
                                    "View_5_Bowl_Gravi.png",
                                    "View_5_Bowl_Sedow.png",
                                    "View_5_Bowl_Up.png",
                                    "View_5_Box_Bottal_1.png",
                                    "View_5_Box_Bottal_2.png",
                                    "View_5_Box_Bottal_3.png",
                                    "View_5_Box_Plate-Item_1.png",
                                    "View_5_Box_Plate-Item_2.png",
                                    "View_5_Box_Plate-Item_3.png",
                                    "View_5_Box_Plate-Item_4.png",
                                    "View_5_Box_Plate.png",
                                    "View_5_Plate_Bottal_Item_1.png",
                                    "View_5_Plate_Down.png",
                                    "View_5_Plate_Gravi_Down.png",
                                    "View_5_Plate_Gravi_Up.png",
                                    "View_5_Plate_Up.png",
                                    "View_5_Vag_1.png",
                                    "head_move.png"}),
        .byDish = {"View_5_Plate_Pasta_Shape_%d.png"},
        .panel = true}},
      {"View_6",
       {.pictures = Join(kKitchen, {"IceCreamCupDown.png",       "IceCreamCupSedow.png",
                                    "IceCreamCupUp.png",         "JuiceGlass.png",
                                    "JuiceGlassSedow.png",       "PopupGlassJucie_1.png",
                                    "View_5BoxPenal.png",        "View_6_IceCream_1.png",
                                    "View_6_IceCream_2.png",     "View_6_IceCream_3.png",
                                    "View_6_IceCream_4.png",     "View_6_IceCream_5.png",
                                    "View_6_IceCream_Sedow.png", "View_6_ItemBox.png",
                                    "View_6_Juice_1.png",        "View_6_Juice_2.png",
                                    "View_6_Juice_3.png",        "View_6_Juice_4.png",
                                    "View_6_Juice_5.png",        "View_6_Juice_sedow.png",
                                    "View_6_PenalFrut_1.png",    "View_6_PenalFrut_2.png",
                                    "View_6_PenalFrut_3.png",    "View_6_PenalFrut_4.png",
                                    "View_6_PenalFrut_5.png",    "View_6_PenalFrut_6.png",
                                    "View_6_PenalFrut_7.png",    "View_6_PenalFrut_8.png",
                                    "View_6_Penal_Strow_1.png",  "View_6_Penal_Strow_2.png",
                                    "View_6_Penal_Strow_3.png",  "View_6_Penal_Strow_4.png",
                                    "View_6_Penal_Strow_5.png",  "View_6_Penal_Strow_6.png",
                                    "View_6_Penal_Strow_7.png",  "View_6_Penal_Strow_8.png"}),
        .panel = true}},
      {"View_7",
       {.pictures = {"LastView_Bg.png",
                     "LastView_Bg_tabal.png",
                     "Eat_Charcter_1.png",
                     "Eat_Charcter_Hand.png",
                     "CameraBtn.png",
                     "Eat_Charcter_Eyeblink.png",
                     "View_5BoxPenal.png",
                     "View_7_Upse_Spoon_1.png",
                     "View_7_Use_Dish_1.png",
                     "View_7_popup_Dish_1.png",
                     "View_7_popup_Dish_2.png",
                     "View_7_popup_Dish_3.png",
                     "View_7_popup_Dish_4.png",
                     "View_7_popup_Dish_5.png",
                     "View_7_popup_Dish_6.png",
                     "View_7_popup_Dish_7.png",
                     "View_7_popup_Dish_8.png",
                     "View_7_popup_Spoon_1.png",
                     "View_7_popup_Spoon_2.png",
                     "View_7_popup_Spoon_3.png",
                     "View_7_popup_Spoon_4.png",
                     "View_7_popup_Spoon_5.png",
                     "View_7_popup_Spoon_6.png",
                     "View_7_popup_Spoon_7.png",
                     "View_7_popup_Spoon_8.png",
                     "head_click1.png"},
        .chosen = View_7::PicturesOfTheMeal,
        .panel = true}},
  };
  return pictures;
}

}  // namespace

// Builds the list in a set order: fixed names, names numbered by dish, names from the station,
// then the panel buttons. View_2_1 shows the sum: 2 kitchen names and 7 of its own, 3 by dish and
// 4 for the panel make 16. MainScreen uses no rules, so its 23 names come back as they stand.
std::vector<std::string> PicturesOf(std::string_view className) {
  const auto& pictures = scenePictures();
  auto it = pictures.find(className);
  // An unknown name is not an error: the caller gets an empty list, the same as for a scene with
  // nothing to decode.
  if (it == pictures.end()) return {};
  const Shown& shown = it->second;
  // A copy, because the lines below append to it; the table entry has to stay as it is for the
  // next call.
  std::vector<std::string> all = shown.pictures;
  // MachineInt is read now, not when the table was built. With dish 3, View_3's pattern
  // "PanPasta_%d.png" becomes "PanPasta_3.png"; if the dish changes later, a list already returned
  // still names the old one.
  for (const char* pattern : shown.byDish) all.push_back(Numbered(pattern, MachineInt));
  // Set for View_2 and View_7 only. The station's function runs on every call, so its answer can
  // follow the current choices, and the null test is what lets the other entries leave it out.
  if (shown.chosen != nullptr) all = Join(std::move(all), shown.chosen());
  // Goes last, behind the scene's own pictures, which keeps the large ones at the front of the
  // list.
  if (shown.panel) all = Join(std::move(all), kPanel);
  return all;
}

// Only prepares the textures; the change of scene is a separate call. It is of use when made some
// time before the exit is taken, as MainScreen does at the start of the play button's press. It
// returns nothing, so a caller cannot tell whether a list was handed over.
void DecodeAheadAlong(std::string_view from, WayOut way, int when) {
  // There are two quiet ways out: no exit matches the three arguments, or the exit found names no
  // scene. The null test must stay first, since the second test reads through the pointer. A named
  // scene without a table entry does get through and passes an empty list to the cache.
  if (const SceneExit* exit = FindWayOut(from, way, when); exit != nullptr && !exit->to.empty())
    eng::TextureCache::getInstance().decodeAhead(PicturesOf(exit->to));
}
