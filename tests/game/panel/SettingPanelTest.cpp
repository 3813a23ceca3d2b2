// The in-play panel on a bare stand-in station, in virtual time: its busy gates, the settings fan,
// the sound button, the next button's routes by WhichLevel, home, and the praise voice's draws.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/IntervalActions.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/texture/TextureCache.h"
#include "game/app/GameGlobals.h"
#include "game/app/SceneTable.h"
#include "game/panel/PanelHost.h"
#include "game/panel/SettingPanel.h"
#include "tests/game/stations/StationFixture.h"
#include "tests/support/Near.h"

namespace {

using eng::test::near;
using testing::ElementsAre;

// Stands in for a station: a layer holding the panel that records what the panel asks of it.
class HostStation : public eng::Layer, public PanelHost {
 public:
  // Makes the panel only once the layer's own init has succeeded. The panel member is a plain
  // pointer that owns nothing; the child list keeps the node alive.
  bool init() override {
    if (!eng::Layer::init()) return false;
    auto made = SettingPanel::create();
    panel = made.get();
    addChild(made, 20);
    return true;
  }
  // Recording names in one list lets a test check in a single comparison which request came, that
  // it came once, and that the other did not.
  void PopupCreate() override { calls.push_back("PopupCreate"); }
  void AfterView() override { calls.push_back("AfterView"); }

  SettingPanel* panel = nullptr;
  std::vector<std::string> calls;
};

class SettingPanelTest : public station_test::StationFixture {
 protected:
  void SetUp() override {
    StationFixture::SetUp();
    open();
  }

  // Keeps only borrowed pointers to the host and its panel, because the scene owns them. Pointers
  // taken before a new call to open must not be used after it.
  void open() {
    auto scene = eng::Scene::create();
    auto host = eng::makeNode<HostStation>();
    host_ = host.get();
    scene->addChild(host);
    run(scene);
    panel_ = host_->panel;
  }

  // The cast is unchecked, so the tag has to belong to one of the panel's own sprites.
  eng::Sprite* button(int tag) const { return static_cast<eng::Sprite*>(panel_->getChildByTag(tag)); }
  // Works out the centre at the moment of the tap, so a button that the fan has moved is hit where
  // it now stands.
  void tap(int tag) { engine_->tap(centreOf(button(tag))); }
  HostStation* host_ = nullptr;
  SettingPanel* panel_ = nullptr;
};

// The last row also shows that an ignored tap does not restart the wait: 2.20 is only 0.10 s after
// the ignored tap at 2.10, yet it is heard because it is 0.65 s after the last heard one at 1.55.
TEST_F(SettingPanelTest, IgnoresTapsForItsFirstSecondAndAHalfAndForSixTenthsAfterEachTap) {
  struct Tap {
    double at;  // seconds after the panel was made
    bool heard;
    bool fanOpenAfter;
  };
  const Tap taps[] = {
      {1.45, false, false},  // still the 1.5 s of a new station
      {1.55, true, true},    // opens the fan
      {2.10, false, true},   // 0.55 s later: ignored
      {2.20, true, false},   // 0.65 s later: folds it back
  };
  for (const Tap& t : taps) {
    stepTo(t.at);
    // The record keeps growing over the four taps, so each tap is judged by how many effects it
    // adds.
    const std::size_t before = effects().size();
    tap(SettingPanel::kSettingsTag);
    EXPECT_EQ(effects().size() - before, t.heard ? 1u : 0u) << "tap at " << t.at << " s\n" << audioLog();
    EXPECT_EQ(panel_->isFanOpen(), t.fanOpenAfter) << "tap at " << t.at << " s";
  }
}

TEST_F(SettingPanelTest, TheFanOpensHomeAndSoundToTheRightAndFoldsThemBackOutOfReach) {
  const float scale = ParticleScale();
  const eng::Vec2 settings = button(SettingPanel::kSettingsTag)->getPosition();
  EXPECT_EQ(button(SettingPanel::kHomeTag)->getScale(), 0.0f);
  EXPECT_EQ(button(SettingPanel::kSoundTag)->getScale(), 0.0f);
  EXPECT_EQ(button(SettingPanel::kSettingsTag)->getOpacity(), SettingPanel::kFanClosed);

  stepTo(1.6);
  // Read while the button is at rest, since a bounding box taken during a turn or a change of
  // scale would give another width. The expected places of home and sound are 1.15 and 2.3 of
  // these widths to the right.
  const float bw = button(SettingPanel::kSettingsTag)->getBoundingBox().size.width;
  tap(SettingPanel::kSettingsTag);
  EXPECT_EQ(button(SettingPanel::kSettingsTag)->getOpacity(), SettingPanel::kFanOpen);
  advance(0.55);
  EXPECT_TRUE(near(button(SettingPanel::kHomeTag)->getPosition(), {settings.x + 1.15f * bw, settings.y}));
  EXPECT_TRUE(near(button(SettingPanel::kSoundTag)->getPosition(), {settings.x + 2.3f * bw, settings.y}));
  EXPECT_FLOAT_EQ(button(SettingPanel::kHomeTag)->getScale(), scale);
  EXPECT_FLOAT_EQ(button(SettingPanel::kSoundTag)->getScale(), scale);
  // The remainder after whole turns is compared, so the button may spin any number of times as
  // long as it ends upright.
  EXPECT_FLOAT_EQ(std::fmod(button(SettingPanel::kSettingsTag)->getRotation(), 360.0f), 0.0f);

  panel_->OpenSettingPanel();  // already open: nothing moves
  // The opening moves have ended within the 0.55 s above, so an action running now could only come
  // from the second call.
  EXPECT_EQ(button(SettingPanel::kHomeTag)->getNumberOfRunningActions(), 0u);

  // Together with the 0.55 s above this makes 0.65 s since the opening tap, just past the 0.6 s in
  // which taps are ignored.
  advance(0.1);
  tap(SettingPanel::kSettingsTag);
  EXPECT_EQ(button(SettingPanel::kSettingsTag)->getOpacity(), SettingPanel::kFanClosed);
  advance(0.55);
  for (int tag : {SettingPanel::kHomeTag, SettingPanel::kSoundTag}) {
    EXPECT_TRUE(near(button(tag)->getPosition(), settings)) << "tag " << tag;
    EXPECT_EQ(button(tag)->getScale(), 0.0f) << "tag " << tag;
    EXPECT_TRUE(button(tag)->getBoundingBox().isEmpty()) << "a folded button cannot be hit";
  }
}

TEST_F(SettingPanelTest, TheSoundButtonMutesAfterItsTapAndIsHeardOnceWhenTurningSoundBackOn) {
  stepTo(1.6);
  panel_->OpenSettingPanel();
  advance(0.6);
  // Emptying the record here makes the sound button's own tap the first call in it, which the
  // order check below relies on.
  audio_->clear();

  tap(SettingPanel::kSoundTag);
  EXPECT_FALSE(isMusicOn);
  EXPECT_FALSE(isSoundOn);
  EXPECT_FALSE(eng::UserDefault::getInstance().getBoolForKey("isMusicOn"));
  EXPECT_EQ(button(SettingPanel::kSoundTag)->getTextureName(), "SettingItem4.png");
  ASSERT_FALSE(audio_->calls().empty());
  EXPECT_EQ(audio_->calls().front().op, eng::AudioCall::Op::PlayEffect) << "the tap is heard before muting\n"
                                                                        << audioLog();
  EXPECT_EQ(eng::AudioEngine::getInstance().getEffectsVolume(), 0.0f);
  EXPECT_EQ(eng::AudioEngine::getInstance().getBackgroundMusicVolume(), 0.0f);

  // Waits out the 0.6 s after the first tap; otherwise the second would be ignored and the sound
  // would stay off.
  advance(0.65);
  audio_->clear();
  tap(SettingPanel::kSoundTag);
  EXPECT_TRUE(isMusicOn);
  EXPECT_TRUE(isSoundOn);
  EXPECT_EQ(button(SettingPanel::kSoundTag)->getTextureName(), "SettingItem3.png");
  // Replay the volume over the calls: which taps were audible?
  float volume = 0.0f;
  int audible = 0, muted = 0;
  // The volume starts at 0 because the sound is off when this record begins. A pop played before
  // the volume is raised counts as muted and one played after it as audible, so the tap that turns
  // sound on must give one of each.
  for (const auto& call : audio_->calls()) {
    if (call.op == eng::AudioCall::Op::EffectsVolume) volume = call.volume;
    if (call.op == eng::AudioCall::Op::PlayEffect && call.file == "bubble pop.mp3")
      (volume > 0 ? audible : muted)++;
  }
  EXPECT_EQ(audible, 1) << audioLog();
  EXPECT_EQ(muted, 1) << audioLog();
}

TEST_F(SettingPanelTest, NextDoesNothingWhileAStationPopupIsOpen) {
  WhichLevel = 1;
  // The button is shown and the start gate is past before the tap, so the popup flag alone can be
  // what holds it back.
  panel_->EnableNextButton();
  stepTo(1.6);
  isPlayAreaPopupOpen = true;
  tap(SettingPanel::kNextTag);
  EXPECT_TRUE(effects().empty()) << audioLog();
  // A refused tap must not leave input switched off, as no scene change would follow to switch it
  // on again.
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(eng::Director::getInstance().getNextScene(), nullptr);

  isPlayAreaPopupOpen = false;
  // Follows the refused tap without a wait, so that tap must not have started the 0.6 s gate
  // either.
  tap(SettingPanel::kNextTag);
  EXPECT_NE(eng::Director::getInstance().getNextScene(), nullptr);
}

TEST_F(SettingPanelTest, HiddenNextButtonCannotBeTapped) {
  // Past the 1.5 s start gate, so the silence below comes from the button being hidden and not
  // from the gate.
  stepTo(1.6);
  const eng::Vec2 where = centreOf(button(SettingPanel::kNextTag));
  engine_->tap(where);
  EXPECT_TRUE(effects().empty());
  panel_->EnableNextButton();
  advance(0.2);
  panel_->HideNextButton();
  engine_->tap(where);
  EXPECT_TRUE(effects().empty());
  // No action may outlive the hiding, as one still running could go on changing the hidden button.
  EXPECT_EQ(button(SettingPanel::kNextTag)->getNumberOfRunningActions(), 0u);
}

TEST_F(SettingPanelTest, NextLeadsWhereTheRunningStationsLevelSays) {
  struct Route {
    int whichLevel;
    std::string scene;        // the scene that takes over, or ""
    std::string stationCall;  // what the station is asked instead, or ""
  };
  const Route routes[] = {
      {1, "Loding_Screen", ""}, {2, "View_3", ""},      {3, "Loding_Screen", ""}, {4, "View_5", ""},
      {5, "View_6", ""},        {6, "", "PopupCreate"}, {7, "", "AfterView"},
  };
  for (const Route& route : routes) {
    SCOPED_TRACE("WhichLevel " + std::to_string(route.whichLevel));
    // Each row gets a new engine, station and panel, because a route leaves a scene pending or
    // input switched off, and either would disturb the next row.
    startOn({1136, 640});
    open();
    WhichLevel = route.whichLevel;
    // This action and the timer below last 30 s and 20 s, far longer than the test runs, so if
    // they are gone after the tap they were stopped and did not simply finish.
    host_->runAction(eng::DelayTime::create(30.0f));
    host_->scheduleOnce([](float) {}, 20.0f, "later");
    panel_->EnableNextButton();
    stepTo(1.6);
    // The next scene is built at once and loads its own pictures into the emptied cache (those
    // still shown are shared again), so an emptied cache shows as a picture only it held gone.
    ASSERT_NE(eng::TextureCache::getInstance().addImage("SplashScreen_2.png"), nullptr);
    tap(SettingPanel::kNextTag);

    EXPECT_THAT(effects(), ElementsAre("bubble pop.mp3", "bubble pop.mp3"));
    EXPECT_EQ(eng::TextureCache::getInstance().getTextureForKey("SplashScreen_2.png"), nullptr)
        << "the texture cache is emptied";
    EXPECT_EQ(host_->getNumberOfRunningActions(), 0u) << "the station's actions stop";
    EXPECT_FALSE(host_->isScheduled("later")) << "and its timers";
    if (route.scene.empty()) {
      EXPECT_THAT(host_->calls, ElementsAre(route.stationCall));
      EXPECT_EQ(eng::Director::getInstance().getNextScene(), nullptr);
      EXPECT_FALSE(inputOn()) << "input stays off until the station's own call-back switches it on";
    } else {
      EXPECT_TRUE(host_->calls.empty());
      // The new scene is only queued at this point, so it is read as the next scene; it starts
      // running in a later frame.
      EXPECT_EQ(GameSceneClassName(eng::Director::getInstance().getNextScene()), route.scene);
    }
  }
}

TEST_F(SettingPanelTest, NextFromALevelWithoutARouteSaysSoAndStaysPut) {
  // The routes above cover levels 1 to 7, so 8 is the first number past them.
  WhichLevel = 8;
  panel_->EnableNextButton();
  stepTo(1.6);
  tap(SettingPanel::kNextTag);
  EXPECT_TRUE(engine_->log().contains("no station follows WhichLevel 8")) << engine_->log().dump();
  // With no scene and no station call to take over, the panel itself has to leave input on, or the
  // player would be stuck.
  EXPECT_TRUE(inputOn());
  EXPECT_EQ(eng::Director::getInstance().getNextScene(), nullptr);
}

TEST_F(SettingPanelTest, HomeSetsLevelZeroAndOpensTheLoadingScreenFourTenthsLater) {
  WhichLevel = 3;
  stepTo(1.6);
  panel_->OpenSettingPanel();
  advance(0.6);
  tap(SettingPanel::kHomeTag);
  EXPECT_EQ(WhichLevel, 0);
  EXPECT_FALSE(inputOn());
  // The two waits bracket the 0.4 s delay: after 0.35 s the station still runs with nothing
  // queued, and after 0.45 s the loading screen has taken over.
  advance(0.35);
  EXPECT_EQ(GameSceneClassName(eng::Director::getInstance().getRunningScene()),
            GameSceneClassName(host_->getScene()));
  EXPECT_EQ(eng::Director::getInstance().getNextScene(), nullptr);
  advance(0.1);
  EXPECT_EQ(GameSceneClassName(eng::Director::getInstance().getRunningScene()), "Loding_Screen");
}

TEST_F(SettingPanelTest, PlayVocalTakesOneFreshDrawForEachTest) {
  // The draws each voice needs, in order; the voice is chosen by the first that passes.
  struct Outcome {
    std::string voice;
    std::function<bool(const int*)> draws;
    // The test for each draw is made only if the one before it failed, so the count grows with the
    // voice. The last two both take four, because the fourth draw decides between them.
    int drawsTaken;
  };
  // For example, draws of 7 and 9 give GOOD_JOB.mp3: 7 is odd, so the first test fails, and 9
  // divides by 3, so the second passes and no third draw is taken.
  const Outcome outcomes[] = {
      {"amzing.mp3", [](const int* d) { return d[0] % 2 == 0; }, 1},
      {"GOOD_JOB.mp3", [](const int* d) { return d[0] % 2 != 0 && d[1] % 3 == 0; }, 2},
      {"owsome.mp3", [](const int* d) { return d[0] % 2 != 0 && d[1] % 3 != 0 && d[2] % 4 == 0; }, 3},
      {"perfect.mp3",
       [](const int* d) { return d[0] % 2 != 0 && d[1] % 3 != 0 && d[2] % 4 != 0 && d[3] % 5 == 0; }, 4},
      {"Well_Done.mp3",
       [](const int* d) { return d[0] % 2 != 0 && d[1] % 3 != 0 && d[2] % 4 != 0 && d[3] % 5 != 0; }, 4},
  };
  for (const Outcome& outcome : outcomes) {
    SCOPED_TRACE(outcome.voice);
    // A seed whose first draws lead to this voice.
    uint64_t seed = 0;
    // Tries seeds in turn until the first four draws satisfy the row. The rarest voice,
    // perfect.mp3, needs 1/2 x 2/3 x 3/4 x 1/5, about one seed in twenty, so the limit of 10000
    // only keeps a broken generator from looping forever.
    for (;; ++seed) {
      eng::Random probe(seed);
      int d[4];
      for (int& draw : d) draw = probe.rand();
      if (outcome.draws(d)) break;
      ASSERT_LT(seed, 10000u);
    }
    // A second generator with the same seed is moved on by the expected number of draws. If
    // play_vocal took one more or one fewer, the next numbers of the two generators would differ.
    eng::Random expected(seed);
    for (int i = 0; i < outcome.drawsTaken; ++i) expected.rand();

    eng::Random::shared().seed(seed);
    panel_->play_vocal();
    ASSERT_FALSE(effects().empty());
    // Earlier rows leave their voices in the record, so only the last effect belongs to this call.
    EXPECT_EQ(effects().back(), outcome.voice);
    EXPECT_EQ(eng::Random::shared().rand(), expected.rand()) << "play_vocal took a different number of draws";
  }
}

TEST_F(SettingPanelTest, PlayVocalStopsThePreviousVoice) {
  panel_->play_vocal();
  const unsigned first = audio_->callsOf(eng::AudioCall::Op::PlayEffect).back().id;
  panel_->play_vocal();
  const auto stops = audio_->callsOf(eng::AudioCall::Op::StopEffect);
  ASSERT_FALSE(stops.empty()) << audioLog();
  // Compares the play id, so stopping some other sound would not pass for stopping the first
  // voice.
  EXPECT_EQ(stops.back().id, first);
}

TEST_F(SettingPanelTest, ButtonsSitOnTheirRowForEachScreenShape) {
  struct Screen {
    eng::Size pixels;
    eng::Vec2 settings;
    eng::Vec2 next;
  };
  const Screen screens[] = {
      {{1136, 640}, {65, 580}, {1060, 580}},
      {{2340, 1080}, {114.3427f, 580}, {1293.8967f, 580}},           // 35 further right; next does not move
      {{1920, 1080}, {65.1017f, 580}, {1061.6588f, 580}},            // wide, but no edge offset
      {{640, 1136}, {115.375f, 1712.875f}, {1251.375f, 1712.875f}},  // portrait: row 965, column 705
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(std::to_string(screen.pixels.width) + "x" + std::to_string(screen.pixels.height));
    startOn(screen.pixels);
    // Must come after startOn, so that the panel is laid out for the new screen size.
    open();
    // The fan is still closed, so home and sound lie on the settings button and one expected point
    // serves all three tags.
    for (int tag : {SettingPanel::kSettingsTag, SettingPanel::kHomeTag, SettingPanel::kSoundTag}) {
      EXPECT_TRUE(near(button(tag)->getPosition(), screen.settings, 0.01f))
          << "tag " << tag << " at " << button(tag)->getPositionX() << ", " << button(tag)->getPositionY();
    }
    EXPECT_TRUE(near(button(SettingPanel::kNextTag)->getPosition(), screen.next, 0.01f))
        << button(SettingPanel::kNextTag)->getPositionX() << ", "
        << button(SettingPanel::kNextTag)->getPositionY();
  }
}

}  // namespace
