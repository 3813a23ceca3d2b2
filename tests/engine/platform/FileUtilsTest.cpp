// Asset lookup, refused names, whole-file reads and the crash-safe write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "engine/platform/FileUtils.h"
#include "tests/engine/platform/TempFolder.h"

namespace eng {
namespace {

using testing::HasSubstr;
using testing_files::LogRecorder;
using testing_files::TempFolder;

// Exercises the one shared FileUtils instance against real temporary folders: two asset roots
// searched in order, and a writable folder inside a third. The fixture points the instance at them
// before each test and resets it afterwards, because its state would otherwise carry over into the
// next test. The tests put files on disk, look up, read or write through the instance, then check
// the returned path or bytes, the error text and the logged lines. A LogRecorder keeps only what
// is logged while it lives, so it is created just before the calls whose lines are counted.
std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files.setSearchPaths({first.path(), second.path()});
    // "data" does not exist yet, so this call has to make it. A fatal failure here keeps the test
    // body from running.
    ASSERT_TRUE(files.setWritablePath(writable / "data"));
  }
  // Runs before the TempFolder members are destroyed, so the instance lets go of the folders while
  // they still exist.
  void TearDown() override { files.reset(); }

  FileUtils& files = FileUtils::getInstance();
  TempFolder first, second, writable;
};

TEST_F(FileUtilsTest, FindsANameUnderTheFirstRootThatHasIt) {
  first.write("both.png", "1");
  second.write("both.png", "2");
  second.write("sub/only_second.png", "3");

  EXPECT_EQ(files.fullPathForFilename("both.png"), first / "both.png");
  EXPECT_EQ(files.fullPathForFilename("sub/only_second.png"), second / "sub/only_second.png");
  EXPECT_EQ(*files.getStringFromFile("both.png"), "1");
  EXPECT_TRUE(files.isFileExist("sub/only_second.png"));
  EXPECT_FALSE(files.isFileExist("sub"));  // a folder is not a file
  LogRecorder log;
  EXPECT_EQ(files.fullPathForFilename("nowhere.png"), "");
  EXPECT_THAT(log.lines, testing::IsEmpty()) << "a file that is simply absent is the caller's to report";
}

TEST_F(FileUtilsTest, RefusesNamesThatWouldLeaveTheirFolderWithOneLineNamingThem) {
  // "ok.png" and the folder "a" exist, so names such as "a/../ok.png" would reach a real file if
  // followed: they must be refused for their form, not for being absent.
  first.write("ok.png", "x");
  std::filesystem::create_directories(first / "a");
  TempFolder outside;
  const std::string secret = outside.write("secret.txt", "s");
  struct Case {
    std::string name;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"", "empty"},
      {"/etc/passwd", "absolute"},
      {secret, "absolute"},
      {"../secret.txt", ".."},
      {"a/../ok.png", ".."},
      {"a//ok.png", "empty path component"},
      {"a/", "empty path component"},
      {"./ok.png", "\".\""},
      {"a\\..\\ok.png", "backslash"},
      {std::string("ok.png\0.txt", 11), "NUL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("name \"" + c.name + "\"");
    LogRecorder log;
    EXPECT_EQ(files.fullPathForFilename(c.name), "");
    EXPECT_EQ(files.writablePathFor(c.name), "");
    const bool absolute = !c.name.empty() && c.name[0] == '/';
    if (!absolute) {
      EXPECT_FALSE(files.getDataFromFile(c.name)) << "relative names are read through the asset roots";
    }
    // A relative name goes through three calls and an absolute one through two, as the read is
    // skipped for it.
    ASSERT_EQ(log.lines.size(), absolute ? 2u : 3u) << "one line for each refused call";
    for (const std::string& line : log.lines) {
      EXPECT_THAT(line, HasSubstr(c.why));
      EXPECT_THAT(line, HasSubstr("error/engine"));
    }
    // An empty name would match any line, and one holding a NUL is not expected back verbatim.
    if (!c.name.empty() && c.name.find('\0') == std::string::npos) {
      EXPECT_THAT(log.lines[0], HasSubstr(c.name));
    }
  }
}

TEST_F(FileUtilsTest, AcceptsAnAbsolutePathOnlyInsideTheWritableFolderOrAnAssetRoot) {
  const std::string shot = files.getWritablePath() + "/Plumora_PS.png";
  writable.write("data/Plumora_PS.png", "png");
  EXPECT_EQ(files.fullPathForFilename(shot), shot);
  EXPECT_EQ(files.fullPathForFilename(first.write("in_root.png", "x")), first / "in_root.png");

  LogRecorder log;
  // On disk this leads back to the picture written above, yet the ".." alone is enough to refuse
  // it.
  EXPECT_EQ(files.fullPathForFilename(files.getWritablePath() + "/../data/Plumora_PS.png"), "");
  // The path becomes ".../datax/Plumora_PS.png", which a bare prefix comparison with ".../data"
  // would let through.
  EXPECT_EQ(files.fullPathForFilename(files.getWritablePath() + "x/Plumora_PS.png"), "")
      << "a sibling folder whose name starts like the writable one is outside it";
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndSaysWhyWhenItCannot) {
  // The explicit length of 4 keeps the zero byte and what follows it; without it the string would
  // end after "a".
  const std::string path = first.write("blob.bin", std::string("a\0b\xff", 4));
  EXPECT_EQ(*files.getDataFromFile(path), (std::vector<std::uint8_t>{'a', 0, 'b', 0xff}));
  EXPECT_EQ(*files.getDataFromFile("blob.bin"), (std::vector<std::uint8_t>{'a', 0, 'b', 0xff}));
  // An empty file is a successful read of no bytes, distinct from a failed one.
  EXPECT_EQ(*files.getStringFromFile(first.write("empty.txt", "")), "");

  std::string error;
  EXPECT_FALSE(files.getDataFromFile("missing.bin", &error));
  EXPECT_THAT(error, HasSubstr("\"missing.bin\" not found"));
  EXPECT_THAT(error, HasSubstr(first.path()));
  EXPECT_FALSE(files.getDataFromFile(first / "missing.bin", &error));
  EXPECT_THAT(error, HasSubstr(first / "missing.bin"));

  // Something by that name that is not a file is named for what it is, not as missing.
  std::filesystem::create_directory(first / "folder.png");
  EXPECT_FALSE(files.getDataFromFile("folder.png", &error));
  EXPECT_THAT(error, HasSubstr("is a folder, not a regular file"));
  EXPECT_EQ(files.findFile(first / "folder.png", &error), "");
  EXPECT_THAT(error, HasSubstr("is a folder, not a regular file"));
}

TEST_F(FileUtilsTest, MakesTheWritableFolderAndKeepsTheOldOneWhenANewOneCannotBeMade) {
  // Three missing levels and a trailing slash: all the levels are made, and the slash is dropped
  // from the stored path, so joined names get a single separator.
  const std::string nested = writable / "deep/er/folder/";
  ASSERT_TRUE(files.setWritablePath(nested));
  EXPECT_EQ(files.getWritablePath(), writable / "deep/er/folder");
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_EQ(files.writablePathFor("settings.xml"), writable / "deep/er/folder/settings.xml");

  // A regular file used as a parent makes creating the folder fail whatever the user's
  // permissions.
  const std::string blocker = writable.write("a_file", "x");
  LogRecorder log;
  EXPECT_FALSE(files.setWritablePath(blocker + "/below"));
  EXPECT_EQ(files.getWritablePath(), writable / "deep/er/folder");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_THAT(log.lines[0], HasSubstr(blocker + "/below"));
}

TEST_F(FileUtilsTest, WritesAtomicallyReplacingTheOldContentAndLeavingNoTemporaryFile) {
  const std::string path = files.writablePathFor("store.xml");
  ASSERT_TRUE(files.writeFileAtomically(path, bytesOf("first")));
  ASSERT_TRUE(files.writeFileAtomically(path, bytesOf("second, longer")));
  EXPECT_EQ(*files.getStringFromFile(path), "second, longer");
  // Going from 14 bytes to none shows that nothing of the longer content is left behind.
  ASSERT_TRUE(files.writeFileAtomically(path, bytesOf("")));
  EXPECT_EQ(*files.getStringFromFile(path), "");
  // The first entry is store.xml and the count below is 1, so together they rule out any leftover
  // file.
  EXPECT_EQ(std::filesystem::directory_iterator(files.getWritablePath())->path().filename(), "store.xml");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.getWritablePath()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(FileUtilsTest, KeepsTheOldContentWhenAWriteFailsPartWay) {
  const std::string path = files.writablePathFor("store.xml");
  ASSERT_TRUE(files.writeFileAtomically(path, bytesOf("old")));

  // The file-size limit makes the write itself fail after the temporary file exists.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Only the soft limit drops, so it can be raised again without privileges. At 1024 bytes the 64
  // KiB write cannot finish, and with SIGXFSZ ignored it returns an error instead of ending the
  // process.
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  // The result is kept and checked later, so that the limit and the signal handler are restored
  // before any expectation runs.
  const bool ok = files.writeFileAtomically(path, std::vector<std::uint8_t>(64 * 1024, 'n'), &error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(ok);
  EXPECT_THAT(error, HasSubstr(path));
  EXPECT_EQ(*files.getStringFromFile(path), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.getWritablePath()),
                          std::filesystem::directory_iterator()),
            1)
      << "the temporary file is removed";
}

TEST_F(FileUtilsTest, ReportsAFailedWriteAsFalseWithOneLogLineNamingTheFile) {
  const std::string folderInTheWay = files.writablePathFor("taken");
  // The entry inside keeps the folder from being empty, so a file cannot be renamed over it.
  std::filesystem::create_directories(folderInTheWay + "/inside");
  const std::string noFolder = files.writablePathFor("missing/store.xml");
  for (const std::string& path : {folderInTheWay, noFolder}) {
    LogRecorder log;
    EXPECT_FALSE(files.writeFileAtomically(path, bytesOf("new")));
    ASSERT_EQ(log.lines.size(), 1u) << path;
    EXPECT_THAT(log.lines[0], HasSubstr("\"" + path + "\""));
  }
  EXPECT_TRUE(std::filesystem::is_directory(folderInTheWay + "/inside"));
  // Only "taken" remains: neither failure left a temporary file, and the absent parent folder was
  // not created.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.getWritablePath()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace eng
