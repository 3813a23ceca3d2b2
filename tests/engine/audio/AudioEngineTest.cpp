/*
 * Drives the audio engine against backends that keep a list of the calls they get, then compares
 * that list, the returned ids and the logged errors with what is expected. The engine checks and
 * clamps arguments before it passes them on, so a refused call shows up as a missing record and a
 * clamped one as a changed value. The fixture tests share the engine singleton, which holds
 * volumes and the id counter between calls, so it is reset after each of them. Time in the
 * recordings comes from a variable that the test sets by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

// Installs a recording backend and an error-collecting log sink for the length of one test. Both
// hold a pointer to the fixture, so both must be gone before it is destroyed.
class AudioEngineTest : public ::testing::Test {
 protected:
  AudioEngineTest() {
    previousSink_ = Log::setSink([this](LogLevel level, std::string_view, std::string_view text) {
      if (level == LogLevel::Error) errors_.emplace_back(text);
    });
    auto recorder = std::make_unique<RecordingAudioBackend>();
    // Taken before the move below, which hands ownership to the engine. The pointer is good only
    // while this backend is installed.
    recorder_ = recorder.get();
    recorder_->setTimeSource([this] { return now_; });
    audio().setBackend(std::move(recorder));
    // Installing a backend sends it the current volumes at once. Without this clear, those two
    // calls would head every recording.
    recorder_->clear();
  }
  ~AudioEngineTest() override {
    // The engine goes first, while now_ and errors_ still exist for its backend and for anything
    // logged on the way. Only then is the earlier sink put back.
    AudioEngine::resetInstance();
    Log::setSink(std::move(previousSink_));
  }

  static AudioEngine& audio() { return AudioEngine::getInstance(); }

  // Turns the recording into one line of text per call, so that a whole sequence, with times and
  // arguments, can be compared in one go.
  std::vector<std::string> described() const {
    std::vector<std::string> out;
    for (const AudioCall& call : recorder_->calls()) out.push_back(call.describe());
    return out;
  }

  // The virtual clock in seconds. It moves only when a test assigns to it.
  double now_ = 0.0;
  RecordingAudioBackend* recorder_ = nullptr;
  // Texts of error-level messages only; lower levels are dropped by the sink.
  std::vector<std::string> errors_;
  Log::Sink previousSink_;
};

TEST_F(AudioEngineTest, ForwardsEveryCallWithItsArgumentsAtTheVirtualTime) {
  audio().playBackgroundMusic("Cooking_BG.mp3", true);
  now_ = 1.2;
  audio().setBackgroundMusicVolume(0.4f);
  // Called with the file name alone, so the expected line also pins down the defaults: no loop,
  // pitch 1, pan 0 and gain 1.
  const unsigned pop = audio().playEffect("bubble pop.mp3");
  now_ = 2.5;
  const unsigned boil = audio().playEffect("boil.mp3", true, 1.5f, -0.5f, 0.25f);
  audio().stopEffect(boil);
  audio().pauseAllEffects();
  audio().resumeAllEffects();
  audio().stopAllEffects();
  now_ = 3.0;
  audio().setEffectsVolume(0.0f);
  audio().pauseBackgroundMusic();
  audio().resumeBackgroundMusic();
  audio().stopBackgroundMusic();
  audio().end();

  EXPECT_EQ(pop, 1u);
  EXPECT_EQ(boil, 2u);
  const std::vector<std::string> expected = {
      "0.000 playBackgroundMusic \"Cooking_BG.mp3\" loop=1",
      "1.200 setBackgroundMusicVolume 0.4",
      "1.200 playEffect #1 \"bubble pop.mp3\" loop=0 pitch=1 pan=0 gain=1",
      "2.500 playEffect #2 \"boil.mp3\" loop=1 pitch=1.5 pan=-0.5 gain=0.25",
      "2.500 stopEffect #2",
      "2.500 pauseAllEffects",
      "2.500 resumeAllEffects",
      "2.500 stopAllEffects",
      "3.000 setEffectsVolume 0",
      "3.000 pauseBackgroundMusic",
      "3.000 resumeBackgroundMusic",
      "3.000 stopBackgroundMusic",
      "3.000 end",
  };
  EXPECT_EQ(described(), expected);
  EXPECT_TRUE(errors_.empty());
}

// Volumes and gain are held to 0..1, pitch to 0.5..2 and pan to -1..1. Values already inside, such
// as 0.4, must pass through exactly, hence the plain equality checks.
TEST_F(AudioEngineTest, ClampsVolumesAndEffectArgumentsIntoTheirRanges) {
  struct Case {
    float in, volume;
  };
  for (const Case c : {Case{-0.5f, 0.0f}, Case{0.0f, 0.0f}, Case{0.4f, 0.4f}, Case{1.0f, 1.0f},
                       Case{7.0f, 1.0f}, Case{std::numeric_limits<float>::infinity(), 1.0f}}) {
    audio().setBackgroundMusicVolume(c.in);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), c.volume) << "music volume " << c.in;
    // The getter and the backend must agree: the clamped value is what gets stored and what gets
    // sent.
    EXPECT_EQ(recorder_->calls().back().volume, c.volume);
    audio().setEffectsVolume(c.in);
    EXPECT_EQ(audio().getEffectsVolume(), c.volume) << "effects volume " << c.in;
    EXPECT_EQ(recorder_->calls().back().volume, c.volume);
  }

  struct EffectCase {
    float pitch, pan, gain;
    float wantPitch, wantPan, wantGain;
  };
  // The second row goes below every range, so pitch 0.1, pan -3 and gain -1 become 0.5, -1 and 0.
  // The third goes above, so 9, 2 and 2 become 2, 1 and 1.
  for (const EffectCase c :
       {EffectCase{1, 0, 1, 1, 0, 1}, EffectCase{0.1f, -3, -1, 0.5f, -1, 0}, EffectCase{9, 2, 2, 2, 1, 1},
        EffectCase{0.75f, 0.3f, 0.6f, 0.75f, 0.3f, 0.6f}}) {
    ASSERT_NE(audio().playEffect("pop.mp3", false, c.pitch, c.pan, c.gain), 0u);
    const AudioCall& call = recorder_->calls().back();
    EXPECT_EQ(call.pitch, c.wantPitch) << call;
    EXPECT_EQ(call.pan, c.wantPan) << call;
    EXPECT_EQ(call.gain, c.wantGain) << call;
  }
  EXPECT_TRUE(errors_.empty());
}

// A NaN cannot be clamped, because every ordering comparison with it is false, so it is refused
// outright, as an empty name is.
TEST_F(AudioEngineTest, RefusesEmptyNamesAndNotANumberAndChangesNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  audio().setBackgroundMusicVolume(0.4f);
  audio().setEffectsVolume(0.7f);
  // Removes the two volume calls just made, so that an empty recording proves that nothing got
  // through.
  recorder_->clear();

  audio().playBackgroundMusic("", true);
  audio().setBackgroundMusicVolume(nan);
  audio().setEffectsVolume(nan);
  EXPECT_EQ(audio().playEffect(""), 0u);
  EXPECT_EQ(audio().playEffect("pop.mp3", false, nan), 0u);
  EXPECT_EQ(audio().playEffect("pop.mp3", false, 1, nan), 0u);
  EXPECT_EQ(audio().playEffect("pop.mp3", false, 1, 0, nan), 0u);
  audio().stopEffect(0);

  // The message is built only when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(recorder_->calls().empty()) << recorder_->calls().front();
  // Eight calls but seven errors: stopEffect(0) is ignored without a message, so the 0 from a
  // refused playEffect can be passed back without harm.
  EXPECT_EQ(errors_.size(), 7u);
  EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.4f);
  EXPECT_EQ(audio().getEffectsVolume(), 0.7f);
  EXPECT_EQ(audio().playEffect("pop.mp3"), 1u) << "refused calls use up no id";
}

TEST_F(AudioEngineTest, ReportsNoIdWhenTheBackendCannotPlayTheFile) {
  // Records each effect as usual but reports failure for one file name.
  struct DeafBackend : RecordingAudioBackend {
    bool playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                    float gain) override {
      RecordingAudioBackend::playEffect(id, file, loop, pitch, pan, gain);
      return file != "missing.mp3";
    }
  };
  audio().setBackend(std::make_unique<DeafBackend>());
  EXPECT_EQ(audio().playEffect("pop.mp3"), 1u);
  EXPECT_EQ(audio().playEffect("missing.mp3"), 0u);
  // The failed call had already taken id 2 before the backend was asked. This differs from calls
  // refused for bad arguments, which take none.
  EXPECT_EQ(audio().playEffect("pop.mp3"), 3u) << "ids are never handed out twice";
}

TEST_F(AudioEngineTest, GivesANewBackendTheCurrentVolumesAndEndsTheOldOne) {
  // Reports end() through a flag owned by the test, so the answer can still be read once the
  // engine has let go of the backend.
  struct Watched : RecordingAudioBackend {
    explicit Watched(bool& ended) : ended_(ended) {}
    void end() override { ended_ = true; }
    bool& ended_;
  };
  bool firstEnded = false;
  audio().setBackend(std::make_unique<Watched>(firstEnded));
  audio().setBackgroundMusicVolume(0.4f);
  audio().setEffectsVolume(0.0f);

  auto next = std::make_unique<RecordingAudioBackend>();
  RecordingAudioBackend* nextRecorder = next.get();
  audio().setBackend(std::move(next));
  EXPECT_TRUE(firstEnded);
  // Exactly two calls, music volume first and effects volume second. The times read 0.000 because
  // this recorder was given no time source.
  ASSERT_EQ(nextRecorder->calls().size(), 2u);
  EXPECT_EQ(nextRecorder->calls()[0].describe(), "0.000 setBackgroundMusicVolume 0.4");
  EXPECT_EQ(nextRecorder->calls()[1].describe(), "0.000 setEffectsVolume 0");

  audio().setBackend(nullptr);
  EXPECT_EQ(errors_.size(), 1u);
  EXPECT_EQ(&audio().backend(), nextRecorder) << "a null backend is refused";
}

// Uses a local engine rather than the singleton, so there is nothing to reset. A fresh engine
// starts on the silent backend, which has to track play, pause and stop just as the recording one
// does. Paused music counts as not playing.
TEST(AudioEngine, KnowsWhetherMusicIsPlayingWithEveryBackend) {
  for (const bool recording : {false, true}) {
    AudioEngine engine;
    if (recording) engine.setBackend(std::make_unique<RecordingAudioBackend>());
    SCOPED_TRACE(recording ? "recording backend" : "silent backend");
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.playBackgroundMusic("Cooking_BG.mp3", true);
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    engine.pauseBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    engine.resumeBackgroundMusic();
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    engine.stopBackgroundMusic();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    // Starts the music again so that end() has something to stop.
    engine.playBackgroundMusic("Cooking_BG.mp3", true);
    engine.end();
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
  }
}

// A reset must bring back both volumes at 1, ids that start from 1, and the silent backend.
TEST(AudioEngine, StartsAfreshAfterAReset) {
  AudioEngine::getInstance().setEffectsVolume(0.2f);
  AudioEngine::getInstance().playEffect("pop.mp3");
  AudioEngine::resetInstance();
  EXPECT_EQ(AudioEngine::getInstance().getEffectsVolume(), 1.0f);
  EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 1.0f);
  EXPECT_EQ(AudioEngine::getInstance().playEffect("pop.mp3"), 1u);
  EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&AudioEngine::getInstance().backend()), nullptr);
  // Leaves no used engine behind for tests that run later in the same process.
  AudioEngine::resetInstance();
}

}  // namespace
}  // namespace eng
