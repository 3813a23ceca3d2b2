// The dough station played end to end by the headless player from a script, the way a child
// plays it, and read back from the player's trace: the sounds in order, a praise after every
// tool, the completion fanfare, and the next button leading on through the loading screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"


namespace {
namespace fs = std::filesystem;

#ifdef PLAYER_EXECUTABLE

struct TraceEvent {
  double t = 0;
  std::string ev;
  std::string file;  // sound
  std::string name;  // scene
  bool loop = false;
};

// The value of a string field of one trace line ("" when absent).
std::string stringField(const std::string& line, const std::string& key) {
  const std::string start = "\"" + key + "\":\"";
  const auto at = line.find(start);
  if (at == std::string::npos) return {};
  std::string out;
  for (std::size_t i = at + start.size(); i < line.size() && line[i] != '"'; ++i) {
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    out += line[i];
  }
  return out;
}

std::vector<TraceEvent> readTrace(const fs::path& path) {
  std::vector<TraceEvent> events;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    TraceEvent e;
    const auto t = line.find("\"t\":");
    if (t != std::string::npos) e.t = std::strtod(line.c_str() + t + 4, nullptr);
    e.ev = stringField(line, "ev");
    e.file = stringField(line, "file");
    e.name = stringField(line, "name");
    e.loop = line.find("\"loop\":true") != std::string::npos;
    events.push_back(e);
  }
  return events;
}

const std::set<std::string> kPraise = {"amzing.mp3", "GOOD_JOB.mp3", "owsome.mp3", "perfect.mp3",
                                       "Well_Done.mp3"};

class View1PlayerRun : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pasta-view1-run-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  int play(const std::vector<std::string>& options) {
    return test::RunProgram(PLAYER_EXECUTABLE, options, dir_);
  }

  std::string stderrText() const {
    std::ifstream in(dir_ / "stderr.txt");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
};

TEST_F(View1PlayerRun, AChildPlaysTheDoughStationFromTheFlourToTheNextButton) {
  const fs::path trace = dir_ / "trace.jsonl", shots = dir_ / "shots";
  ASSERT_EQ(play({"--headless", "--start", "View_1", "--seed", "7", "--data", (dir_ / "data").string(),
                  "--script", std::string(GAME_SCRIPTS_DIR) + "/view1.script", "--trace", trace.string(),
                  "--screenshot-dir", shots.string()}),
            0)
      << stderrText();
  const std::vector<TraceEvent> events = readTrace(trace);

  std::vector<std::string> sounds, scenes;
  std::vector<TraceEvent> soundEvents;
  for (const TraceEvent& e : events) {
    if (e.ev == "sound") {
      sounds.push_back(kPraise.count(e.file) ? "<praise>" : e.file);
      soundEvents.push_back(e);
    }
    if (e.ev == "scene") scenes.push_back(e.name);
  }
  const std::vector<std::string> expected = {
      "TapSound.mp3",
      "TapSound.mp3",
      "FlorSound.mp3",
      "PARTICLE2.mp3",
      "<praise>",  // flour: pick up, tap, pour
      "SaltSound 2.mp3",
      "PARTICLE2.mp3",
      "<praise>",  // salt: silent pick-up, shake
      "TapSound.mp3",
      "TapSound.mp3",
      "MilkSound.mp3",
      "PARTICLE2.mp3",
      "<praise>",  // oil
      "TapSound.mp3",
      "TapSound.mp3",
      "MilkSound.mp3",
      "PARTICLE2.mp3",
      "<praise>",  // milk
      "TapSound.mp3",
      "TapSound.mp3",
      "WaterSound.mp3",
      "PARTICLE2.mp3",
      "<praise>",  // water
      "TapSound.mp3",
      "GlanderSound.mp3",
      "PARTICLE2.mp3",
      "<praise>",               // blender
      "ViewComplateSound.mp3",  // done
      "bubble pop.mp3",
      "bubble pop.mp3",  // next
  };
  EXPECT_THAT(sounds, testing::ElementsAreArray(expected));

  // The blender's sound loops and is stopped when its three passes end, 4.5 s after it starts.
  for (std::size_t i = 0; i < soundEvents.size(); ++i) {
    if (soundEvents[i].file != "GlanderSound.mp3") continue;
    EXPECT_TRUE(soundEvents[i].loop);
    bool stopped = false;
    for (const TraceEvent& e : events) {
      if (e.ev == "stop-all-effects" && e.t > soundEvents[i].t) {
        EXPECT_NEAR(e.t - soundEvents[i].t, 4.5, 0.02);
        stopped = true;
        break;
      }
    }
    EXPECT_TRUE(stopped) << "the blender sound is never stopped";
  }

  EXPECT_THAT(scenes, testing::ElementsAre("View_1", "Loding_Screen", "LevelScreen"))
      << "next leads through the loading screen to the level select";
  for (const char* shot : {"view1-start.png", "view1-mid-pour.png", "view1-complete.png"}) {
    EXPECT_TRUE(fs::exists(shots / shot)) << shot;
  }
}

#else

TEST(View1PlayerRun, NeedsThePlayer) { GTEST_SKIP() << "this build has no player"; }

#endif

}  // namespace
