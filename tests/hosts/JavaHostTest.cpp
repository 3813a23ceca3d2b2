// The plain-Java host against the native player: the same options and script played through the
// library's entry points must leave the same trace (scenes, sounds, volumes, settings, host
// calls, the pictures on screen) and the same screenshots, which the Java host draws through its
// own pixel buffer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "hosts/player/ProgramOnPath.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TraceReader.h"

namespace {
namespace fs = std::filesystem;
using tracetest::Event;

const fs::path kFrontChain = fs::path(__FILE__).parent_path() / "FrontChain.script";

enum class Host { Native, Java };
const char* nameOf(Host host) { return host == Host::Native ? "native" : "java"; }

int play(Host host, const fs::path& dir, std::vector<std::string> args) {
  if (host == Host::Native) return test::RunProgram(PLAYER_EXECUTABLE, args, dir);
  args.insert(args.begin(), {"-Dpasta.library=" JAVA_HOST_LIBRARY, "-cp", JAVA_HOST_CLASSES, JAVA_HOST_MAIN});
  // Under the sanitizers the JVM is started through env with their runtime preloaded.
  std::vector<std::string> withEnv;
  std::string env = JAVA_HOST_ENV;
  if (env.empty()) return test::RunProgram(JAVA_EXECUTABLE, args, dir);
  for (size_t bar; (bar = env.find('|')) != std::string::npos; env.erase(0, bar + 1))
    withEnv.push_back(env.substr(0, bar));
  withEnv.push_back(env);
  withEnv.push_back(JAVA_EXECUTABLE);
  withEnv.insert(withEnv.end(), args.begin(), args.end());
  return test::RunProgram("/usr/bin/env", withEnv, dir);
}

// The trace's lines without the log (the Java host's start hook runs before its trace is open),
// with the run's own folder taken out.
std::vector<std::string> traceLines(const fs::path& file, const std::string& runDir) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"ev\":\"log\"") != std::string::npos) continue;
    for (size_t at; (at = line.find(runDir)) != std::string::npos;) line.replace(at, runDir.size(), "<run>");
    lines.push_back(line);
  }
  return lines;
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class JavaHost : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pasta-java-host-" + std::to_string(getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  // Plays `script` headless in `host`; the run's files are under dir_/<host>.
  fs::path run(Host host, const fs::path& script) {
    fs::path d = dir_ / nameOf(host);
    fs::create_directories(d);
    EXPECT_EQ(
        play(host, d,
             {"--headless", "--seed", "1", "--data", (d / "data").string(), "--screenshot-dir",
              (d / "shots").string(), "--script", script.string(), "--trace", (d / "trace.jsonl").string()}),
        0)
        << "see " << d / "stderr.txt";
    return d;
  }
  fs::path dir_;
};

TEST_F(JavaHost, PlaysTheDoughStationChainAsTheNativePlayerDoesToTheLastPixel) {
  const fs::path native = run(Host::Native, kFrontChain);
  const fs::path java = run(Host::Java, kFrontChain);

  const auto nativeTrace = traceLines(native / "trace.jsonl", native.string());
  EXPECT_EQ(traceLines(java / "trace.jsonl", java.string()), nativeTrace);
  // The chain really was played: it ends in the level select.
  std::string lastScene;
  for (const Event& e : tracetest::EventsOf(tracetest::ReadTrace(java / "trace.jsonl"), "scene"))
    lastScene = e.text("name");
  EXPECT_EQ(lastScene, "LevelScreen");

  std::vector<fs::path> shots;
  for (const auto& entry : fs::directory_iterator(native / "shots")) shots.push_back(entry.path().filename());
  ASSERT_GE(shots.size(), 5u);
  for (const fs::path& shot : shots) {
    EXPECT_TRUE(bytesOf(java / "shots" / shot) == bytesOf(native / "shots" / shot))
        << shot << " differs between the hosts";
  }
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// The volumes in force at each "background" and "foreground" event (the game sets them first).
std::vector<std::string> volumesAtLifecycle(const std::vector<Event>& events) {
  std::vector<std::string> out;
  std::string music = "?", effects = "?";
  for (const Event& e : events) {
    const std::string ev = e.text("ev");
    if (ev == "volume") {
      music = number(e.fields.at("music").number);
      effects = number(e.fields.at("effects").number);
    } else if (ev == "background" || ev == "foreground") {
      out.push_back(ev + " " + music + "/" + effects);
    }
  }
  return out;
}

TEST_F(JavaHost, BackgroundSilencesAndForegroundRestoresWhatTheSoundSwitchSaysInBothHosts) {
  fs::create_directories(dir_);
  const fs::path script = dir_ / "lifecycle.script";
  std::ofstream(script) << "wait 9\nbackground\nwait 0.5\nforeground\nwait 0.5\n"
                           "tap 600 345   # the main screen's sound button: off\n"
                           "wait 0.5\nbackground\nwait 0.5\nforeground\nwait 0.5\n";
  for (Host host : {Host::Native, Host::Java}) {
    SCOPED_TRACE(nameOf(host));
    const fs::path d = run(host, script);
    EXPECT_EQ(
        volumesAtLifecycle(tracetest::ReadTrace(d / "trace.jsonl")),
        (std::vector<std::string>{"background 0/0", "foreground 0.4/1", "background 0/0", "foreground 0/0"}));
  }
}

// The video is the session's, which both hosts run frame by frame: the same run leaves the same
// MP4 (the encoder is deterministic for the same pictures).
TEST_F(JavaHost, WritesTheSameVideoAsTheNativePlayer) {
  if (player::ProgramOnPath("ffmpeg").empty()) GTEST_SKIP() << "no ffmpeg on PATH";
  std::string videos[2];
  for (Host host : {Host::Native, Host::Java}) {
    SCOPED_TRACE(nameOf(host));
    const fs::path d = dir_ / nameOf(host);
    fs::create_directories(d);
    ASSERT_EQ(play(host, d,
                   {"--headless", "--seed", "1", "--seconds", "1", "--start", "View_1", "--ads-started",
                    "--data", (d / "data").string(), "--video", (d / "run.mp4").string()}),
              0)
        << "see " << d / "stderr.txt";
    videos[host == Host::Java] = bytesOf(d / "run.mp4");
  }
  EXPECT_GT(videos[0].size(), 1000u);
  EXPECT_TRUE(videos[0] == videos[1]) << "the videos differ";
}

TEST_F(JavaHost, RefusesBadOptionsAndScriptsAsTheNativePlayerDoes) {
  fs::create_directories(dir_);
  const fs::path script = dir_ / "bad.script";
  std::ofstream(script) << "wait 1\nbackground now\n";
  const std::vector<std::vector<std::string>> cases = {
      {"--screen", "10x10", "--headless"},
      {"--headless", "--script", script.string()},
      {"--no-such-option"},
      {"--screen", "640x480", "--data", (dir_ / "data").string()},  // a window, with no display
  };
  // No display for this test: a window asked for must be refused in both hosts.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
    unsetenv(name);
  }
  for (const auto& args : cases) {
    SCOPED_TRACE(args.back());
    const fs::path n = dir_ / "n", j = dir_ / "j";
    fs::create_directories(n);
    fs::create_directories(j);
    EXPECT_EQ(play(Host::Java, j, args), play(Host::Native, n, args));
    // The same one line, and nothing else: no usage, no start hook's debug line.
    const std::string native = bytesOf(n / "stderr.txt");
    EXPECT_EQ(bytesOf(j / "stderr.txt"), native);
    EXPECT_EQ(std::count(native.begin(), native.end(), '\n'), 1) << native;
  }
  for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace
