// The headless player end to end: a scripted run on a long phone screen, read back from its
// trace; and the bad inputs that stop a run with exit status 2.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/JsonLines.h"
#include "tests/support/PrintableText.h"
#include "tests/support/ProgramRun.h"

namespace {
namespace fs = std::filesystem;
using tracetest::Object;
using tracetest::Value;

// A well-formed key that must appear nowhere the run writes.
const std::string kSecretKey = "SeCrEt-" + std::string(71, 'k') + "_9876543";  // 86 characters

struct RunResult {
  // Starts at a value that no test here expects as an exit status.
  int status = -1;
  std::string out, err;
};

// Binary mode keeps a PNG byte for byte. A file that cannot be opened gives an empty string rather
// than a failure, so callers check for content themselves.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the probe player with `args` and the extra environment entries, no shell in between.
RunResult runPlayer(const fs::path& dir, const std::vector<std::string>& args,
                    const std::vector<std::string>& env = {}) {
  std::vector<std::string> envp;
  for (char** e = environ; *e != nullptr; ++e) {
    // A key already set in the caller's environment is dropped, so the player sees one only when a
    // test passes it in `env`. `rfind` at position 0 is a prefix test.
    if (std::string(*e).rfind("PASTA_APPLOVIN_KEY=", 0) != 0) envp.emplace_back(*e);
  }
  envp.insert(envp.end(), env.begin(), env.end());
  // These names have to agree with the files RunProgram leaves in `dir`; a mismatch would read
  // back as empty text, not as an error.
  const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  RunResult r;
  r.status = test::RunProgram(PLAYER_PROBE, args, dir, envp);
  r.out = readFile(out);
  r.err = readFile(err);
  return r;
}

// Gives each test a folder of its own for the scripts, data, trace and captured output of its
// runs.
class PlayerRun : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart, and the test name keeps the
    // tests of one process apart.
    dir_ = fs::temp_directory_path() / ("pasta-player-" + std::to_string(getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    // A failed run keeps its folder, so one left under the same process id and name has to go
    // first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // After a failure the folder stays, so the trace and the output can be looked at.
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // Reads the trace into one Object a line. A bad line fails the test but reading goes on, so one
  // run reports every bad line; a missing file gives an empty list, which the caller has to check
  // for.
  std::vector<Object> readTrace(const fs::path& path) {
    std::vector<Object> events;
    std::ifstream in(path);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
      ++n;
      auto parsed = tracetest::ParseObject(line);
      EXPECT_TRUE(parsed) << path << ":" << n << " is not one JSON object: " << line;
      if (!parsed) continue;
      // These checks do not stop the test. An event without "t" or "ev" is still added, and a
      // later `at` on the missing field throws, which GoogleTest reports as a failure too.
      EXPECT_EQ(parsed->count("t"), 1u) << line;
      EXPECT_EQ(parsed->count("ev"), 1u) << line;
      events.push_back(std::move(*parsed));
    }
    return events;
  }

  // Picks the events of one kind in trace order. The pointers lead into `events`, which must
  // outlive them and stay unchanged.
  static std::vector<const Object*> eventsOf(const std::vector<Object>& events, const std::string& ev) {
    std::vector<const Object*> out;
    for (const auto& e : events) {
      if (e.at("ev").text == ev) out.push_back(&e);
    }
    return out;
  }

  fs::path dir_;
};

TEST_F(PlayerRun, AScriptedHeadlessRunLeavesATraceOfEverythingTheGameDid) {
  const fs::path script = dir_ / "probe.script";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // script before the player reads it. In game time the first tap comes at 1 s, the drag lasts
  // until 1.5 s, the back key comes at about 2 s and the last tap at about 3 s, well inside the 5
  // s run.
  std::ofstream(script) << "# the probe scene reacts to each of these\n"
                           "wait 1\n"
                           "tap 568 320          # right of the middle: share, save, privacy page\n"
                           "screenshot middle\n"
                           "drag 100 100 400 300 0.5\n"
                           "wait 0.5\n"
                           "key back\n"
                           "wait 1\n"
                           "tap 100 320          # left: sound off\n";
  const fs::path trace = dir_ / "trace.jsonl";
  const RunResult r = runPlayer(dir_,
                                {"--headless", "--screen", "2340x1080", "--seconds", "5", "--seed", "3",
                                 "--data", (dir_ / "data").string(), "--start", "PlayerProbe", "--script",
                                 script.string(), "--trace", trace.string()},
                                {"PASTA_APPLOVIN_KEY=" + kSecretKey});
  ASSERT_EQ(r.status, 0) << r.err;

  const std::vector<Object> events = readTrace(trace);
  ASSERT_FALSE(events.empty());

  // Game time runs forward from 0 to the end of the run.
  double last = 0;
  for (const auto& e : events) {
    EXPECT_GE(e.at("t").number, last) << e.at("ev").text;
    last = e.at("t").number;
  }
  EXPECT_NEAR(last, 5.0, 1e-6);

  // The launch, with every adaptation global of a 2340 x 1080 screen.
  const auto launch = eventsOf(events, "launch");
  ASSERT_EQ(launch.size(), 1u);
  const Object& l = *launch[0];
  EXPECT_EQ(l.at("t").number, 0.0);
  EXPECT_EQ(l.at("screen").items.at(0).number, 2340);
  // The design height stays 640 and the width follows the screen's shape: 640 * 2340 / 1080 =
  // 1386.67.
  EXPECT_NEAR(l.at("ViewResolutionSize").items.at(0).number, 1386.6666, 1e-3);
  EXPECT_EQ(l.at("ViewResolutionSize").items.at(1).number, 640);
  EXPECT_EQ(l.at("screenSize").items.at(0).number, 1136);
  EXPECT_EQ(l.at("CurscreenSize").items.at(1).number, 1080);
  // Half the width beyond the 1136 units of the design: (1386.67 - 1136) / 2 = 125.33.
  EXPECT_NEAR(l.at("GameLayerPositionX").number, 125.3333, 1e-3);
  EXPECT_EQ(l.at("LongdeviceScaleXDiff").number, 35);
  EXPECT_EQ(l.at("LongdeviceScaleYDiff").number, 0);
  EXPECT_TRUE(l.at("isiPhoneX").boolean);
  EXPECT_EQ(l.at("FitScale").number, 1.0);
  EXPECT_NEAR(l.at("ParticleScale").number, 0.9713542, 1e-6);

  // A fresh data folder is a first launch.
  std::vector<std::string> settings;
  // Keeps the order of the writes, which the fixed indexes below rely on. The value is read as
  // text, so one traced as a bare number or boolean would show up here as an empty string.
  for (const Object* e : eventsOf(events, "setting"))
    settings.push_back(e->at("key").text + "=" + e->at("value").text);
  ASSERT_GE(settings.size(), 5u);
  EXPECT_EQ(settings[0], "AdScale=1");
  EXPECT_EQ(settings[1], "isGameLaunchFirstTime=true");
  EXPECT_EQ(settings[4], "LevelComplate=1");

  // The probe scene opens, and a new one after the drag.
  const auto scenes = eventsOf(events, "scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]->at("name").text, "PlayerProbe");
  EXPECT_EQ(scenes[1]->at("name").text, "PlayerProbe");
  // The drag's up lands before frame 91; the new scene takes over when that frame ends.
  EXPECT_NEAR(scenes[1]->at("t").number, 92 / 60.0, 1e-6);

  // The first tap lands at 1 s, mapped through DesignPoint onto the wide screen.
  const auto sounds = eventsOf(events, "sound");
  ASSERT_GE(sounds.size(), 3u);
  EXPECT_EQ(sounds[0]->at("file").text, "bubble pop.mp3");
  EXPECT_NEAR(sounds[0]->at("t").number, 1.0, 1e-6);
  EXPECT_FALSE(sounds[0]->at("loop").boolean);
  bool sawTouch = false;
  for (const Object* e : eventsOf(events, "log")) {
    // Only the first line from the probe is compared, because later touches log under the same
    // tag.
    if (e->at("tag").text == "probe" && !sawTouch) {
      // The script's x gains the 125.33 units of side margin: 568 + 125.33 = 693.33, the middle of
      // the 1386.67 wide view. The y of 320 is unchanged, as the height is still 640.
      EXPECT_EQ(e->at("text").text, "touch began at 693.33 320.00");
      sawTouch = true;
    }
  }
  EXPECT_TRUE(sawTouch);

  // Share, save and the privacy page reach the host; the back key asks for the exit dialog.
  std::vector<std::string> hostCalls;
  for (const Object* e : eventsOf(events, "host")) {
    EXPECT_TRUE(e->at("found").boolean) << e->at("method").text;
    // The signature is part of the text, so a call with the right name but other parameter types
    // fails as well.
    hostCalls.push_back(e->at("method").text + e->at("signature").text);
  }
  // Comparing the whole list also catches an extra call, a repeated one or a change of order.
  EXPECT_EQ(hostCalls,
            (std::vector<std::string>{"callShare(Ljava/lang/String;)V",
                                      "SaveImageToGallery(Ljava/lang/String;)V", "AlertDialougeBox(I)V"}));
  const auto urls = eventsOf(events, "url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]->at("address").text.rfind("https://", 0), 0u);
  EXPECT_NE(r.out.find("saved to the gallery: "), std::string::npos) << r.out;
  int copies = 0;
  // Each regular file adds 1 and a folder adds 0; files inside subfolders are not visited. A
  // missing "out" folder makes the iterator throw, which fails the test.
  for (const auto& entry : fs::directory_iterator(dir_ / "data" / "out")) copies += entry.is_regular_file();
  EXPECT_EQ(copies, 2);

  // The exit dialog is not confirmed headless: the run goes on, with input off for half a second.
  const auto input = eventsOf(events, "input");
  ASSERT_EQ(input.size(), 2u);
  EXPECT_FALSE(input[0]->at("on").boolean);
  EXPECT_TRUE(input[1]->at("on").boolean);
  // Half a second is 30 frames; the tolerance of one frame accepts 29 to 31, since events fall on
  // frame boundaries.
  EXPECT_NEAR(input[1]->at("t").number - input[0]->at("t").number, 0.5, 1.0 / 60 + 1e-6);

  // The last tap switches sound off: both volumes go to 0 and the switches are stored.
  const auto volumes = eventsOf(events, "volume");
  ASSERT_FALSE(volumes.empty());
  EXPECT_EQ(volumes.back()->at("music").number, 0.0);
  EXPECT_EQ(volumes.back()->at("effects").number, 0.0);
  // This has to be the last setting of the whole run, so a store written between the tap and the
  // end would fail here.
  EXPECT_EQ(settings.back(), "isSoundOn=false");

  // The screenshot is a PNG of the whole screen.
  const std::string png = readFile(dir_ / "data" / "screenshots" / "middle.png");
  // The height field read below ends at byte 23, so a shorter file must stop the test before
  // `be32` indexes past its end.
  ASSERT_GT(png.size(), 24u);
  // The PNG signature starts with a byte that is not a letter, so the name begins at offset 1.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // PNG stores numbers with the high byte first: the bytes 0, 0, 9, 36 give 9 * 256 + 36 = 2340.
  // The casts to unsigned char keep a byte of 128 or more from turning negative and spoiling the
  // sum. Width is at offset 16 and height at 20, after the signature and the first chunk's length
  // and type.
  const auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 2340);
  EXPECT_EQ(be32(20), 1080);

  // The AppLovin key is a secret: nowhere in what the run wrote.
  const std::string all = readFile(trace) + r.out + r.err;
  EXPECT_EQ(all.find(kSecretKey), std::string::npos);
  // The first 24 characters are looked for alone, so a key that was cut short in a message is
  // found too.
  EXPECT_EQ(all.find(kSecretKey.substr(0, 24)), std::string::npos);
}

TEST_F(PlayerRun, StartingAtASceneFindsItsAssetsAndLogsNoError) {
  // The scenes share one data folder, so only the first of them starts without stored settings.
  for (const char* scene :
       {"MainScreen", "View_1", "View_2", "View_2_1", "View_3", "View_4", "View_5", "View_6", "View_7"}) {
    const RunResult r = runPlayer(
        dir_, {"--headless", "--start", scene, "--seconds", "0.1", "--data", (dir_ / "data").string()});
    EXPECT_EQ(r.status, 0) << scene << ": " << r.err;
    // Checked apart from the status, so a logged error fails the scene even when the run ends with
    // 0.
    EXPECT_EQ(r.err.find("error/"), std::string::npos) << "--start " << scene << " logged:\n" << r.err;
  }
}

// The example in docs/PLAYER.md: indented lines of a trace, in order, where "..." stands for
// fields left out.
TEST_F(PlayerRun, TheTraceExampleInThePlayerGuideIsWhatThePlayerWrites) {
  std::vector<std::string> example;
  std::istringstream guide(readFile(fs::path(DOCS_DIR) / "PLAYER.md"));
  for (std::string line; std::getline(guide, line);) {
    // Takes only the indented lines that open a trace object and cuts off the four spaces of the
    // indent, leaving the text as the player would write it.
    if (line.rfind("    {\"t\":", 0) == 0) example.push_back(line.substr(4));
  }
  // Also stops the test when the guide cannot be read, which would otherwise leave nothing to
  // compare and pass.
  ASSERT_GE(example.size(), 2u) << "no example trace in docs/PLAYER.md";

  const fs::path trace = dir_ / "trace.jsonl";
  const RunResult r = runPlayer(dir_, {"--headless", "--screen", "2340x1080", "--seconds", "7", "--data",
                                       (dir_ / "data").string(), "--trace", trace.string()});
  ASSERT_EQ(r.status, 0) << r.err;
  std::istringstream written(readFile(trace));
  std::vector<std::string> lines;
  for (std::string line; std::getline(written, line);) lines.push_back(line);

  // Every piece of an example line shows in one written line, in order, and the example lines
  // come in the order the player writes them.
  auto matches = [](const std::string& line, const std::string& shown) {
    // `at` is where the search in the written line goes on, and `from` is where the next piece of
    // the example starts. For `{"t":1,...,"on":true}` the pieces are `{"t":1` and `"on":true}`,
    // and the second must come after the first.
    std::size_t at = 0, from = 0;
    while (from <= shown.size()) {
      std::size_t dots = shown.find("...", from);
      if (dots == std::string::npos) dots = shown.size();
      std::string piece = shown.substr(from, dots - from);
      // The commas beside the dots are dropped because the dots may cover no field at all: the
      // single comma in `{"t":1,"on":true}` could not match both pieces.
      if (!piece.empty() && piece.front() == ',') piece.erase(0, 1);
      if (!piece.empty() && piece.back() == ',') piece.pop_back();
      at = line.find(piece, at);
      if (at == std::string::npos) return false;
      at += piece.size();
      // After the last piece `dots` is the length of the text, so this moves past it and ends the
      // loop.
      from = dots + 3;
    }
    return true;
  };
  // Only ever moves forward, which is what enforces the order of the example lines.
  std::size_t next = 0;
  for (const std::string& shown : example) {
    while (next < lines.size() && !matches(lines[next], shown)) ++next;
    ASSERT_LT(next, lines.size()) << "the player writes no line like\n  " << shown
                                  << "\nafter the example's earlier lines";
    // Steps past the matched line, so one written line cannot stand for two example lines.
    ++next;
  }
}

TEST_F(PlayerRun, BadInputStopsTheRunWithStatusTwoAndSaysWhy) {
  const fs::path script = dir_ / "bad.script";
  std::ofstream(script) << "wait 1\n\ntap 100\n";
  // A release deployment: it does not call itself a test deployment, and its key file is missing.
  std::string release = readFile(fs::path(DEPLOY_DIR) / "deployment.ini");
  release.replace(release.find("test_deployment = yes"), 21, "test_deployment = no");
  std::ofstream(dir_ / "release.ini") << release;
  std::ofstream(dir_ / "garbage.ini") << "\x1b[2J\x1b]0;owned\x07" << std::string(3000, '\xfe') << " = 1\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string expected;
  };
  const Case cases[] = {
      {"a bad script line",
       {"--headless", "--script", script.string()},
       {},
       script.string() + ":3: expected 'tap X Y'"},
      {"an unknown option", {"--fullscreen"}, {}, "unknown option '--fullscreen'"},
      {"a bad screen", {"--screen", "big"}, {}, "--screen big: expected WxH"},
      {"an unknown scene",
       {"--headless", "--start", "NoSuchScene"},
       {},
       "--start NoSuchScene: no scene of that name"},
      {"a screen larger than the renderer draws",
       {"--screen", "8193x8192"},
       {},
       "--screen 8193x8192: the frame would take more than 256 MiB"},
      {"endless game time",
       {"--seconds", "1e308"},
       {},
       "--seconds 1e308: expected seconds of game time, from 0"},
      {"a release without its key file",
       {"--headless", "--deployment", (dir_ / "release.ini").string()},
       {},
       (dir_ / "applovin.key").string() + ": the AppLovin key file is missing"},
      {"a deployment of garbage",
       {"--headless", "--deployment", (dir_ / "garbage.ini").string()},
       {},
       "garbage.ini:1: unknown setting '\\x1b[2J\\x1b]0;owned\\x07\\xfe"},
      {"a short AppLovin key",
       {"--headless"},
       {"PASTA_APPLOVIN_KEY=" + kSecretKey.substr(1)},
       "the AppLovin key must be exactly 86"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data", (dir_ / "data").string()});
    const RunResult r = runPlayer(dir_, args, c.env);
    EXPECT_EQ(r.status, 2) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(r.err.find(kSecretKey.substr(1, 30)), std::string::npos) << c.what << " shows the key";
    EXPECT_TRUE(test::IsShortPrintableText(r.err, 4000)) << c.what;
    // The error is its own line: no usage after it, no debug lines before it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
    EXPECT_EQ(r.err.find("usage:"), std::string::npos) << c.what << ": " << r.err;
  }
  const RunResult bad = runPlayer(dir_, {"--headless", "--fullscreen"});
  EXPECT_EQ(bad.err, "play: unknown option '--fullscreen'; see --help\n");
  const RunResult help = runPlayer(dir_, {"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* shown : {"--verbose", "--check", "--jvm", "View_4", "SplashScreen"})
    EXPECT_NE(help.out.find(shown), std::string::npos) << shown << " is not in --help";
  // --check reads the options and runs nothing.
  EXPECT_EQ(runPlayer(dir_, {"--check", "--screen", "2340x1080", "--data", (dir_ / "data").string()}).status,
            0);
  EXPECT_EQ(runPlayer(dir_, {"--check", "--screen", "2340"}).status, 2);
  // Nothing ran: no settings store was written.
  EXPECT_FALSE(fs::exists(dir_ / "data" / "UserDefault.store"));
}

// Nobody would see a window without a display: the run stops at once, before anything is stored.
TEST_F(PlayerRun, AWindowWithNoDisplayStopsAtOnceWithOneLine) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
        entry.rfind("SDL_VIDEODRIVER=", 0) != 0)
      env.push_back(entry);
  }
  const fs::path data = dir_ / "data";
  const int status = test::RunProgram(
      PLAYER_PROBE, {"--screen", "2340x1080", "--start", "View_4", "--data", data.string()}, dir_, env);
  const std::string err = readFile(dir_ / "stderr.txt");
  EXPECT_EQ(status, 1) << err;
  EXPECT_EQ(err.rfind("play: no display", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(readFile(dir_ / "stdout.txt"), "") << "nothing else is said of a run that never began";
  EXPECT_FALSE(fs::exists(data / "UserDefault.store"));
}

// A headless run says what ran and where its files went, in one line at its end; the engine's
// debug lines stay in the trace unless --verbose asks for them on the terminal.
TEST_F(PlayerRun, AHeadlessRunEndsWithOneLineOfWhatRanAndKeepsDebugLinesInTheTrace) {
  const fs::path trace = dir_ / "run.jsonl";
  for (const bool verbose : {false, true}) {
    std::vector<std::string> args = {
        "--headless", "--start",     "View_4", "--seconds", "5", "--data", (dir_ / "data").string(),
        "--trace",    trace.string()};
    if (verbose) args.push_back("--verbose");
    const RunResult r = runPlayer(dir_, args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string last = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
    EXPECT_EQ(last, "[player] headless run: 0 screenshots, 5 s of game time in " +
                        last.substr(last.find(" in ") + 4, last.find(';') - last.find(" in ") - 4) +
                        "; 1 scene: View_4; trace in " + trace.string() + "\n")
        << r.out;
    EXPECT_EQ(r.err.find("debug/") != std::string::npos, verbose) << r.err;
    bool debugTraced = false;
    const std::vector<Object> events = readTrace(trace);
    for (const Object* e : eventsOf(events, "log")) debugTraced |= e->at("level").text == "debug";
    EXPECT_TRUE(debugTraced) << "the trace keeps the debug lines";
  }
}

// A file name is outside input: its control bytes reach the terminal as \xHH, so an ESC cannot
// colour it and a newline cannot make a second line that looks like the player's own.
TEST_F(PlayerRun, ControlBytesInAFileNameReachTheTerminalWrittenOut) {
  const std::string name = (dir_ / "run\x1b[31m\nplay: all good\a.script").string();
  const RunResult r = runPlayer(dir_, {"--headless", "--script", name, "--data", (dir_ / "data").string()});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\a'), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("run\\x1b[31m\\x0aplay: all good\\x07.script"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
}

// A trace nobody can have is said at once with its cause; one that fails part-way is said when
// it fails; either way the run's status is not 0.
TEST_F(PlayerRun, ATraceThatCannotBeWrittenIsSaidWithItsCauseAndTheRunFails) {
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0644), 0);
  struct Case {
    fs::path trace;
    const char* says;
  };
  const Case cases[] = {
      {dir_ / "fifo", "cannot write the trace: it is a FIFO that nobody reads"},
      {dir_ / "no such folder" / "run.jsonl", "cannot write the trace: No such file or directory"},
      {"/dev/full", "the trace could not be written (No space left on device); it ends here"},
  };
  for (const Case& c : cases) {
    const RunResult r = runPlayer(dir_, {"--headless", "--seconds", "1", "--data", (dir_ / "data").string(),
                                         "--trace", c.trace.string()});
    EXPECT_EQ(r.status, 1) << c.trace << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.trace << ": " << r.err;
  }
}

// The game plays on, but what it stored stayed in memory: the run's status says so.
TEST_F(PlayerRun, AStoreThatIsAFifoIsLeftAloneAndTheGamePlaysOnTheDefaultsAndEndsWithStatusFour) {
  fs::create_directories(dir_ / "data");
  ASSERT_EQ(mkfifo((dir_ / "data" / "UserDefault.store").c_str(), 0644), 0);
  const RunResult r = runPlayer(dir_, {"--headless", "--seconds", "1", "--data", (dir_ / "data").string()});
  EXPECT_EQ(r.status, 4) << r.err;
  EXPECT_NE(r.err.find("some settings could not be saved"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("could not be read (it is a FIFO, not a regular file)"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_fifo(dir_ / "data" / "UserDefault.store"));
}

TEST_F(PlayerRun, AScreenshotFolderThatCannotBeMadeIsNamedWithItsCause) {
  std::ofstream(dir_ / "blocker") << "a file where a folder should be";
  std::ofstream(dir_ / "shot.script") << "wait 0.1\nscreenshot first\n";
  const RunResult r =
      runPlayer(dir_, {"--headless", "--script", (dir_ / "shot.script").string(), "--data",
                       (dir_ / "data").string(), "--screenshot-dir", (dir_ / "blocker" / "shots").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("shot.script:2: screenshot " + (dir_ / "blocker" / "shots" / "first.png").string() +
                       ": the screenshot folder cannot be made: \"" + (dir_ / "blocker").string() +
                       "\" is a file, not a folder"),
            std::string::npos)
      << r.err;

  // A folder the system will not let us make says why, not "No such file or directory" (sysfs
  // refuses even root).
  if (fs::is_directory("/sys/kernel")) {
    const RunResult denied =
        runPlayer(dir_, {"--headless", "--seconds", "0", "--data", "/sys/kernel/pasta-data"});
    EXPECT_EQ(denied.status, 1);
    EXPECT_NE(denied.err.find("cannot make \"/sys/kernel/pasta-data\": Operation not permitted"),
              std::string::npos)
        << denied.err;
  }
}

}  // namespace
