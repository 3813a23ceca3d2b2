// Sounds as the desktop player's speakers read them, on SDL's dummy audio device: refused with
// one line naming the file and the cause when they are not regular files or would decode to an
// effect longer than a minute; the game's own play.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/FileUtils.h"
#include "hosts/desktop/SoundFile.h"
#include "tests/support/LogRecorder.h"

namespace player {
namespace {
namespace fs = std::filesystem;

class SoundFileTest : public testing::Test {
 protected:
  void SetUp() override {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    fs::create_directories(dir_ / "folder.mp3");
    eng::FileUtils::getInstance().reset();
    eng::FileUtils::getInstance().setSearchPaths({ASSETS_DIR, dir_.string()});
  }
  void TearDown() override {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    eng::FileUtils::getInstance().reset();
    fs::remove_all(dir_);
  }
  // A sound of the test's own, by its asset name.
  std::string file(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return name;
  }
  static std::string asset(const std::string& name) {
    std::ifstream in(std::string(ASSETS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_ = fs::temp_directory_path() / ("pasta-sound-" + std::to_string(::getpid()));
};

TEST_F(SoundFileTest, TheGamesOwnSoundsPlayWithoutAWord) {
  eng::test::LogRecorder log;
  Mix_Chunk* effect = SoundFile::loadEffect("GlanderSound.mp3");
  ASSERT_NE(effect, nullptr);
  Mix_FreeChunk(effect);
  std::string bytes;
  Mix_Music* music = SoundFile::loadMusic("Cooking_BG.mp3", bytes);
  ASSERT_NE(music, nullptr);
  Mix_FreeMusic(music);
  EXPECT_TRUE(log.lines().empty()) << log.dump();
}

TEST_F(SoundFileTest, ASoundThatCannotBeReadOrWouldDecodeTooLongIsRefusedInOneLine) {
  std::string long_effect;
  for (int i = 0; i < 40; ++i) long_effect += asset("GlanderSound.mp3");  // 83 s
  ASSERT_EQ(::mkfifo((dir_ / "fifo.mp3").c_str(), 0644), 0);
  struct Case {
    std::string path;
    const char* says;
  };
  const Case cases[] = {
      {file("long.mp3", long_effect), "it plays 83 s, and an effect may play at most 60 s"},
      {"fifo.mp3", "is a FIFO, not a regular file"},
      {"folder.mp3", "is a folder, not a regular file"},
      {"no-such-sound.mp3", "file \"no-such-sound.mp3\" not found in the asset folders"},
      {file("noise.mp3", std::string(3000, '\x5a')), "cannot play this sound: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    eng::test::LogRecorder log;
    EXPECT_EQ(SoundFile::loadEffect(c.path), nullptr);
    ASSERT_EQ(log.lines().size(), 1u) << log.dump();
    EXPECT_NE(log.lines()[0].text.find(c.says), std::string::npos) << log.dump();
    EXPECT_EQ(log.lines()[0].text.find('\n'), std::string::npos) << "one line: " << log.dump();
  }
  // Music streams, so its length costs nothing: the long one plays as music.
  std::string bytes;
  Mix_Music* music = SoundFile::loadMusic(cases[0].path, bytes);
  EXPECT_NE(music, nullptr);
  if (music != nullptr) Mix_FreeMusic(music);
}

}  // namespace
}  // namespace player
