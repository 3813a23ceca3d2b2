// The player with a small scene of its own, which the player tests open with --start PlayerProbe:
// every input does one traceable thing, so a headless run with a script shows the whole path from
// the script to the game.
//   touch began   plays "bubble pop.mp3" and logs where the touch landed, in design units
//   a drag ended  hands over to a new PlayerProbe
//   a tap ended   left of the middle: sound off; right of it: share, save, and the privacy page
//   back key      the host's exit dialog, then input off for half a second
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/image/Image.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/app/DeploymentSettings.h"
#include "game/app/NativeBridge.h"
#include "game/app/SceneTable.h"
#include "game/app/SoundStatus.h"
#include "hosts/desktop/Player.h"

namespace {

class PlayerProbe : public eng::Layer {
 public:
  static std::shared_ptr<eng::Scene> createScene() {
    auto scene = eng::Scene::create();
    scene->addChild(eng::makeNode<PlayerProbe>());
    return scene;
  }

  bool init() override {
    if (!eng::Layer::init()) return false;
    auto& events = eng::Director::getInstance().getEventDispatcher();
    auto touch = eng::EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
      start_ = t->getLocation();
      eng::AudioEngine::getInstance().playEffect("bubble pop.mp3");
      eng::Log::printf(eng::LogLevel::Debug, "probe", "touch began at %.2f %.2f", start_.x, start_.y);
      return true;
    };
    touch->onTouchEnded = [this](eng::Touch* t, eng::Event*) {
      const eng::Vec2 end = t->getLocation();
      if ((end - start_).length() > 10.0f) {
        eng::Director::getInstance().replaceScene(CreateGameScene("PlayerProbe"));
      } else if (end.x < eng::Director::getInstance().getWinSize().width / 2) {
        setMusicStatus(0.0f);
        setSoundStatus(0.0f);
      } else {
        shareAndSave();
      }
    };
    events.addEventListenerWithSceneGraphPriority(touch, this);

    auto keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](eng::KeyCode key, eng::Event*) {
      if (key != eng::KeyCode::Back) return;
      NativeBridge::ExitGame();
      eng::Director::getInstance().getEventDispatcher().setEnabled(false);
      scheduleOnce([](float) { eng::Director::getInstance().getEventDispatcher().setEnabled(true); }, 0.5f,
                   "input");
    };
    events.addEventListenerWithSceneGraphPriority(keys, this);
    return true;
  }

 private:
  void shareAndSave() {
    // A 2 x 2 picture stands in for the screenshot.
    eng::Image picture{2, 2, std::vector<std::uint8_t>(16, 200)};
    std::vector<std::uint8_t> png;
    std::string error;
    auto& files = eng::FileUtils::getInstance();
    const std::string path = files.getWritablePath() + "/" + kScreenshotFile;
    if (eng::encodePng(picture, png, &error)) files.writeFileAtomically(path, png, &error);
    NativeBridge::ShareMenuOpen(path.c_str());
    NativeBridge::SaveToImage("/Plumora_PS.png");
    eng::UrlOpener::openURL(Deployment().privacyPolicyUrl);
  }

  eng::Vec2 start_;
};

}  // namespace

int main(int argc, char** argv) {
  AddHostScene("PlayerProbe", &PlayerProbe::createScene);
  return player::RunPlayerCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
