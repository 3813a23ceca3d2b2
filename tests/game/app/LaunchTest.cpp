// The launch: screen adaptation on every kind of screen, the first-launch settings, the sound
// switches restored from the store, and the trip to the background and back.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/storage/SettingsFile.h"
#include "game/app/NativeBridge.h"
#include "game/app/SoundStatus.h"
#include "tests/game/app/AppTestFixture.h"

namespace {

// Starts the application shell at chosen pixel sizes and checks what a launch leaves behind in the
// adaptation globals, the director, the audio volumes and the settings store. Each ScreenCase is
// one screen with the values expected on it, and LaunchOnScreen runs the same checks over the
// whole table. The later tests follow the switches and the progress through the store: they change
// a setting, end the process, sometimes damage or delete the file, and launch again. Globals
// outlive a test, so they are reset around each simulated process, and tests without the fixture
// do that themselves.
struct ScreenCase {
  const char* name;
  eng::Size pixels;
  eng::ResolutionPolicy policy;
  eng::Size screen;  // screenSize
  eng::Size view;    // ViewResolutionSize
  float layerX, layerY, diffX, diffY;
  bool iPhoneX;
  float contentScale;  // 2 where the screen draws the design more than 1.25 times enlarged
};

// Lets a failing parameterized test print the screen's name instead of the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const ScreenCase& c) { return out << c.name; }

// What a scene sees after launch on each screen. Fractions are checked to 1e-3.
// clang-format off
const ScreenCase kScreens[] = {
    {"1920x1080 16:9 is wide", {1920, 1080}, eng::ResolutionPolicy::FixedHeight, {1136, 640}, {1137.7778f, 640},
     0.8889f, 0, 0, 0, true, 2},
    {"2340x1080 is wide with the edge shift", {2340, 1080}, eng::ResolutionPolicy::FixedHeight, {1136, 640},
     {1386.6666f, 640}, 125.3333f, 0, 35, 0, true, 2},
    {"2048x1536 4:3 is narrow", {2048, 1536}, eng::ResolutionPolicy::FixedWidth, {1136, 640}, {1136, 852}, 0, 106,
     0, 33, false, 2},
    {"2732x2048 4:3 is narrow", {2732, 2048}, eng::ResolutionPolicy::FixedWidth, {1136, 640}, {1136, 851.5842f}, 0,
     105.7921f, 0, 33, false, 2},
    {"1280x800 16:10 is narrow", {1280, 800}, eng::ResolutionPolicy::FixedWidth, {1136, 640}, {1136, 710}, 0, 35, 0,
     33, false, 1},
    {"1136x640 is the design shape", {1136, 640}, eng::ResolutionPolicy::FixedWidth, {1136, 640}, {1136, 640}, 0, 0,
     0, 0, true, 1},
    {"1024x768 4:3 tablet", {1024, 768}, eng::ResolutionPolicy::FixedWidth, {1136, 640}, {1136, 852}, 0, 106, 0, 33,
     false, 1},
    {"1080x1920 portrait", {1080, 1920}, eng::ResolutionPolicy::FixedWidth, {640, 1136}, {1136, 2019.5555f}, 0,
     689.7778f, 0, 35, true, 1},
};
// clang-format on

class LaunchOnScreen : public AppTest, public testing::WithParamInterface<ScreenCase> {};

// The design shape is 1136 / 640 = 1.775. A wider screen keeps the height at 640 and gains width;
// one that is equal or narrower keeps the width at 1136 and gains height. For 2340x1080 the scale
// is 1080 / 640 = 1.6875, the visible width 2340 / 1.6875 = 1386.667, and the layer moves by half
// the surplus, (1386.667 - 1136) / 2 = 125.333.
TEST_P(LaunchOnScreen, SetsEveryAdaptationGlobalAndTheEnginesView) {
  const ScreenCase& c = GetParam();
  launch(c.pixels);

  EXPECT_EQ(CurscreenSize, c.pixels);
  EXPECT_EQ(deviceResolutionSize, c.pixels);
  EXPECT_FLOAT_EQ(designResolutionScale, 1.775f);
  EXPECT_FLOAT_EQ(deviceResolutionScale, c.pixels.width / c.pixels.height);
  // In portrait the design extent is swapped to 640x1136 while the visible width stays 1136, so
  // the visible height is 1136 * 1920 / 1080 = 2019.556.
  EXPECT_EQ(screenSize, c.screen);
  EXPECT_NEAR(ViewResolutionSize.width, c.view.width, 1e-3);
  EXPECT_NEAR(ViewResolutionSize.height, c.view.height, 1e-3);
  EXPECT_NEAR(GameLayerPositionX, c.layerX, 1e-3);
  EXPECT_NEAR(GameLayerPositionY, c.layerY, 1e-3);
  // The edge shifts are whole numbers picked by screen shape, not results of a division, so they
  // are compared exactly.
  EXPECT_EQ(LongdeviceScaleXDiff, c.diffX);
  EXPECT_EQ(LongdeviceScaleYDiff, c.diffY);
  // Don't read this flag as a device model: it is also true for 1920x1080, for the design shape
  // and for portrait. In this table it is false just where the vertical shift is 33.
  EXPECT_EQ(isiPhoneX, c.iPhoneX);
  // Each axis against its own design extent, portrait included: both exactly 1.
  EXPECT_EQ(FitScaleX(), 1.0f);
  EXPECT_EQ(FitScaleY(), 1.0f);
  EXPECT_EQ(FitScale(), 1.0f);
  EXPECT_FLOAT_EQ(ParticleScale(), 0.9713542f);

  // The engine shows exactly the visible area the globals describe, at 60 frames per second.
  eng::Director& director = eng::Director::getInstance();
  // Has to be an ASSERT, since the next line goes through the pointer.
  ASSERT_NE(director.getOpenGLView(), nullptr);
  EXPECT_EQ(director.getOpenGLView()->getResolutionPolicy(), c.policy);
  EXPECT_NEAR(director.getWinSize().width, ViewResolutionSize.width, 1e-3);
  EXPECT_NEAR(director.getWinSize().height, ViewResolutionSize.height, 1e-3);
  EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
  EXPECT_EQ(director.getContentScaleFactor(), c.contentScale);
  EXPECT_NE(director.getRunningScene(), nullptr);

  // DesignPoint spreads the design space over the visible area; the probes follow it.
  const eng::Vec2 corner = DesignPoint(screenSize.width, screenSize.height);
  // The far design corner must land on the far visible corner. This holds in portrait too, because
  // screenSize is swapped there.
  EXPECT_NEAR(corner.x, ViewResolutionSize.width, 1e-3);
  EXPECT_NEAR(corner.y, ViewResolutionSize.height, 1e-3);
  const eng::Rect probe = TouchProbe({100, 200});
  EXPECT_EQ(probe.origin, eng::Vec2(100, 200));
  // The plain probe stretches with the view: on 2340x1080 its width is 5 * 1386.667 / 1136, about
  // 6.1, while its height stays 5. The Fit variant is 5 by 5 on every screen in the table.
  EXPECT_EQ(probe.size.width, DesignPoint(5, 5).x);
  EXPECT_EQ(probe.size.height, DesignPoint(5, 5).y);
  EXPECT_EQ(TouchProbeFit({100, 200}).size, eng::Size(5, 5));
}

INSTANTIATE_TEST_SUITE_P(Screens, LaunchOnScreen, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<ScreenCase>& param) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "1920x1080 16:9 is wide" becomes "1920x1080_16_9_is_wide".
                           // Names must stay distinct after this replacement; the pixel size at
                           // the front sees to that.
                           std::string name = param.param.name;
                           for (char& ch : name) {
                             // std::isalnum is undefined for negative values, which a plain char
                             // can hold, hence the cast.
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

// The twice-size pictures come only once the screen draws the design more than a quarter
// enlarged: exactly 1.25 (1420 pixels for 1136 units) keeps the plain ones.
TEST_F(AppTest, ChoosesTheTwiceSizePicturesOnlyAboveAQuarterEnlarged) {
  // The enlargements are 1420 / 1136 = 1.25 exactly, 810 / 640 = 1.266 just above it, 800 / 1136 =
  // 0.70, and 1080 / 640 = 1.69. The wide screens are measured by height because their height is
  // the fixed side.
  const struct {
    eng::Size pixels;
    float contentScale;
  } cases[] = {{{1420, 800}, 1}, {{1440, 810}, 2}, {{800, 480}, 1}, {{2560, 1080}, 2}};
  for (const auto& c : cases) {
    // A new process for each size, so nothing chosen for the previous screen carries over.
    relaunch(c.pixels);
    EXPECT_EQ(eng::Director::getInstance().getContentScaleFactor(), c.contentScale)
        << c.pixels.width << "x" << c.pixels.height;
  }
}

// The comparison is exact, so the order of the arithmetic matters: 65 * width / 1136 can differ
// from (width / 1136) * 65 in the last bit of a float. The vertical ratio is 640 / 640 = 1, which
// leaves 320 unchanged.
TEST(DesignPoint, TakesTheRatioBeforeMultiplying) {
  resetGameGlobalsForTest();
  AdaptScreenToPixels({2340, 1080});
  const float ratio = ViewResolutionSize.width / screenSize.width;
  EXPECT_EQ(DesignPoint(65, 320).x, ratio * 65.0f);
  EXPECT_EQ(DesignPoint(65, 320).y, 320.0f);
  resetGameGlobalsForTest();
}

TEST(GameGlobals, StartFromTheirProcessDefaults) {
  // Values that differ from the defaults, so the reset has something to undo.
  WhichLevel = 7;
  MachineInt = 5;
  isMusicOn = false;
  ViewResolutionSize = {1, 1};
  resetGameGlobalsForTest();
  EXPECT_EQ(WhichLevel, 1);
  EXPECT_EQ(WhichLevelTap, 1);
  EXPECT_EQ(MachineInt, 3);
  EXPECT_EQ(IceCreamInt, 1);
  EXPECT_EQ(StrowInt, 8);
  EXPECT_EQ(FruteInt, 8);
  EXPECT_EQ(vagChoose, 0);
  EXPECT_EQ(MasalaChoose, 0);
  EXPECT_FALSE(isIceCream || isPlayAreaPopupOpen || isFirstTime || Reward_Success || isiPhoneX);
  EXPECT_TRUE(isMusicOn && isSoundOn);
  EXPECT_EQ(ViewResolutionSize, eng::Size(1136, 640));
  EXPECT_EQ(deviceResolutionSize, eng::Size(1136, 640));
  // Stays empty until a screen has been adapted. DesignPoint takes its ratio over this size, so it
  // is meaningful only after AdaptScreenToPixels or a launch.
  EXPECT_EQ(screenSize, eng::Size(0, 0));
}

using Launch = AppTest;

// Reads in binary so the bytes reach the settings parser unchanged. A file that can't be opened
// gives an empty string, not an error.
std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Launch, TheFirstLaunchWritesTheDefaultsAndPlaysMusic) {
  launch();
  // Despite its name, the stored flag is true once the first launch has been handled; a store
  // without it takes the first-launch branch.
  EXPECT_TRUE(store().getBoolForKey("isGameLaunchFirstTime"));
  EXPECT_TRUE(store().getBoolForKey("isMusicOn"));
  EXPECT_TRUE(store().getBoolForKey("isSoundOn"));
  EXPECT_EQ(store().getIntegerForKey("LevelComplate"), 1);
  EXPECT_EQ(store().getFloatForKey("AdScale"), 1.0f);
  EXPECT_TRUE(isMusicOn);
  EXPECT_TRUE(isSoundOn);
  EXPECT_EQ(musicVolume(), 0.4f);
  EXPECT_EQ(effectsVolume(), 1.0f);
  // The start hook says it ran, under "main".
  ASSERT_FALSE(logTexts("main").empty());
}

// AdScale belongs to the banner of one run and goes back to 1 at each launch, while the dish
// progress and both switches are kept.
TEST_F(Launch, ALaterLaunchAfterSoundOffIsSilentFromTheFirstFrameAndResetsAdScale) {
  launch();
  setMusicStatus(0.0f);
  setSoundStatus(0.0f);
  NativeBridge::SetUserDefaultFloat("AdScale", 0.9f);
  NativeBridge::SetUserDefaultInt("LevelComplate", 4);

  relaunch({2340, 1080});
  EXPECT_FALSE(isMusicOn);
  EXPECT_FALSE(isSoundOn);
  EXPECT_EQ(musicVolume(), 0.0f);
  EXPECT_EQ(effectsVolume(), 0.0f);
  EXPECT_EQ(store().getFloatForKey("AdScale"), 1.0f);
  // Not a first launch: the progress stays.
  EXPECT_EQ(store().getIntegerForKey("LevelComplate"), 4);
  // No volume above zero was ever set in this process.
  for (const eng::AudioCall& call : audio_->calls()) {
    // The fixture clears the recording after installing the backend, so the list starts with the
    // launch itself. A music level set and then muted at once would leave the right final volume
    // but still be caught here.
    if (call.op == eng::AudioCall::Op::MusicVolume || call.op == eng::AudioCall::Op::EffectsVolume) {
      EXPECT_EQ(call.volume, 0.0f) << call.describe();
    }
  }
}

TEST_F(Launch, AClearedStoreTakesTheFirstLaunchBranchAgain) {
  launch();
  setMusicStatus(0.0f);
  NativeBridge::SetUserDefaultInt("LevelComplate", 5);
  // The process ends before the file is deleted, so the old store instance is gone and the next
  // one starts by reading a missing file.
  endProcess();
  std::filesystem::remove(storePath());

  startProcess();
  launch();
  EXPECT_TRUE(store().getBoolForKey("isGameLaunchFirstTime"));
  EXPECT_TRUE(isMusicOn);
  EXPECT_EQ(store().getIntegerForKey("LevelComplate"), 1);
  EXPECT_EQ(musicVolume(), 0.4f);
}

TEST_F(Launch, AStoreThatLostOnlyItsFirstLaunchFlagKeepsTheDishesAndTheSoundSwitch) {
  launch();
  setMusicStatus(0.0f);
  setSoundStatus(0.0f);
  NativeBridge::SetUserDefaultInt("LevelComplate", 4);
  endProcess();
  // The flag's record is damaged, and there is no generation before to take it from.
  std::string text = eng::writeSettingsFile(eng::readSettingsFile(readWholeFile(storePath())).values);
  // Turns "isGame..." into "isXame...", so the flag can no longer be read while the other records
  // are left alone.
  text[text.find("isGameLaunchFirstTime") + 2] = 'X';
  // With the earlier generation still there, the store could restore the flag from it and the test
  // would not reach the case it is about.
  std::filesystem::remove(storePath() + ".previous");
  std::ofstream(storePath(), std::ios::binary | std::ios::trunc) << text;

  startProcess();
  launch();
  EXPECT_TRUE(store().getBoolForKey("isGameLaunchFirstTime"));
  EXPECT_EQ(store().getIntegerForKey("LevelComplate"), 4);
  // The fallback is true, so a lost switch would read as true and fail; only a stored false
  // passes.
  EXPECT_FALSE(store().getBoolForKey("isMusicOn", true));
  EXPECT_FALSE(store().getBoolForKey("isSoundOn", true));
  EXPECT_FALSE(isMusicOn);
  EXPECT_EQ(musicVolume(), 0.0f);
}

TEST_F(Launch, TheGameGoesSilentInTheBackgroundAndComesBackOnlyWithMusicOn) {
  launch();
  AppDelegate& app = *currentAppDelegate();
  app.applicationDidEnterBackground();
  EXPECT_FALSE(eng::Director::getInstance().isAnimating());
  EXPECT_EQ(musicVolume(), 0.0f);
  EXPECT_EQ(effectsVolume(), 0.0f);
  app.applicationWillEnterForeground();
  EXPECT_TRUE(eng::Director::getInstance().isAnimating());
  EXPECT_EQ(musicVolume(), 0.4f);
  EXPECT_EQ(effectsVolume(), 1.0f);

  // Music off but effects on: the foreground leaves both silent.
  setMusicStatus(0.0f);
  app.applicationDidEnterBackground();
  app.applicationWillEnterForeground();
  EXPECT_TRUE(isSoundOn);
  EXPECT_EQ(musicVolume(), 0.0f);
  EXPECT_EQ(effectsVolume(), 0.0f);
}

// Each switch moves only its own volume and its own key. The argument means on or off, not a
// level: 1.0 brings the music back at 0.4 and the effects at 1.0.
TEST_F(Launch, TheSoundSwitchesStoreTheirValueAndSetTheVolume) {
  launch();
  setMusicStatus(0.0f);
  EXPECT_FALSE(isMusicOn);
  EXPECT_FALSE(store().getBoolForKey("isMusicOn"));
  EXPECT_EQ(musicVolume(), 0.0f);
  EXPECT_EQ(effectsVolume(), 1.0f);
  setSoundStatus(0.0f);
  EXPECT_FALSE(store().getBoolForKey("isSoundOn"));
  EXPECT_EQ(effectsVolume(), 0.0f);
  setMusicStatus(1.0f);
  setSoundStatus(1.0f);
  EXPECT_TRUE(isMusicOn && isSoundOn);
  EXPECT_EQ(musicVolume(), 0.4f);
  EXPECT_EQ(effectsVolume(), 1.0f);
}

// The recording is read before TearDown, which replaces the audio engine and clears audio_.
// TearDown also calls destroyAppDelegate again, so a second call with no delegate left has to be
// harmless.
TEST_F(Launch, DestroyingTheDelegateEndsTheAudio) {
  launch();
  destroyAppDelegate();
  ASSERT_FALSE(audio_->callsOf(eng::AudioCall::Op::End).empty());
}

}  // namespace
