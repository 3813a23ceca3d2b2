// The window and sound libraries are loaded when a window is opened, and a headless run never
// maps them: the dynamic loader's own account of every file it opens says which came in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"

namespace {
namespace fs = std::filesystem;

TEST(PlayerLibraries, AHeadlessRunNeverLoadsSdlAndAWindowLoadsItWhenItOpens) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool loadsSdl;
  };
  const Case cases[] = {
      {"headless", {"--headless", "--seconds", "0.1"}, false},
      {"window", {"--seconds", "0.1"}, true},
  };
  for (const Case& c : cases) {
    const fs::path dir =
        fs::temp_directory_path() / ("pasta-libraries-" + std::to_string(getpid()) + "-" + c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> env = {"LD_DEBUG=files", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      if (entry.rfind("LD_DEBUG", 0) != 0 && entry.rfind("SDL_", 0) != 0) env.push_back(entry);
    }
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data", (dir / "data").string()});
    const int status = test::RunProgram(PLAYER_EXECUTABLE, args, dir, env);
    std::ifstream in(dir / "stderr.txt");
    std::ostringstream err;
    err << in.rdbuf();
    EXPECT_EQ(status, 0) << c.what << ": "
                         << err.str().substr(err.str().size() > 2000 ? err.str().size() - 2000 : 0);
    EXPECT_EQ(err.str().find("file=libSDL2-2.0.so.0") != std::string::npos, c.loadsSdl) << c.what;
    EXPECT_EQ(err.str().find("file=libSDL2_mixer-2.0.so.0") != std::string::npos, c.loadsSdl) << c.what;
    if (!HasFailure()) fs::remove_all(dir);
  }
}

}  // namespace
