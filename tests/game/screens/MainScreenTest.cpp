// The title screen: its touch gates, every button in its hit order, the music started once per
// process, the back key, and the share capture taken unsqueezed under a banner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/image/Image.h"
#include "engine/platform/FileUtils.h"
#include "game/app/DeploymentSettings.h"
#include "game/app/SceneRoute.h"
#include "game/screens/MainScreen.h"
#include "tests/game/screens/FrontScreenFixture.h"

namespace front_test {
namespace {

// By 8 s every button has popped out and the play button's first spin is over.
constexpr double kSettled = 8.0;

class MainScreenTest : public FrontScreenTest {
 protected:
  void SetUp() override {
    FrontScreenTest::SetUp();
    launch("MainScreen");
  }
  MainScreen* screen() const { return layer<MainScreen>(); }
  eng::Sprite* button(const char* file) const {
    eng::Sprite* found = sprite(file);
    EXPECT_NE(found, nullptr) << file;
    return found;
  }
};

TEST_F(MainScreenTest, IgnoresTouchesForTheFirstOnePointTwoSeconds) {
  // The privacy button put in its place at once, so that only the gate keeps it from the finger.
  eng::Sprite* privacy = button("PrivacyPolicyBtn.png");
  privacy->stopAllActions();
  privacy->setPosition(DesignPoint(98, 610));
  step(71);
  tapOn(privacy);
  EXPECT_TRUE(effects().empty()) << "a tap inside the gate was heard";
  step(1);
  tapOn(privacy);
  EXPECT_EQ(effects(), std::vector<std::string>{"bubble pop.mp3"});
}

struct ButtonCase {
  const char* name;
  const char* file;
  const char* sound;
};
void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }

class MainScreenButton : public MainScreenTest, public testing::WithParamInterface<ButtonCase> {};

// Each button reacts with its sound and its squeeze; what it does next is checked per button below.
TEST_P(MainScreenButton, PlaysItsSoundAndSqueezesToPointSixFive) {
  const ButtonCase c = GetParam();
  advance(kSettled);
  eng::Sprite* b = button(c.file);
  tapOn(b);
  EXPECT_EQ(effects(), std::vector<std::string>{c.sound});
  step(12);
  EXPECT_NEAR(b->getScale(), 0.65f, 1e-4) << c.name << " at the bottom of its squeeze";
  step(12);
  EXPECT_NEAR(b->getScale(), 0.75f, 1e-4) << c.name << " back to its size";
}

INSTANTIATE_TEST_SUITE_P(EveryButton, MainScreenButton,
                         testing::Values(ButtonCase{"play", "MainScreenPlayBtn.png", "particle 1.mp3"},
                                         ButtonCase{"sound", "SettingItem3.png", "bubble pop.mp3"},
                                         ButtonCase{"rate", "RateUsBtn.png", "bubble pop.mp3"},
                                         ButtonCase{"more_apps", "MoreAppBtn.png", "bubble pop.mp3"},
                                         ButtonCase{"privacy", "PrivacyPolicyBtn.png", "bubble pop.mp3"},
                                         ButtonCase{"share", "ShareBtn.png", "bubble pop.mp3"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MainScreenTest, PlaySwitchesInputOffAndOpensTheDoughStation) {
  advance(kSettled);
  tapOn(button("MainScreenPlayBtn.png"));
  EXPECT_FALSE(inputOn());
  // The screen's own routines stop at once: no dish jumps any more.
  EXPECT_FALSE(screen()->isScheduled("RendamEffect"));
  step(53);
  EXPECT_EQ(runningScene(), "MainScreen") << "left before the press and its 0.5 s";
  step(1);
  EXPECT_EQ(runningScene(), "View_1");
}

TEST_F(MainScreenTest, TheFirstHitInOrderActsWhereButtonsOverlap) {
  advance(kSettled);
  const eng::Rect play = button("MainScreenPlayBtn.png")->getBoundingBox();
  const eng::Rect share = button("ShareBtn.png")->getBoundingBox();
  ASSERT_TRUE(play.intersectsRect(share)) << "the play button and share no longer overlap";
  // A point in both: play is asked first.
  const eng::Vec2 both{(std::max(play.minX(), share.minX()) + std::min(play.maxX(), share.maxX())) / 2,
                       (std::max(play.minY(), share.minY()) + std::min(play.maxY(), share.maxY())) / 2};
  tap(both);
  EXPECT_EQ(effects(), std::vector<std::string>{"particle 1.mp3"});
}

TEST_F(MainScreenTest, SoundTogglesMusicAndEffectsTogetherBehindAHalfSecondGate) {
  advance(kSettled);
  eng::Sprite* sound = button("SettingItem3.png");
  tapOn(sound);
  EXPECT_FALSE(isMusicOn);
  EXPECT_FALSE(isSoundOn);
  EXPECT_EQ(sound->getTextureName(), "SettingItem4.png");
  EXPECT_EQ(musicVolume(), 0.0f);
  EXPECT_EQ(effectsVolume(), 0.0f);
  EXPECT_FALSE(NativeBridge::GetUserDefaultBool("isMusicOn"));
  EXPECT_FALSE(NativeBridge::GetUserDefaultBool("isSoundOn"));

  step(29);
  tapOn(sound);
  EXPECT_FALSE(isMusicOn) << "a tap inside the 0.5 s gate was heard";
  step(1);
  tapOn(sound);
  EXPECT_TRUE(isMusicOn);
  EXPECT_EQ(sound->getTextureName(), "SettingItem3.png");
  EXPECT_FLOAT_EQ(musicVolume(), 0.4f);
  EXPECT_FLOAT_EQ(effectsVolume(), 1.0f);
  EXPECT_TRUE(NativeBridge::GetUserDefaultBool("isMusicOn"));
}

struct PageCase {
  const char* name;
  const char* file;
  std::string DeploymentSettings::*address;
};
void PrintTo(const PageCase& c, std::ostream* out) { *out << c.name; }

class MainScreenPage : public MainScreenTest, public testing::WithParamInterface<PageCase> {};

TEST_P(MainScreenPage, OpensItsWebPageWhenThePressEnds) {
  const PageCase c = GetParam();
  advance(kSettled);
  tapOn(button(c.file));
  step(23);
  EXPECT_TRUE(urls_.empty()) << "opened before the press ended";
  step(1);
  EXPECT_EQ(urls_, std::vector<std::string>{Deployment().*c.address});
  EXPECT_EQ(runningScene(), "MainScreen");
}

INSTANTIATE_TEST_SUITE_P(
    StoreAndPrivacy, MainScreenPage,
    testing::Values(PageCase{"rate", "RateUsBtn.png", &DeploymentSettings::storePageUrl},
                    PageCase{"more_apps", "MoreAppBtn.png", &DeploymentSettings::developerPageUrl},
                    PageCase{"privacy", "PrivacyPolicyBtn.png", &DeploymentSettings::privacyPolicyUrl}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(MainScreenTest, StartsTheMusicHalfASecondInAndNeverAgainInTheProcess) {
  step(29);
  EXPECT_TRUE(musicStarts().empty());
  step(1);
  ASSERT_EQ(musicStarts().size(), 1u);
  EXPECT_EQ(musicStarts()[0].file, "Cooking_BG.mp3");
  EXPECT_TRUE(musicStarts()[0].loop);

  // Back on the main screen later in the same process.
  ASSERT_TRUE(ReplaceSceneWith("MainScreen"));
  advance(2.0);
  EXPECT_EQ(musicStarts().size(), 1u);
}

TEST_F(MainScreenTest, TheBackKeyAsksTheHostForItsExitDialogAndOtherKeysDoNothing) {
  advance(0.5);  // the back key is heard even inside the touch gate
  engine().key(eng::KeyCode::Enter);
  EXPECT_TRUE(host_.calls.empty());
  backKey();
  EXPECT_EQ(host_.calls, std::vector<std::string>{"AlertDialougeBox(0)"});
  EXPECT_EQ(runningScene(), "MainScreen");
}

// The share capture: the whole visible area at full height, even while a banner squeezes the
// scene, which is squeezed again right after.
struct ShareCase {
  const char* name;
  float adScale;
};
void PrintTo(const ShareCase& c, std::ostream* out) { *out << c.name; }

class MainScreenShare : public MainScreenTest, public testing::WithParamInterface<ShareCase> {};

TEST_P(MainScreenShare, CapturesTheScreenUnsqueezedAndSharesItPointFourSecondsLater) {
  const ShareCase c = GetParam();
  advance(kSettled);
  NativeBridge::SetUserDefaultFloat("AdScale", c.adScale);
  scene()->setScaleY(c.adScale);  // as the banner's squeeze left it

  tapOn(button("ShareBtn.png"));
  step(24);  // the press; the capture is taken as it ends
  const std::string path = eng::FileUtils::getInstance().getWritablePath() + "/Plumora_PS.png";
  ASSERT_TRUE(std::filesystem::exists(path)) << c.name;
  EXPECT_EQ(screen()->screenshotPath(), path);
  EXPECT_FLOAT_EQ(scene()->getScaleY(), c.adScale) << "the scene is squeezed again at once";
  EXPECT_TRUE(host_.calls.empty());

  auto bytes = eng::FileUtils::getInstance().getDataFromFile(path);
  ASSERT_TRUE(bytes.has_value());
  std::string error;
  auto image = eng::decodePng(*bytes, &error);
  ASSERT_TRUE(image.has_value()) << error;
  EXPECT_EQ(image->width, 1136);
  EXPECT_EQ(image->height, 640);
  // The kitchen wall reaches the top row: nothing of the squeeze shows as an empty band.
  for (int x : {0, 568, 1135}) {
    EXPECT_EQ(image->rgba[static_cast<size_t>(x) * 4 + 3], 255) << c.name << ": top row, x " << x;
  }

  step(23);
  EXPECT_TRUE(host_.calls.empty());
  step(1);
  EXPECT_EQ(host_.calls, std::vector<std::string>{"callShare(" + path + ")"});
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutBanner, MainScreenShare,
                         testing::Values(ShareCase{"no_banner", 1.0f}, ShareCase{"banner", 0.84375f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MainScreenTest, TheCharacterSlidesInBlinksAndADishJumpsEverySecond) {
  eng::Sprite* character = button("Eat_Charcter_1.png");
  eng::Sprite* eyes = button("Eat_Charcter_Eyeblink.png");
  advance(1.5);
  EXPECT_NEAR(character->getPositionX(), DesignPoint(855, 295).x, 1e-3) << "in place after 1 s + 0.5 s";
  EXPECT_TRUE(eyes->isVisible()) << "the first blink starts at 1.5 s";
  // One or two blinks of 0.3 s back to back, then 2 or 3 s with the eyes open, over and over.
  std::vector<std::pair<bool, int>> runs;  // (eyes closed, frames)
  for (int i = 0; i < 12 * 60; ++i) {
    if (runs.empty() || runs.back().first != eyes->isVisible()) runs.emplace_back(eyes->isVisible(), 0);
    ++runs.back().second;
    step(1);
  }
  runs.pop_back();  // cut off by the end of the sampling
  ASSERT_GE(runs.size(), 4u);
  for (const auto& [closed, frames] : runs) {
    if (closed) {
      EXPECT_TRUE(std::abs(frames - 18) <= 1 || std::abs(frames - 36) <= 1)
          << "closed for " << frames << " frames";
    } else {
      EXPECT_TRUE(std::abs(frames - 120) <= 1 || std::abs(frames - 180) <= 1)
          << "open for " << frames << " frames";
    }
  }

  // Each second one of the ten dishes starts a 0.2 s jump in place.
  std::vector<eng::Node*> dishes = engine().findAll([](const eng::Node& node) {
    const auto* s = dynamic_cast<const eng::Sprite*>(&node);
    return s != nullptr && s->getTextureName().rfind("MainScreenItem_", 0) == 0;
  });
  ASSERT_EQ(dishes.size(), 10u);
  std::vector<eng::Vec2> places;
  for (eng::Node* d : dishes) places.push_back(d->getPosition());
  for (int second = 0; second < 5; ++second) {
    while (engine().frames() % 60 != 0) step(1);
    step(1);
    int jumping = 0;
    for (eng::Node* d : dishes) jumping += d->getNumberOfRunningActions() > 0 ? 1 : 0;
    EXPECT_EQ(jumping, 1) << "second " << second;
    step(12);
    for (size_t i = 0; i < dishes.size(); ++i) {
      EXPECT_NEAR(dishes[i]->getPositionY(), places[i].y, 1e-3)
          << "dish " << i + 1 << " lands where it stood";
    }
  }
}

TEST_F(MainScreenTest, TheSoundButtonShowsTheSwitchAsStored) {
  isMusicOn = false;
  ASSERT_TRUE(ReplaceSceneWith("MainScreen"));
  step(1);
  EXPECT_NE(sprite("SettingItem4.png"), nullptr);
  EXPECT_EQ(sprite("SettingItem3.png"), nullptr);
}

TEST_F(MainScreenTest, SetsTheLevelPageBackToOne) {
  WhichLevelTap = 4;
  ASSERT_TRUE(ReplaceSceneWith("MainScreen"));
  step(1);
  EXPECT_EQ(WhichLevelTap, 1);
}

}  // namespace
}  // namespace front_test
