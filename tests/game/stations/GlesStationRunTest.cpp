// Every station played by the headless player twice, once drawn by the software renderer and
// once by the GLES one (render textures too: the eating station's bites and photo): the same
// game, and every screenshot of the script (start, middle, end) alike within the GPU tolerance.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "tests/engine/render/GoldenImage.h"
#include "tests/engine/render/gles/GlesTestContext.h"
#include "tests/game/stations/StationRun.h"

namespace {
namespace fs = std::filesystem;

#ifdef PLAYER_EXECUTABLE

struct StationScript {
  const char* station;
  const char* script;
  // A station with a limit is stopped at that many seconds in both runs, so the two can still be
  // compared.
  double seconds;           // 0: until the script ends
  const char* screen = "";  // --screen, when not the default 1136 x 640
};

// GoogleTest finds this by argument lookup and uses it to describe the parameter in its output; it
// must stay in the same namespace as the struct.
void PrintTo(const StationScript& s, std::ostream* out) { *out << s.station << " " << s.screen; }

// The screen is added because GoogleTest needs unique names and one station may appear twice:
// View_7 and View_7_2340x1080.
std::string testName(const testing::TestParamInfo<StationScript>& s) {
  std::string name = s.param.station;
  if (*s.param.screen) name += std::string("_") + s.param.screen;
  return name;
}

eng::Image readPng(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  std::string error;
  auto image = eng::decodePng(bytes, &error);
  // A picture that cannot be decoded becomes an empty image and the decoder's error text is
  // dropped, so the failure is reported by the comparison and not here.
  return image ? *image : eng::Image{};
}

std::vector<std::string> shotsIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // Directory order is unspecified, so without sorting two equal sets of screenshots could compare
  // as different.
  std::sort(names.begin(), names.end());
  return names;
}

class GlesStationRun : public testing::TestWithParam<StationScript> {};

TEST_P(GlesStationRun, DrawsEveryScreenshotAsTheSoftwareRendererDoes) {
  SKIP_WITHOUT_GLES();
  const StationScript& s = GetParam();
  std::vector<std::string> screen;
  if (*s.screen) screen = {"--screen", s.screen};
  // Both runs get their options from here, so the renderer is the one thing that differs between
  // them.
  auto options = [&](const char* renderer) {
    std::vector<std::string> o = {"--renderer", renderer};
    o.insert(o.end(), screen.begin(), screen.end());
    return o;
  };
  const auto software = station_test::PlayStation(s.station, s.script, s.seconds, options("software"));
  const auto gpu = station_test::PlayStation(s.station, s.script, s.seconds, options("gles"));
  // A run that failed ends the test here, as its sounds and pictures would say nothing about the
  // renderer.
  ASSERT_EQ(software.status, 0) << software.errors;
  ASSERT_EQ(gpu.status, 0) << gpu.errors;
  // Sounds and scenes are compared before the pictures: if they differ, the two games diverged and
  // differing screenshots are a consequence, not a drawing fault.
  EXPECT_EQ(gpu.sounds, software.sounds) << "the game played differently";
  EXPECT_EQ(gpu.scenes, software.scenes);
  const auto names = shotsIn(software.shots);
  // With no screenshots the loop below would compare nothing and the test would pass.
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(shotsIn(gpu.shots), names);
  for (const std::string& name : names) {
    EXPECT_TRUE(eng::testing::matchesPicture(readPng(gpu.shots / name), readPng(software.shots / name),
                                             "gles_" + fs::path(name).stem().string(),
                                             (software.shots / name).string(), eng::testing::kGpuTolerance));
  }
  // The output of both runs is deleted only when everything matched; after a failure, including an
  // early return from an ASSERT above, the pictures stay on disk to look at.
  if (!testing::Test::HasFailure()) {
    station_test::RemoveRun(software);
    station_test::RemoveRun(gpu);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Stations, GlesStationRun,
    testing::Values(StationScript{"View_1", "view1.script", 0}, StationScript{"View_2", "view2.script", 0},
                    StationScript{"View_2_1", "view2_1.script", 0},
                    StationScript{"View_3", "view3.script", 0}, StationScript{"View_4", "view4.script", 136},
                    StationScript{"View_5", "view5.script", 0}, StationScript{"View_6", "view6.script", 14},
                    StationScript{"View_7", "view7.script", 0},
                    // a long phone: other scales, other pixel edges
                    StationScript{"View_7", "view7.script", 0, "2340x1080"}),
    testName);

#endif

}  // namespace
