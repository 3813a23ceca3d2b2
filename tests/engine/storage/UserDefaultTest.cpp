/*
 * Checks the settings store against real files in a scratch folder. A typical test writes through
 * the shared store instance, reopens it on the same path as a restart would, and compares the
 * values, the log lines and the names left in the folder. The damage tests change bytes on disk
 * between two openings, then look at what was kept, what came from the ".previous" generation and
 * what was set aside as ".corrupt-N". The instance, the log sink and the step hook are shared by
 * the whole process, so tests must put them back, and a LogRecorder has to exist before the
 * reopening whose lines it should catch.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/UserDefault.h"
#include "tests/engine/storage/SettingsTestSupport.h"

namespace eng {
namespace {

using testing_settings::LogRecorder;
using testing_settings::readFile;
using testing_settings::ScratchFolder;
using testing_settings::writeFile;

class UserDefaultTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the store is reset while its folder still
  // exists.
  void TearDown() override { UserDefault::resetInstance(); }

  // A store freshly opened on `path`, as after a restart.
  static UserDefault& reopen(const std::string& path) {
    // Resetting first makes the values that follow come from the file instead of the old
    // instance's memory. The result of setStorePath is not checked here, so a refused path shows
    // only in later reads.
    UserDefault::resetInstance();
    UserDefault::getInstance().setStorePath(path);
    return UserDefault::getInstance();
  }

  // Must stay declared before path_, whose initializer calls it; members are initialized in order
  // of declaration.
  ScratchFolder folder_;
  std::string path_ = folder_.file("settings.txt");
};

// Texts that could upset a line-based, quoted format: line breaks, quotes, backslashes, a nul,
// bytes that are not UTF-8, and lines that look like the file's own header and end line. They
// serve as keys as well as values, so the empty string is also tested as a key.
const std::vector<std::string>& awkwardTexts() {
  static const std::vector<std::string> texts = {
      "",
      " spaces at both ends ",
      "line\nbreak\r\nand\ttab",
      "quote \" and backslash \\ and \\\" together",
      std::string("nul\0inside", 10),
      "\x01\x1f\x7f\x80\xfe\xff raw bytes",
      "P\xc3\xa2tes \xf0\x9f\x8d\x9d unicode",
      "end 0 00000000",
      "settings-store 1",
      "\\x41 is not an escape here",
  };
  return texts;
}

TEST_F(UserDefaultTest, ReadsBackEveryTypeAfterARestart) {
  const std::vector<float> floats = {0.0f,
                                     -0.0f,
                                     1.0f,
                                     0.1f,
                                     0.9713542f,
                                     1.0f / 3.0f,
                                     -123456.789f,
                                     std::numeric_limits<float>::min(),
                                     std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max(),
                                     -std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
  const std::vector<int32_t> ints = {
      0, 1, -1, 6, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
  {
    UserDefault& store = reopen(path_);
    for (size_t i = 0; i < floats.size(); ++i) store.setFloatForKey("float " + std::to_string(i), floats[i]);
    for (size_t i = 0; i < ints.size(); ++i) store.setIntegerForKey("int " + std::to_string(i), ints[i]);
    for (size_t i = 0; i < awkwardTexts().size(); ++i) {
      // Each text is the key for the next one, and the modulo wraps round: key 9 of the ten holds
      // text 0, the empty string.
      store.setStringForKey(awkwardTexts()[i], awkwardTexts()[(i + 1) % awkwardTexts().size()]);
    }
    store.setBoolForKey("isMusicOn", true);
    store.setBoolForKey("isSoundOn", false);
    store.setFloatForKey("not a number", std::numeric_limits<float>::quiet_NaN());
  }

  // Created after the writes, so the check for an empty log covers the reopening and the reads.
  LogRecorder log;
  UserDefault& store = reopen(path_);
  for (size_t i = 0; i < floats.size(); ++i) {
    const float read = store.getFloatForKey("float " + std::to_string(i));
    // Compares bits because == treats -0.0f and 0.0f as equal and would miss a lost sign. NaN is
    // tested apart with isnan, which leaves its exact bits open.
    EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(floats[i]))
        << "float " << i << ": wrote " << floats[i] << ", read " << read;
  }
  for (size_t i = 0; i < ints.size(); ++i)
    EXPECT_EQ(store.getIntegerForKey("int " + std::to_string(i)), ints[i]);
  for (size_t i = 0; i < awkwardTexts().size(); ++i) {
    EXPECT_EQ(store.getStringForKey(awkwardTexts()[i]), awkwardTexts()[(i + 1) % awkwardTexts().size()])
        << "key #" << i;
  }
  EXPECT_TRUE(store.getBoolForKey("isMusicOn"));
  // The default is the opposite of the stored value, so a lost key would fail here instead of
  // passing as false.
  EXPECT_FALSE(store.getBoolForKey("isSoundOn", true));
  EXPECT_TRUE(std::isnan(store.getFloatForKey("not a number")));
  EXPECT_TRUE(log.lines().empty()) << log.all();
  EXPECT_EQ(folder_.names(), (std::vector<std::string>{"settings.txt", "settings.txt.previous"}))
      << "no temporary file is left behind";
}

TEST_F(UserDefaultTest, ReadsAbsentKeysAsTheirDefaults) {
  UserDefault& store = reopen(path_);
  EXPECT_FALSE(store.getBoolForKey("isGameLaunchFirstTime"));
  EXPECT_EQ(store.getIntegerForKey("LevelComplate"), 0);
  EXPECT_EQ(store.getFloatForKey("AdScale"), 0.0f);
  EXPECT_EQ(store.getStringForKey("name"), "");
  EXPECT_TRUE(store.getBoolForKey("isGameLaunchFirstTime", true));
  EXPECT_EQ(store.getIntegerForKey("LevelComplate", 7), 7);
  EXPECT_EQ(store.getFloatForKey("AdScale", 0.5f), 0.5f);
  EXPECT_EQ(store.getStringForKey("name", "chef"), "chef");
  EXPECT_FALSE(std::filesystem::exists(path_)) << "reading alone creates no file";
}

TEST_F(UserDefaultTest, SavesEveryWriteWithoutAnExplicitFlush) {
  UserDefault& store = reopen(path_);
  store.setIntegerForKey("LevelComplate", 3);
  // A second store object on the same path shows what has reached the file, without resetting the
  // first one.
  UserDefault other;
  other.setStorePath(path_);
  EXPECT_EQ(other.getIntegerForKey("LevelComplate"), 3);
  store.setIntegerForKey("LevelComplate", 4);
  // Setting the same path again makes the store read the file anew; the 3 it held in memory gives
  // way to 4.
  other.setStorePath(path_);
  EXPECT_EQ(other.getIntegerForKey("LevelComplate"), 4);

  const std::string text = readFile(path_);
  EXPECT_EQ(text.substr(0, text.find('\n')), UserDefault::kHeader);
  // The line break in front and the space behind pin down a whole key and value: 40 would not
  // match, and the record goes on after its value.
  EXPECT_NE(text.find("\nint \"LevelComplate\" 4 "), std::string::npos) << text;
}

// At namespace scope because the hook below is a lambda without captures.
int savesSeen = 0;

TEST_F(UserDefaultTest, WritesNothingForAValueTheFileHoldsButEveryChangeAndEveryWriteAfterAFailure) {
  // Counts one for each save that gets as far as the "sync-new" step. A save that cannot create
  // its file stops earlier and counts as 0.
  UserDefault::setStepHookForTest(
      [](const char* step) { savesSeen += std::string_view(step) == "sync-new"; });
  struct Case {
    const char* what;
    std::function<void(UserDefault&)> write;
    int saves;
  };
  const std::string missingFolder = folder_.file("gone");
  // The order matters, since each case builds on the state the one before left. Writing 3 saves
  // once, 3 again saves nothing even after a restart, 4 saves, and the string "4" saves too
  // because the type is part of the comparison.
  const std::vector<Case> cases = {
      {"a new key", [](UserDefault& s) { s.setIntegerForKey("LevelComplate", 3); }, 1},
      {"the same value", [](UserDefault& s) { s.setIntegerForKey("LevelComplate", 3); }, 0},
      {"the same value after a restart",
       [&](UserDefault&) { reopen(path_).setIntegerForKey("LevelComplate", 3); }, 0},
      {"another value", [](UserDefault& s) { s.setIntegerForKey("LevelComplate", 4); }, 1},
      {"the same text as another type", [](UserDefault& s) { s.setStringForKey("LevelComplate", "4"); }, 1},
      {"a save that cannot make its file",
       [&](UserDefault&) { reopen(missingFolder + "/s.txt").setBoolForKey("isMusicOn", true); }, 0},
      {"the same value once the folder is there",
       [&](UserDefault& s) {
         // The store already holds true in memory from the failed save, but the file does not, so
         // writing the same value must still save.
         std::filesystem::create_directory(missingFolder);
         s.setBoolForKey("isMusicOn", true);
       },
       1},
  };
  LogRecorder log;  // the failing save's line
  reopen(path_);
  for (const Case& c : cases) {
    savesSeen = 0;
    // Fetches the instance for each case, because some cases reopen the store and so replace it.
    c.write(UserDefault::getInstance());
    EXPECT_EQ(savesSeen, c.saves) << c.what;
  }
  // The hook would otherwise stay set for the tests that run later in this process.
  UserDefault::setStepHookForTest(nullptr);
  EXPECT_EQ(reopen(path_).getStringForKey("LevelComplate"), "4");
  EXPECT_TRUE(reopen(missingFolder + "/s.txt").getBoolForKey("isMusicOn"));
}

TEST_F(UserDefaultTest, ReplacesAValueOfAnotherTypeAndReadsAMismatchAsTheDefault) {
  UserDefault& store = reopen(path_);
  store.setIntegerForKey("LevelComplate", 2);
  LogRecorder log;
  // The stored 2 is not converted to a bool: the caller's default comes back and the mismatch is
  // logged.
  EXPECT_TRUE(store.getBoolForKey("LevelComplate", true));
  ASSERT_EQ(log.lines().size(), 1u) << log.all();
  EXPECT_NE(log.lines()[0].find("\"LevelComplate\" holds a value of type int, not bool"), std::string::npos)
      << log.all();

  store.setStringForKey("LevelComplate", "two");
  EXPECT_EQ(reopen(path_).getStringForKey("LevelComplate"), "two");
}

// The store was written LevelComplate 3, isMusicOn true, then LevelComplate 4, so its previous
// generation holds 3 and true. What each damage leaves readable is kept, the rest comes back from
// that generation; a record whose own check fails is lost, and only that one.
struct Damage {
  const char* name;
  // A plain function pointer, so the damage depends on nothing but the bytes of the good file.
  std::string (*apply)(const std::string& good);
  const char* reason;  // part of the error line
  int32_t level;       // LevelComplate read back
  bool music;          // isMusicOn read back
};

// Level 4 means the current record survived, and 3 means it came from the previous generation.
// Music reads true either way, since both generations hold true.
const Damage kDamages[] = {
    {"cut in half", [](const std::string& good) { return good.substr(0, good.size() / 2); }, "cut short", 3,
     true},
    {"last newline lost", [](const std::string& good) { return good.substr(0, good.size() - 1); },
     "cut short", 4, true},
    {"a record's value unreadable",
     [](const std::string& good) {
       std::string bad = good;
       // Turns true into txue. The bool record is lost and comes back from the previous
       // generation, while the level record beside it keeps its 4.
       bad[bad.find("true") + 1] = 'x';
       return bad;
     },
     "checksum does not match", 4, true},
    {"a value byte changed",
     [](const std::string& good) {
       std::string bad = good;
       // Offset 2 skips the closing quote and the space and lands on the digit. The 8 is a
       // well-formed number, so only the record's check can reveal it, and the level falls back to
       // 3.
       bad[bad.find("\" 4 ") + 2] = '8';
       return bad;
     },
     "checksum does not match", 3, true},
    {"a key byte changed",
     [](const std::string& good) {
       std::string bad = good;
       bad[bad.find("LevelComplate") + 10] = 'e';  // "LevelComplete", a key never written
       return bad;
     },
     "checksum does not match", 3, true},
    {"a line removed",
     [](const std::string& good) {
       std::string bad = good;
       const size_t start = bad.find("bool");
       // Removes the line together with its newline, so the remaining records are each intact; the
       // loss shows only in the check over the whole file.
       return bad.erase(start, bad.find('\n', start) + 1 - start);
     },
     "checksum does not match", 4, true},
    {"empty", [](const std::string&) { return std::string(); }, "empty", 3, true},
    {"not a settings file", [](const std::string&) { return std::string("<?xml version=\"1.0\"?>\n"); },
     "first line is not \"settings-store 2\"", 3, true},
    {"a newer format", [](const std::string&) { return std::string("settings-store 3\nend 0 00000000\n"); },
     "format version 3", 3, true},
    {"garbage after the end line", [](const std::string& good) { return good + "int \"x\" 1\n"; },
     "does not finish with its end line", 4, true},
    {"a malformed end line",
     [](const std::string& good) { return good.substr(0, good.rfind("end ")) + "end three\n"; },
     "end line is malformed", 4, true},
};

TEST_F(UserDefaultTest, KeepsWhatADamagedFileStillHoldsTakesTheRestFromTheGenerationBeforeAndKeepsItAside) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    // Starts each damage in an empty folder; an earlier ".corrupt-1" would push the next copy to
    // another number.
    std::filesystem::remove_all(folder_.path());
    std::filesystem::create_directory(folder_.path());
    {
      UserDefault& store = reopen(path_);
      store.setIntegerForKey("LevelComplate", 3);
      store.setBoolForKey("isMusicOn", true);
      store.setIntegerForKey("LevelComplate", 4);
    }
    const std::string bad = damage.apply(readFile(path_));
    writeFile(path_, bad);

    LogRecorder log;
    UserDefault& store = reopen(path_);
    EXPECT_EQ(store.getIntegerForKey("LevelComplate"), damage.level);
    EXPECT_EQ(store.getBoolForKey("isMusicOn"), damage.music);
    // Parses the file itself, before the test writes anything more, to show that opening the store
    // also saved the repair.
    EXPECT_EQ(readSettingsFile(readFile(path_)).values["LevelComplate"].text, std::to_string(damage.level))
        << "what was kept is saved at once";
    ASSERT_EQ(log.lines().size(), 1u) << log.all();
    const std::string& line = log.lines()[0];
    EXPECT_NE(line.find("\"" + path_ + "\""), std::string::npos) << "the line names the file: " << line;
    EXPECT_NE(line.find(damage.reason), std::string::npos)
        << "expected \"" << damage.reason << "\" in: " << line;
    EXPECT_NE(line.find(path_ + ".corrupt-1"), std::string::npos) << line;
    EXPECT_EQ(readFile(path_ + ".corrupt-1"), bad) << "the damaged bytes are kept as they were";
    // Saving normally moves the replaced file to ".previous". A repair must not do so, or the
    // damaged bytes would take the place of the last good generation.
    EXPECT_EQ(readSettingsFile(readFile(path_ + ".previous")).values["LevelComplate"].text, "3")
        << "the repair leaves the last good generation as it was";

    store.setIntegerForKey("LevelComplate", 5);
    EXPECT_EQ(readFile(path_ + ".corrupt-1"), bad) << "the next write leaves the damaged copy alone";
    // Reopening after a normal write adds no log line, so the repaired file passed as whole.
    EXPECT_EQ(reopen(path_).getIntegerForKey("LevelComplate"), 5);
    EXPECT_EQ(log.lines().size(), 1u) << log.all();
  }
}

TEST_F(UserDefaultTest, NumbersDamagedCopiesWithoutOverwritingEarlierOnes) {
  LogRecorder log;
  // This text is no settings file, so opening it sets it aside as the first copy. The write that
  // follows creates a good store, which the second damage then overwrites.
  writeFile(path_, "first damage");
  reopen(path_).setBoolForKey("isMusicOn", true);
  writeFile(path_, "second damage");
  reopen(path_);
  EXPECT_EQ(readFile(path_ + ".corrupt-1"), "first damage");
  EXPECT_EQ(readFile(path_ + ".corrupt-2"), "second damage");
  EXPECT_EQ(log.lines().size(), 2u) << log.all();
}

TEST_F(UserDefaultTest, KeepsEveryValueInMemoryWhileTheFolderCannotBeWrittenAndNamesEachUnsavedKeyOnce) {
  const std::string missingFolder = folder_.file("not yet");
  const std::string path = missingFolder + "/settings.txt";
  LogRecorder log;
  // Opening a path whose folder is missing logs nothing; the three lines counted below come from
  // the writes.
  UserDefault& store = reopen(path);
  store.setBoolForKey("isMusicOn", true);
  store.setIntegerForKey("LevelComplate", 4);
  // A second failing write to a key already reported adds no line, which is why four writes and a
  // failed flush give three lines.
  store.setIntegerForKey("LevelComplate", 5);
  store.setFloatForKey("AdScale", 0.75f);
  EXPECT_FALSE(store.flushIfUnsaved());
  EXPECT_TRUE(store.hasUnsavedChanges());

  ASSERT_EQ(log.lines().size(), 3u) << "a line for each key the failure leaves unsaved:\n" << log.all();
  // In the order in which the keys first failed to save.
  const char* keys[] = {"\"isMusicOn\" is kept", "\"LevelComplate\" is kept", "\"AdScale\" is kept"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NE(log.lines()[i].find("\"" + path + "\" could not be saved (creating"), std::string::npos)
        << log.all();
    EXPECT_NE(log.lines()[i].find("No such file or directory"), std::string::npos)
        << "the cause: " << log.all();
    EXPECT_NE(log.lines()[i].find(keys[i]), std::string::npos) << log.all();
  }
  EXPECT_TRUE(store.getBoolForKey("isMusicOn"));
  EXPECT_EQ(store.getIntegerForKey("LevelComplate"), 5);
  EXPECT_EQ(store.getFloatForKey("AdScale"), 0.75f);

  std::filesystem::create_directory(missingFolder);
  // One retry writes all the waiting values, with the latest one for LevelComplate, 5 and not 4.
  EXPECT_TRUE(store.flushIfUnsaved()) << "tried again, it reaches the file";
  EXPECT_FALSE(store.hasUnsavedChanges());
  UserDefault other;
  other.setStorePath(path);
  EXPECT_TRUE(other.getBoolForKey("isMusicOn"));
  EXPECT_EQ(other.getIntegerForKey("LevelComplate"), 5);
  EXPECT_EQ(other.getFloatForKey("AdScale"), 0.75f);

  // Failing again after a save that worked is said again.
  std::filesystem::remove_all(missingFolder);
  // The save that worked in between cleared what had been reported, so this key, named once
  // before, is named again as the fourth line.
  store.setIntegerForKey("LevelComplate", 6);
  ASSERT_EQ(log.lines().size(), 4u) << log.all();
  EXPECT_NE(log.lines()[3].find("\"LevelComplate\" is kept"), std::string::npos) << log.all();
}

TEST_F(UserDefaultTest, LeavesAFileItCannotReadAlone) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path);
    const char* why;
  };
  const Case cases[] = {
      {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
       "it is a folder"},
      {"a FIFO, which would block a plain read",
       [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, "it is a FIFO"},
      {"a file over the limit",
       [](const std::string& path) {
         writeFile(path, "settings-store 1\n");
         // Grows the file to one byte over the limit without the test having to write 16 MiB
         // itself.
         std::filesystem::resize_file(path, UserDefault::kMaxFileBytes + 1);
       },
       "it is larger than 16 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(path_);
    c.make(path_);
    // Noted before opening, to show afterwards that the write below did not replace the folder,
    // FIFO or file with a new store.
    const auto type = std::filesystem::status(path_).type();
    LogRecorder log;
    UserDefault& store = reopen(path_);
    store.setIntegerForKey("LevelComplate", 2);
    EXPECT_EQ(store.getIntegerForKey("LevelComplate"), 2);
    // The unreadable file accounts for the one line; the write that stays in memory adds no second
    // one.
    ASSERT_EQ(log.lines().size(), 1u) << log.all();
    EXPECT_NE(log.lines()[0].find("could not be read (" + std::string(c.why)), std::string::npos)
        << log.all();
    EXPECT_EQ(std::filesystem::status(path_).type(), type) << "left as it is";
  }
}

TEST_F(UserDefaultTest, ReadsTheFileFormatOfEarlierBuildsAndWritesTheCheckedOne) {
  // Written by the build before records were checked one by one and generations kept.
  const std::string earlier =
      "settings-store 1\n"
      "float \"AdScale\" 0.9713542\n"
      "int \"LevelComplate\" 3\n"
      "bool \"isGameLaunchFirstTime\" true\n"
      "bool \"isMusicOn\" false\n"
      "bool \"isSoundOn\" true\n"
      "string \"name\" \"Chef \\\"Pino\\\"\\n\\x01\"\n"
      "end 6 2f40ee9e\n";
  // In this format a record ends right after its value, with no check of its own; only the end
  // line carries one.
  writeFile(path_, earlier);
  LogRecorder log;
  UserDefault& store = reopen(path_);
  EXPECT_EQ(store.getFloatForKey("AdScale"), 0.9713542f);
  EXPECT_EQ(store.getIntegerForKey("LevelComplate"), 3);
  EXPECT_TRUE(store.getBoolForKey("isGameLaunchFirstTime"));
  EXPECT_FALSE(store.getBoolForKey("isMusicOn", true));
  EXPECT_TRUE(store.getBoolForKey("isSoundOn"));
  EXPECT_EQ(store.getStringForKey("name"), "Chef \"Pino\"\n\x01");
  EXPECT_TRUE(log.lines().empty()) << log.all();

  // No value has changed, so the test asks for a save with flush. That rewrites the store in the
  // new format and moves the old file, byte for byte, to ".previous".
  ASSERT_TRUE(store.flush());
  const std::string now = readFile(path_);
  EXPECT_EQ(now.substr(0, now.find('\n')), "settings-store 2");
  EXPECT_NE(now.find("int \"LevelComplate\" 3 "), std::string::npos) << now;
  EXPECT_EQ(readFile(path_ + ".previous"), earlier) << "the generation it replaced";
  EXPECT_EQ(reopen(path_).getStringForKey("name"), "Chef \"Pino\"\n\x01");
  EXPECT_TRUE(log.lines().empty()) << log.all();
}

// Each record carries its own check: damage to one record loses that record alone, the others
// keep the values last written, and nothing that was never written is kept.
TEST_F(UserDefaultTest, ADamagedRecordLosesOnlyItselfAndNothingMadeUpIsKept) {
  struct Case {
    const char* what;
    const char* find;  // the damaged byte is the first one of this text...
    size_t offset;     // ...plus this
    char now;
    bool previousKept;
  };
  // The offsets count from the start of the search text. In "AdScale" 0. the quotes, name, space
  // and "0." take 12 characters, so offset 12 is the first decimal and 0.5 becomes 0.3. Offset 2
  // of isMusicOn is the M, and offset 16 after "LevelComplate" is the 4.
  const Case cases[] = {
      {"a value byte of AdScale, with a generation before", "\"AdScale\" 0.", 12, '3', true},
      {"a key byte of isMusicOn", "isMusicOn", 2, 'm', true},
      {"a key byte of isMusicOn, no generation before", "isMusicOn", 2, 'm', false},
      {"a value byte of LevelComplate, no generation before", "\"LevelComplate\" 4", 16, '5', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(folder_.path());
    std::filesystem::create_directory(folder_.path());
    {
      UserDefault& store = reopen(path_);
      store.setIntegerForKey("LevelComplate", 4);
      store.setFloatForKey("AdScale", 0.5f);
      store.setBoolForKey("isMusicOn", true);
      store.setBoolForKey("isMusicOn", false);  // the generation before holds true
    }
    std::string bad = readFile(path_);
    const size_t at = bad.find(c.find);
    ASSERT_NE(at, std::string::npos) << bad;
    bad[at + c.offset] = c.now;
    writeFile(path_, bad);
    // Without the generation before, a damaged record has nowhere to come back from and must read
    // as absent.
    if (!c.previousKept) std::filesystem::remove(path_ + ".previous");

    LogRecorder log;
    UserDefault& store = reopen(path_);
    // Which record was hit is derived from the search text, so a new case has to name its key
    // there.
    const bool musicDamaged = std::string(c.find) == "isMusicOn";
    const bool levelDamaged = std::string(c.find).find("LevelComplate") != std::string::npos;
    EXPECT_FALSE(store.hasKey("ismusicOn")) << "a key never written";
    // The default of -1 was never stored, so it can only mean the record is gone; neither the
    // damaged 5 nor a guess may appear.
    EXPECT_EQ(store.getIntegerForKey("LevelComplate", -1), levelDamaged ? -1 : 4);
    EXPECT_EQ(store.getFloatForKey("AdScale", -1.0f), 0.5f)
        << "damaged, it comes from the generation before; whole, it stays";
    if (musicDamaged && !c.previousKept) {
      EXPECT_FALSE(store.hasKey("isMusicOn"));
    } else {
      // The last write was false and the generation before holds true, so true is expected exactly
      // when the music record was damaged.
      EXPECT_EQ(store.getBoolForKey("isMusicOn", true), musicDamaged) << "only a damaged record goes back";
    }
    ASSERT_EQ(log.lines().size(), 1u) << log.all();
    EXPECT_NE(log.lines()[0].find("1 lost"), std::string::npos) << log.all();
  }
}

TEST_F(UserDefaultTest, ASaveOverAStoreThatAKillLeftAsOneFileWithItsPreviousGenerationLeavesNoSpareName) {
  reopen(path_).setIntegerForKey("LevelComplate", 3);
  // Frees the name, because create_hard_link fails if the new name already exists.
  std::filesystem::remove(path_ + ".previous");
  std::filesystem::create_hard_link(path_,
                                    path_ + ".previous");  // where a kill between the two renames leaves it
  UserDefault& store = reopen(path_);
  // POSIX rename does nothing, yet reports success, when both names are links to the same file. A
  // save that relied on rename alone to move the store aside would leave an extra name in the
  // folder.
  store.setIntegerForKey("LevelComplate", 4);
  EXPECT_EQ((std::vector<std::string>{"settings.txt", "settings.txt.previous"}), folder_.names());
  EXPECT_EQ(readSettingsFile(readFile(path_ + ".previous")).values["LevelComplate"].text, "3");
  EXPECT_EQ(reopen(path_).getIntegerForKey("LevelComplate"), 4);
}

TEST_F(UserDefaultTest, TwoWritersOfOneStoreNeverLeaveADamagedFileBehind) {
  {
    UserDefault& store = reopen(path_);
    store.setIntegerForKey("LevelComplate", 1);
  }
  // Two player processes on the same data folder, each saving its own stream of changes; a
  // shared temporary file would have one rename the other's half-written bytes into place.
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      alarm(20);
      // Each child uses a store object of its own and writes only its own key.
      UserDefault store;
      store.setStorePath(path_);
      const std::string key = "writer " + std::to_string(w);
      // The value grows by 7 bytes a write, from 0 to 2093, so the file's length keeps changing
      // and a mix of two saves would fail its checks.
      for (int j = 0; j < 300; ++j)
        store.setStringForKey(key, std::string(static_cast<size_t>(j * 7), 'a' + w));
      // _exit skips the destructors, so a child does not delete the scratch folder that the parent
      // and the other writer still use.
      _exit(0);
    }
  }
  int damaged = 0, reads = 0;
  for (bool running = true; running;) {
    running = false;
    // With WNOHANG, waitpid returns 0 while a child runs, and its pid or -1 once it has ended. The
    // read below comes after this check, so the last round reads the file once more with both
    // writers finished.
    for (const pid_t writer : writers) running = running || waitpid(writer, nullptr, WNOHANG) == 0;
    const std::string text = readFile(path_);
    ++reads;
    // Checks that the file is whole at each read, not which writer's values it holds.
    damaged += !readSettingsFile(text).whole();
  }
  EXPECT_EQ(damaged, 0) << "of " << reads << " reads while both wrote";
  LogRecorder log;
  reopen(path_);
  EXPECT_TRUE(log.lines().empty()) << log.all();
  for (const std::string& name : folder_.names()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(UserDefaultTest, RefusesAPathThatNamesNoFileAndKeepsTheCurrentOne) {
  UserDefault& store = reopen(path_);
  store.setIntegerForKey("LevelComplate", 2);
  LogRecorder log;
  // An empty path and one ending in a slash: neither names a file. Each refusal logs one line and
  // leaves both the path and the values in memory as they were.
  for (const std::string& bad : {std::string(), folder_.path() + "/"}) {
    EXPECT_FALSE(store.setStorePath(bad));
    EXPECT_EQ(store.storePath(), path_);
    EXPECT_EQ(store.getIntegerForKey("LevelComplate"), 2);
  }
  EXPECT_EQ(log.lines().size(), 2u) << log.all();
}

TEST_F(UserDefaultTest, TellsTheObserverOfEveryWriteWithItsTypeAndText) {
  struct Write {
    std::string key;
    SettingType type;
    std::string value;
    bool operator==(const Write&) const = default;
  };
  std::vector<Write> seen;
  UserDefault& store = reopen(path_);
  store.setObserver([&](const std::string& key, SettingType type, const std::string& value) {
    // Fixes the order: the store is updated first and the observer called second, so an observer
    // may read the new state.
    EXPECT_TRUE(UserDefault::getInstance().hasKey(key)) << "the observer sees the store after the write";
    seen.push_back({key, type, value});
  });
  // False is also what an absent key reads as, but the write must still be reported; the same goes
  // for the later 0.
  store.setBoolForKey("isMusicOn", false);
  store.setIntegerForKey("LevelComplate", 3);
  store.setStringForKey("name", "a \"b\"\n");
  store.setIntegerForKey("LevelComplate", 0);
  store.setFloatForKey("AdScale", 0.9713542f);
  // Strings arrive as the caller gave them, without the file's quotes and escapes, and the float
  // as the short decimal text that reads back to the same value.
  const std::vector<Write> expected = {{"isMusicOn", SettingType::Bool, "false"},
                                       {"LevelComplate", SettingType::Int, "3"},
                                       {"name", SettingType::String, "a \"b\"\n"},
                                       {"LevelComplate", SettingType::Int, "0"},
                                       {"AdScale", SettingType::Float, "0.9713542"}};
  // Stops the test on a wrong count, so the loop below cannot index past the end of seen.
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(seen[i] == expected[i]) << "write " << i << ": " << seen[i].key << " "
                                        << settingTypeName(seen[i].type) << " " << seen[i].value;
  }
}

}  // namespace
}  // namespace eng
