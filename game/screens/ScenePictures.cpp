#include "game/screens/ScenePictures.h"

#include <map>

#include "engine/texture/TextureCache.h"

namespace {

const std::vector<std::string> kKitchen = {"PlayBg.png", "PlayBgTable.png"};
const std::vector<std::string> kRoomWithTheBear = {"LastView_Bg.png", "LastView_Bg_tabal.png",
                                                   "Eat_Charcter_1.png", "Eat_Charcter_Hand.png"};

const std::map<std::string, std::vector<std::string>>& scenePictures() {
  static const std::map<std::string, std::vector<std::string>> pictures = {
      {"MainScreen",
       {"LastView_Bg.png", "LastView_Bg_tabal.png", "Eat_Charcter_1.png", "Eat_Charcter_Hand.png",
        "Title_Back.png"}},
      {"Loding_Screen", {"Loding_Bg.png"}},
      {"LevelScreen",
       {"LastView_Bg.png", "LastView_Bg_tabal.png", "Pasta_Title_Penal.png", "Level_Pasta_Lock_1.png",
        "Level_Pasta_Lock_2.png", "Level_Pasta_Lock_3.png", "Level_Pasta_Lock_4.png",
        "Level_Pasta_Lock_5.png", "Level_Pasta_Lock_6.png"}},
      {"View_1", kKitchen},
      {"View_2", kKitchen},
      {"View_2_1", kKitchen},
      {"View_3", kKitchen},
      {"View_4", kKitchen},
      {"View_5", kKitchen},
      {"View_6", kKitchen},
      {"View_7", kRoomWithTheBear},
  };
  return pictures;
}

}  // namespace

const std::vector<std::string>& LargePicturesOf(const std::string& className) {
  static const std::vector<std::string> none;
  const auto& pictures = scenePictures();
  auto it = pictures.find(className);
  return it == pictures.end() ? none : it->second;
}

void DecodeAheadAlong(std::string_view from, WayOut way, int when) {
  if (const SceneExit* exit = FindWayOut(from, way, when); exit != nullptr && !exit->to.empty())
    eng::TextureCache::getInstance().decodeAhead(LargePicturesOf(std::string(exit->to)));
}
