// The native bridge: the view scale and its two log lines, the mute around ads, the host calls
// with their names, signatures and arguments, and host callbacks arriving on other threads.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "bridge/HostBridge.h"
#include "engine/scene/Scene.h"
#include "game/app/NativeBridge.h"
#include "game/app/SoundStatus.h"
#include "tests/game/app/AppTestFixture.h"

namespace {

// Runs the native bridge inside a launched game, with a recorder in place of the host. Each call
// the bridge makes to the host is kept as a HostCall, whose memberwise equality lets a test
// compare a whole expected list at once. Volumes, log lines and the settings store come from the
// base fixture. Work that the game defers, such as a scale animation or a posted callback, shows
// only once a test steps frames.
struct HostCall {
  std::string classPath, method, signature;
  std::vector<bridge::HostArg> args;
  bool operator==(const HostCall&) const = default;
};

// gtest finds this operator by argument-dependent lookup and prints failed comparisons with it, so
// it has to stay in the namespace of HostCall.
std::ostream& operator<<(std::ostream& out, const HostCall& c) {
  out << c.classPath << "." << c.method << c.signature << "(";
  for (const auto& a : c.args) {
    if (const int* n = std::get_if<int>(&a)) {
      out << *n << " ";
    } else {
      // The quotes keep the text "0" apart from the integer 0 in a failure message.
      out << '"' << std::get<std::string>(a) << "\" ";
    }
  }
  return out << ")";
}

// Answers every call, as a host with all the methods would, and remembers it.
class RecordingHost : public bridge::HostBridge {
 public:
  bool callStaticVoid(std::string_view classPath, std::string_view method, std::string_view signature,
                      std::span<const bridge::HostArg> args) override {
    // The views and the span belong to the caller, so they are copied into owning strings and a
    // vector that can be read after the call has returned.
    calls.push_back(
        {std::string(classPath), std::string(method), std::string(signature), {args.begin(), args.end()}});
    return true;
  }
  std::vector<HostCall> calls;
};

class NativeBridgeTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    previousHost_ = bridge::setHostBridge(&host_);
    launch();
    // Exact log comparisons need to start from an empty list. The recorded host calls are not
    // cleared here, so a test that compares them in full also requires that the launch made none.
    logs_.clear();
  }
  void TearDown() override {
    // The recorder is a member and dies with the fixture, so the bridge must stop pointing at it
    // before then.
    bridge::setHostBridge(previousHost_);
    AppTest::TearDown();
  }
  eng::Scene& scene() { return *eng::Director::getInstance().getRunningScene(); }

  RecordingHost host_;
  bridge::HostBridge* previousHost_ = nullptr;
};

TEST_F(NativeBridgeTest, SetViewScaleWithTheStoredValueOnlyLogsIt) {
  // The store already holds 1 after the launch, so this takes the unchanged path: the current
  // value is logged, but there is no "set" line and no animation.
  NativeBridge::SetViewScale(1.0f, 1);
  EXPECT_EQ(logTexts("main"), std::vector<std::string>{"Cur View Scale 1.000000"});
  EXPECT_EQ(scene().getNumberOfRunningActions(), 0u);
  EXPECT_EQ(store().getFloatForKey("AdScale"), 1.0f);
}

TEST_F(NativeBridgeTest, SetViewScaleWithANewValueStoresItAndSqueezesTheSceneOverOneSecond) {
  NativeBridge::SetViewScale(0.875f, 1);
  EXPECT_EQ(logTexts("main"),
            (std::vector<std::string>{"Cur View Scale 1.000000", "set View Scale 0.875000 = 1"}));
  // The new value is in the store at once, while the scene still has its whole animation ahead.
  EXPECT_EQ(store().getFloatForKey("AdScale"), 0.875f);
  EXPECT_EQ(scene().getNumberOfRunningActions(), 1u);
  // Thirty frames are half of the second, so the height must lie strictly between 1 and 0.875. The
  // next thirty must land on 0.875 exactly, and the width stays at 1 throughout.
  stepFrames(30);
  EXPECT_GT(scene().getScaleY(), 0.875f);
  EXPECT_LT(scene().getScaleY(), 1.0f);
  stepFrames(30);
  EXPECT_EQ(scene().getScaleY(), 0.875f);
  EXPECT_EQ(scene().getScaleX(), 1.0f);
  EXPECT_EQ(scene().getNumberOfRunningActions(), 0u);

  // The same value a second time changes nothing more.
  logs_.clear();
  NativeBridge::SetViewScale(0.875f, 1);
  EXPECT_EQ(logTexts("main"), std::vector<std::string>{"Cur View Scale 0.875000"});
}

TEST_F(NativeBridgeTest, TheAdMuteRestoresSoundOnlyWithMusicOn) {
  NativeBridge::SoundOff();
  EXPECT_EQ(musicVolume(), 0.0f);
  EXPECT_EQ(effectsVolume(), 0.0f);
  NativeBridge::SoundOn();
  EXPECT_EQ(musicVolume(), 0.4f);
  EXPECT_EQ(effectsVolume(), 1.0f);

  // With the music status at 0, neither the bridge's SoundOn nor the game's own soundOn may raise
  // a volume, or the end of an ad would bring back sound that was switched off.
  setMusicStatus(0.0f);
  NativeBridge::SoundOff();
  NativeBridge::SoundOn();
  soundOn();
  EXPECT_EQ(musicVolume(), 0.0f);
  EXPECT_EQ(effectsVolume(), 0.0f);
}

TEST_F(NativeBridgeTest, HostCallsNameTheActivityMethodSignatureAndArgument) {
  const std::string shot = eng::FileUtils::getInstance().getWritablePath() + "/" + kScreenshotFile;
  NativeBridge::ExitGame();
  NativeBridge::ShareMenuOpen(shot.c_str());
  NativeBridge::SaveToImage("/Plumora_PS.png");
  const std::string cls = AppActivityPath1;
  // The signatures are JNI descriptors: (I)V takes an int and returns nothing,
  // (Ljava/lang/String;)V takes a string. The rows must follow the order of the three calls above,
  // because vectors compare element by element.
  const std::vector<HostCall> expected = {
      {cls, "AlertDialougeBox", "(I)V", {0}},
      {cls, "callShare", "(Ljava/lang/String;)V", {shot}},
      {cls, "SaveImageToGallery", "(Ljava/lang/String;)V", {std::string("/Plumora_PS.png")}},
  };
  EXPECT_EQ(host_.calls, expected);
  EXPECT_STREQ(AppActivityPath1, AppActivityClassName1);
}

TEST_F(NativeBridgeTest, HostCallsWithoutAHostDoNothing) {
  bridge::setHostBridge(nullptr);
  NativeBridge::ExitGame();
  // A null path has to be survivable here as well, since there is no host to hand it to.
  NativeBridge::ShareMenuOpen(nullptr);
  NativeBridge::SaveToImage("/Plumora_PS.png");
  EXPECT_TRUE(host_.calls.empty());
}

TEST_F(NativeBridgeTest, HostCallbacksFromAnotherThreadTakeEffectOnTheNextFrame) {
  // Joining first guarantees that the callback is already posted when the volume is read. An
  // unchanged 0.4 therefore means it is waiting in the queue, not that the thread was slow.
  std::thread([] { bridge::postHostCallback([] { soundOff(); }); }).join();
  EXPECT_EQ(musicVolume(), 0.4f) << "a host callback touched the volumes off the main thread";
  stepFrames(1);
  EXPECT_EQ(musicVolume(), 0.0f);
  EXPECT_EQ(effectsVolume(), 0.0f);

  std::thread([] { bridge::postHostCallback([] { soundOn(); }); }).join();
  EXPECT_EQ(musicVolume(), 0.0f);
  stepFrames(1);
  EXPECT_EQ(musicVolume(), 0.4f);
  EXPECT_EQ(effectsVolume(), 1.0f);
}

TEST_F(NativeBridgeTest, SettingsReadAbsentKeysAsDefaultsAndWriteThrough) {
  EXPECT_EQ(NativeBridge::GetUserDefaultInt("nothing"), 0);
  EXPECT_FALSE(NativeBridge::GetUserDefaultBool("nothing"));
  EXPECT_EQ(NativeBridge::GetUserDefaultFloat("nothing"), 0.0f);
  EXPECT_EQ(NativeBridge::GetUserDefaultString("nothing"), "");
  NativeBridge::SetUserDefaultString("name", "Pino");
  NativeBridge::SetUserDefaultInt("LevelComplate", 3);
  // Every write is on disk at once: a fresh store on the same file reads it back.
  eng::UserDefault fresh;
  ASSERT_TRUE(fresh.setStorePath(storePath()));
  EXPECT_EQ(fresh.getStringForKey("name"), "Pino");
  EXPECT_EQ(fresh.getIntegerForKey("LevelComplate"), 3);
}

}  // namespace
