// A fresh process for the application shell, in virtual time: a director with no scenes, an
// empty settings store in a temporary folder, a recording audio backend, captured log lines and
// every global at its process-start value. relaunch() starts the "next process" on the same
// store, as a child does when opening the game again.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameGlobals.h"

class AppTest : public testing::Test {
 protected:
  struct LogLine {
    eng::LogLevel level;
    std::string tag;
    std::string text;
  };

  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = std::filesystem::temp_directory_path() / ("pasta-app-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    previousSink_ =
        eng::Log::setSink([this](eng::LogLevel level, std::string_view tag, std::string_view text) {
          logs_.push_back({level, std::string(tag), std::string(text)});
        });
    startProcess();
  }

  void TearDown() override {
    endProcess();
    eng::Log::setSink(previousSink_);
    std::filesystem::remove_all(dir_);
  }

  // What a new process starts from; the store on disk survives.
  void startProcess() {
    resetGameGlobalsForTest();
    eng::Director::reset();
    eng::UserDefault::resetInstance();
    eng::AudioEngine::resetInstance();
    auto audio = std::make_unique<eng::RecordingAudioBackend>();
    audio_ = audio.get();
    eng::AudioEngine::getInstance().setBackend(std::move(audio));
    audio_->clear();  // the facade hands a new backend its volumes; the launch is what counts
    eng::FileUtils::getInstance().setWritablePath(dir_.string());
    eng::UserDefault::getInstance().setStorePath(storePath());
  }

  void endProcess() {
    destroyAppDelegate();
    eng::Director::reset();
    eng::UserDefault::resetInstance();
    eng::AudioEngine::resetInstance();
    audio_ = nullptr;
    resetGameGlobalsForTest();
  }

  // The host loads the library and the surface comes up at `pixels`.
  void launch(eng::Size pixels = {1136, 640}) {
    eng::Director::getInstance().setFrameSize(pixels.width, pixels.height);
    AppDelegate& app = appStartHook();
    ASSERT_TRUE(app.applicationDidFinishLaunching());
  }

  void relaunch(eng::Size pixels = {1136, 640}) {
    endProcess();
    startProcess();
    launch(pixels);
  }

  void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) eng::Director::getInstance().mainLoop(1.0f / 60.0f);
  }

  float musicVolume() const { return eng::AudioEngine::getInstance().getBackgroundMusicVolume(); }
  float effectsVolume() const { return eng::AudioEngine::getInstance().getEffectsVolume(); }
  eng::UserDefault& store() { return eng::UserDefault::getInstance(); }
  std::string storePath() const { return (dir_ / "UserDefault.store").string(); }

  std::vector<std::string> logTexts(const std::string& tag) const {
    std::vector<std::string> out;
    for (const auto& l : logs_) {
      if (l.tag == tag) out.push_back(l.text);
    }
    return out;
  }

  std::filesystem::path dir_;
  eng::RecordingAudioBackend* audio_ = nullptr;
  std::vector<LogLine> logs_;
  eng::Log::Sink previousSink_;
};
