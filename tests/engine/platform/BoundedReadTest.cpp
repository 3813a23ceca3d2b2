// The one reader of outside files: what it reads, and what it refuses before reading a byte
// (a FIFO would block it, a device would never end) or after the limit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/platform/BoundedRead.h"
#include "tests/engine/platform/TempFolder.h"

namespace eng {
namespace {

using Problem = BoundedRead::Problem;

TEST(BoundedRead, ReadsRegularFilesUpToTheLimitAndRefusesEverythingElse) {
  testing_files::TempFolder folder;
  const std::string fifo = folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  struct Case {
    const char* what;
    std::string path;
    std::size_t limit;
    Problem problem;
    std::string bytesOrWhy;  // the bytes read, or the reason given
  };
  const Case cases[] = {
      {"a small file", folder.write("a.txt", std::string("a\0b", 3)), 16, Problem::None,
       std::string("a\0b", 3)},
      {"an empty file", folder.write("empty", ""), 16, Problem::None, ""},
      {"a file of exactly the limit", folder.write("ten", "0123456789"), 10, Problem::None, "0123456789"},
      {"one byte over", folder.write("eleven", "0123456789!"), 10, Problem::TooLarge,
       "it is larger than 10 bytes"},
      {"over a limit in KiB", folder.write("big", std::string(5000, 'x')), 4096, Problem::TooLarge,
       "it is larger than 4 KiB"},
      {"a missing file", folder / "missing", 16, Problem::Missing, "no such file"},
      {"a name under a file", folder / "a.txt/inside", 16, Problem::Missing, "no such file"},
      {"a folder", folder.path(), 16, Problem::NotRegular, "it is a folder, not a regular file"},
      {"a FIFO nobody writes", fifo, 16, Problem::NotRegular, "it is a FIFO, not a regular file"},
      {"a device that never ends", "/dev/zero", 16, Problem::NotRegular,
       "it is a character device, not a regular file"},
  };
  for (const Case& c : cases) {
    const BoundedRead read = readBoundedFile(c.path, c.limit);
    EXPECT_EQ(read.problem, c.problem) << c.what << ": " << read.why;
    EXPECT_EQ(c.problem == Problem::None ? read.bytes : read.why, c.bytesOrWhy) << c.what;
  }
}

TEST(BoundedRead, ReadsAFileThatSaysItIsEmptyButIsNotAndStillStopsAtTheLimit) {
  // /proc files report a size of 0 and hold text all the same.
  const BoundedRead whole = readBoundedFile("/proc/self/status", 1 << 20);
  ASSERT_TRUE(whole) << whole.why;
  EXPECT_NE(whole.bytes.find("Pid:"), std::string::npos);
  EXPECT_EQ(readBoundedFile("/proc/self/status", 16).problem, Problem::TooLarge);
}

}  // namespace
}  // namespace eng
