#include "game/screens/ScenePictures.h"

#include <map>

#include "engine/texture/TextureCache.h"

namespace {

const std::vector<std::string> kKitchen = {"PlayBg.png", "PlayBgTable.png"};
const std::vector<std::string> kRoom = {"LastView_Bg.png", "LastView_Bg_tabal.png"};

const std::map<std::string, std::vector<std::string>>& scenePictures() {
  static const std::map<std::string, std::vector<std::string>> pictures = {
      {"MainScreen", {"LastView_Bg.png", "LastView_Bg_tabal.png", "Eat_Charcter_1.png"}},
      {"Loding_Screen", {"Loding_Bg.png"}},
      {"LevelScreen", kRoom},
      {"View_1", kKitchen},
      {"View_2", kKitchen},
      {"View_2_1", kKitchen},
      {"View_3", kKitchen},
      {"View_4", kKitchen},
      {"View_5", kKitchen},
      {"View_6", kKitchen},
      {"View_7", {"LastView_Bg.png", "LastView_Bg_tabal.png", "Eat_Charcter_1.png"}},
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

void DecodeAheadFor(const std::string& className) {
  eng::TextureCache::getInstance().decodeAhead(LargePicturesOf(className));
}
