// The player's --video: the screen picture turned into the encoder's yuv420p, the encoder's
// failures, and headless runs whose MP4 is read back (its header; one frame decoded) against
// the run's trace and screenshots.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "hosts/player/PlayerOptions.h"
#include "hosts/player/ProgramOnPath.h"
#include "hosts/player/VideoPicture.h"
#include "hosts/player/VideoWriter.h"
#include "tests/support/PrintableText.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TraceReader.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
using player::PixelOrder;
using player::VideoPicture;

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// --- The picture the encoder takes --------------------------------------------------------------

// A pixel word with these bytes in memory: B, G, R, A or R, G, B, A.
std::uint32_t word(PixelOrder order, int r, int g, int b) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(order == PixelOrder::Bgra ? b : r),
                                 static_cast<std::uint8_t>(g),
                                 static_cast<std::uint8_t>(order == PixelOrder::Bgra ? r : b), 255};
  std::uint32_t w = 0;
  std::memcpy(&w, bytes, 4);
  return w;
}

struct Yuv {
  int y, u, v;
  bool operator==(const Yuv&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Yuv& c) {
  return out << "Y " << c.y << " U " << c.u << " V " << c.v;
}

// Y at (x, y), and U and V of its square of four.
Yuv at(const VideoPicture& p, int x, int y) {
  const auto& planes = p.planes();
  const std::size_t w = static_cast<std::size_t>(p.width()), h = static_cast<std::size_t>(p.height());
  const std::size_t chroma = static_cast<std::size_t>(y / 2) * (w / 2) + static_cast<std::size_t>(x / 2);
  return {planes[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)], planes[w * h + chroma],
          planes[w * h + (w / 2) * (h / 2) + chroma]};
}

TEST(VideoPicture, TurnsScreenColoursIntoBt709StudioRangeInEitherPixelOrder) {
  struct Case {
    const char* what;
    int r, g, b;
    Yuv expected;  // BT.709, Y 16..235, U and V 16..240
  };
  const Case cases[] = {
      {"black", 0, 0, 0, {16, 128, 128}},       {"white", 255, 255, 255, {235, 128, 128}},
      {"red", 255, 0, 0, {63, 102, 240}},       {"green", 0, 255, 0, {173, 42, 26}},
      {"blue", 0, 0, 255, {32, 240, 118}},      {"mid grey", 128, 128, 128, {126, 128, 128}},
      {"tomato", 230, 80, 60, {111, 104, 195}},
  };
  for (const PixelOrder order : {PixelOrder::Bgra, PixelOrder::Rgba}) {
    for (const Case& c : cases) {
      VideoPicture picture(4, 2, 1);
      const std::vector<std::uint32_t> screen(8, word(order, c.r, c.g, c.b));
      picture.convert(screen.data(), 4, order);
      EXPECT_EQ(at(picture, 3, 1), c.expected) << c.what << (order == PixelOrder::Bgra ? " bgra" : " rgba");
    }
  }
}

TEST(VideoPicture, PadsAnOddScreenWithBlackAndShrinksBySquaresOfPixels) {
  const PixelOrder order = PixelOrder::Bgra;
  const std::uint32_t white = word(order, 255, 255, 255), black = word(order, 0, 0, 0);

  // 3 x 3 white: a 4 x 4 video whose last row and column are black, and whose corner square of
  // four is one quarter white.
  VideoPicture odd(3, 3, 1, 2);
  ASSERT_EQ(odd.width(), 4);
  ASSERT_EQ(odd.height(), 4);
  const std::vector<std::uint32_t> screen(9, white);
  odd.convert(screen.data(), 3, order);
  EXPECT_EQ(at(odd, 0, 0), (Yuv{235, 128, 128}));
  EXPECT_EQ(at(odd, 3, 0).y, 16);
  EXPECT_EQ(at(odd, 0, 3).y, 16);
  EXPECT_EQ(at(odd, 2, 2), (Yuv{235, 128, 128}));
  EXPECT_EQ(at(odd, 3, 3).y, 16);

  // Halved, each video pixel is the mean of its square: a 2 x 2 checker becomes grey; the fifth
  // column and row of a 5 x 5 screen are dropped. Rows are 7 words apart.
  VideoPicture half(5, 5, 2, 2);
  ASSERT_EQ(half.width(), 2);
  ASSERT_EQ(half.height(), 2);
  std::vector<std::uint32_t> checker(7 * 5, word(order, 255, 0, 0));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) checker[y * 7 + x] = (x + y) % 2 ? white : black;
  half.convert(checker.data(), 7, order);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1, 1}})
    EXPECT_EQ(at(half, x, y), (Yuv{126, 128, 128}));

  // A third: the mean of nine, two of them white.
  VideoPicture third(6, 6, 3);
  std::vector<std::uint32_t> sparse(36, black);
  sparse[0] = sparse[7] = white;
  third.convert(sparse.data(), 6, order);
  EXPECT_EQ(at(third, 0, 0).y, 65);  // a mean of 57
  EXPECT_EQ(at(third, 1, 0).y, 16);
}

// --- The encoder --------------------------------------------------------------------------------

class Folder : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("pasta-video-" + std::to_string(getpid()) + "-" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  fs::path dir_;
};

using VideoWriterTest = Folder;

TEST_F(VideoWriterTest, AnEncoderThatGoesAwayIsAnErrorOfTheRunNotTheEndOfTheProcess) {
  // `false` takes no frame and stops with status 1: the frames meet a closed pipe, which must
  // come back as an error of write(), not as SIGPIPE.
  player::VideoSettings settings{.path = (dir_ / "v.mp4").string(), .width = 64, .height = 64};
  settings.program = "false";
  std::string error;
  auto video = player::VideoWriter::open(settings, &error);
  ASSERT_TRUE(video) << error;
  const std::vector<std::uint32_t> frame(64 * 64, 0xFF336699u);
  bool refused = false;
  for (int i = 0; i < 1000 && !refused; ++i) refused = !video->write(frame.data(), 64, PixelOrder::Bgra);
  EXPECT_TRUE(refused) << "6 MB went into a pipe nobody reads";
  EXPECT_FALSE(video->close(&error));
  EXPECT_EQ(error, settings.path + ": the video could not be written: the encoder stopped with status 1");
}

// --- Headless runs ------------------------------------------------------------------------------

struct Mp4 {
  std::string codec;  // the sample entry's type: avc1 is H.264
  int width = 0, height = 0;
  std::uint32_t frames = 0;
};

std::uint32_t be32(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// The boxes of an MP4 down the path moov/trak/mdia/minf/stbl: the first track's sample entry
// (its codec and coded size) and its count of samples, one a frame.
std::optional<Mp4> readMp4(const fs::path& file) {
  const std::string s = bytesOf(file);
  // The box named `type` among those in [from, to): its contents' start and end.
  auto find = [&s](std::size_t from, std::size_t to,
                   const char* type) -> std::optional<std::pair<std::size_t, std::size_t>> {
    while (from + 8 <= to) {
      const std::size_t size = be32(s, from);
      if (size < 8 || from + size > to) return std::nullopt;
      if (s.compare(from + 4, 4, type) == 0) return std::pair{from + 8, from + size};
      from += size;
    }
    return std::nullopt;
  };
  std::pair<std::size_t, std::size_t> box{0, s.size()};
  for (const char* type : {"moov", "trak", "mdia", "minf", "stbl"}) {
    const auto inner = find(box.first, box.second, type);
    if (!inner) return std::nullopt;
    box = *inner;
  }
  const auto stsd = find(box.first, box.second, "stsd");
  const auto stsz = find(box.first, box.second, "stsz");
  if (!stsd || !stsz || stsd->first + 8 + 36 > stsd->second || stsz->first + 12 > stsz->second)
    return std::nullopt;
  // stsd: version and flags, entry count, then the entry: size, type, and (a visual sample
  // entry) 24 bytes before its width and height.
  const std::size_t entry = stsd->first + 8;
  Mp4 mp4;
  mp4.codec = s.substr(entry + 4, 4);
  mp4.width = static_cast<int>(be32(s, entry + 32) >> 16);
  mp4.height = static_cast<int>(be32(s, entry + 32) & 0xFFFF);
  mp4.frames = be32(s, stsz->first + 8);  // version and flags, the one size (0: each its own), count
  return mp4;
}

// Frame `n` (from 0) of `video` decoded into a PNG by the encoder's program; status 0 when it was.
int decodeFrame(const std::string& ffmpeg, const fs::path& video, int n, const fs::path& png) {
  std::vector<std::string> words = {ffmpeg,      "-nostdin",
                                    "-v",        "error",
                                    "-i",        video.string(),
                                    "-vf",       "select=eq(n\\," + std::to_string(n) + ")",
                                    "-frames:v", "1",
                                    "-y",        png.string()};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The mean difference of each of R, G and B between two pictures over `a`'s size.
std::vector<double> meanDifference(const eng::Image& a, const eng::Image& b) {
  std::vector<double> sums(3, 0.0);
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        const int pa = a.rgba[(static_cast<std::size_t>(y) * a.width + x) * 4 + c];
        const int pb = b.rgba[(static_cast<std::size_t>(y) * b.width + x) * 4 + c];
        sums[c] += std::abs(pa - pb);
      }
    }
  }
  for (double& s : sums) s /= static_cast<double>(a.width) * a.height;
  return sums;
}

std::optional<eng::Image> readPng(const fs::path& file) {
  const std::string bytes = bytesOf(file);
  return eng::decodePng({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, nullptr);
}

class PlayerVideo : public Folder {
 protected:
  void SetUp() override {
    Folder::SetUp();
    ffmpeg_ = player::ProgramOnPath("ffmpeg");
    if (ffmpeg_.empty()) GTEST_SKIP() << "no ffmpeg on PATH (bash scripts/setup installs it)";
  }
  int play(const fs::path& run, std::vector<std::string> args) {
    fs::create_directories(run);
    args.insert(args.end(), {"--headless", "--seed", "1", "--data", (run / "data").string()});
    return test::RunProgram(PLAYER_EXECUTABLE, args, run);
  }
  std::string ffmpeg_;
};

TEST_F(PlayerVideo, AHeadlessRunWritesAnH264Mp4OfEveryFrameItDrewAtTheScreensSize) {
  struct Case {
    const char* what;
    std::vector<std::string> options;
    int screenWidth, screenHeight;
    int width, height;  // the video's
    int framesEvery;    // game frames a video frame
  };
  const Case cases[] = {
      {"the default screen", {}, 1136, 640, 1136, 640, 1},
      {"an odd screen at half the rate", {"--video-rate", "30"}, 333, 201, 334, 202, 2},
      {"a long phone, halved, a quarter of the rate",
       {"--video-scale", "0.5", "--video-rate", "15"},
       2340,
       1080,
       1170,
       540,
       4},
      {"drawn with GLES", {"--renderer", "gles"}, 1136, 640, 1136, 640, 1},
  };
  const fs::path script = dir_ / "shot.script";
  std::ofstream(script) << "wait 0.5\nscreenshot middle\nwait 0.5\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path run = dir_ / std::to_string(&c - cases);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--screen", std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight),
                             "--script", script.string(), "--screenshot-dir", run.string(), "--trace",
                             (run / "trace.jsonl").string(), "--video", (run / "run.mp4").string()});
    const int status = play(run, args);
    const std::string err = bytesOf(run / "stderr.txt");
    if (status == 1 && err.find("--renderer gles:") != std::string::npos) {
      std::printf("SKIP %s: %s", c.what, err.c_str());
      continue;
    }
    ASSERT_EQ(status, 0) << err;
    const auto ends = tracetest::EventsOf(tracetest::ReadTrace(run / "trace.jsonl"), "end");
    ASSERT_EQ(ends.size(), 1u);
    const auto frames = static_cast<std::uint32_t>(ends[0].fields.at("frames").number);

    const auto mp4 = readMp4(run / "run.mp4");
    ASSERT_TRUE(mp4) << "no MP4 track in " << run / "run.mp4";
    EXPECT_EQ(mp4->codec, "avc1");
    EXPECT_EQ(mp4->width, c.width);
    EXPECT_EQ(mp4->height, c.height);
    EXPECT_EQ(mp4->frames, frames / c.framesEvery) << frames << " game frames";
    EXPECT_NE(bytesOf(run / "stdout.txt").find("[player] video: " + (run / "run.mp4").string()),
              std::string::npos);

    // The screenshot is taken after 30 frames: the video's picture of that moment is what the
    // screen showed, colours, way up and place (the encoder blurs edges a little, more so on a
    // small screen full of edges; a wrong frame, a flip or a swapped channel differs by tens).
    if (c.width != c.screenWidth + (c.screenWidth & 1)) continue;
    ASSERT_EQ(decodeFrame(ffmpeg_, run / "run.mp4", 30 / c.framesEvery - 1, run / "frame.png"), 0);
    const auto shot = readPng(run / "middle.png");
    const auto frame = readPng(run / "frame.png");
    ASSERT_TRUE(shot && frame);
    ASSERT_EQ(frame->width, c.width);
    const std::vector<double> difference = meanDifference(*shot, *frame);
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_LT(difference[channel], 8.0) << "channel " << channel;
  }
}

TEST_F(PlayerVideo, AVideoThatCannotBeWrittenIsOneLineNamingTheFileWithStatusOne) {
  fs::create_directories(dir_ / "folder.mp4");
  ASSERT_EQ(mkfifo((dir_ / "fifo.mp4").c_str(), 0644), 0);
  struct Case {
    const char* what;
    fs::path file;
    std::vector<std::string> env;  // added to the test's
    std::string expected;          // after the file's name
  };
  const Case cases[] = {
      {"a missing folder",
       dir_ / "none" / "v.mp4",
       {},
       ": the video cannot be written: No such file or directory"},
      {"a folder", dir_ / "folder.mp4", {}, ": the video cannot be written: it is a folder"},
      {"a FIFO, which nobody reads",
       dir_ / "fifo.mp4",
       {},
       ": the video cannot be written: not a regular file"},
      {"no ffmpeg",
       dir_ / "v.mp4",
       {"PATH=/nonexistent"},
       ": the video cannot be written: no ffmpeg program on PATH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path run = dir_ / std::to_string(&c - cases);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      if (c.env.empty() || std::string(*e).rfind("PATH=", 0) != 0) env.emplace_back(*e);
    }
    env.insert(env.end(), c.env.begin(), c.env.end());
    fs::create_directories(run);
    const int status = test::RunProgram(
        PLAYER_EXECUTABLE,
        {"--headless", "--seconds", "1", "--data", (run / "data").string(), "--video", c.file.string()}, run,
        env);
    const std::string err = bytesOf(run / "stderr.txt");
    EXPECT_EQ(status, 1) << err;
    EXPECT_EQ(err.rfind("play: " + c.file.string() + c.expected, 0), 0u) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(test::IsShortPrintableText(err, 600));
    // Nothing was played: the settings store was never written, and nothing was left behind.
    EXPECT_FALSE(fs::exists(run / "data" / "UserDefault.store"));
  }
  EXPECT_FALSE(fs::exists(dir_ / "v.mp4"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo.mp4"));
}

TEST(PlayerOptions, ReadsTheVideoOptionsAndKeepsTheAdKitsVideoApart) {
  std::string error;
  auto o = player::ParsePlayerOptions({"--video", "run.mp4", "--video-rate", "30", "--video-scale", "0.25",
                                       "--video-preset", "ultrafast", "--ad-video", "none", "--ads-started"},
                                      &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->video, "run.mp4");
  EXPECT_EQ(o->videoRate, 30);
  EXPECT_EQ(o->videoShrink, 4);
  EXPECT_EQ(o->videoPreset, "ultrafast");
  EXPECT_FALSE(o->ads.videoReady);
  EXPECT_TRUE(o->adsStarted);
  EXPECT_EQ(player::ParsePlayerOptions({"--video-scale", "0.333"}, &error)->videoShrink, 3);

  struct Bad {
    std::vector<std::string> args;
    std::string expected;  // the start of the error
  };
  const Bad bad[] = {
      // The ad kit's Unity video was once --video: its words must not become a file's name.
      {{"--video", "ready"},
       "--video ready: expected the video FILE to write (the ad kit's video is --ad-video ready)"},
      {{"--video"}, "--video needs a FILE to write"},
      {{"--video-rate", "0"},
       "--video-rate 0: expected frames a second of game time, a whole number from 1 to 60"},
      {{"--video-rate", "61"}, "--video-rate 61: expected"},
      {{"--video-scale", "0.3"}, "--video-scale 0.3: expected the video's size against the screen's"},
      {{"--video-scale", "2"}, "--video-scale 2: expected"},
      {{"--video-scale", "nan"}, "--video-scale nan: expected"},
      {{"--video-preset", "-crf 0"}, "--video-preset -crf 0: expected ultrafast, superfast"},
  };
  for (const Bad& b : bad) {
    EXPECT_FALSE(player::ParsePlayerOptions(b.args, &error)) << b.args[0];
    EXPECT_EQ(error.rfind(b.expected, 0), 0u) << b.args[0] << " gave: " << error;
  }
}

}  // namespace
