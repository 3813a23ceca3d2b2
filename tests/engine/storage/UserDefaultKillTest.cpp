// A writer process is killed with SIGKILL in the middle of a stream of settings writes, over and
// over; every write it reported as saved must read back afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "engine/storage/UserDefault.h"
#include "tests/engine/storage/SettingsTestSupport.h"

namespace eng {
namespace {

using testing_settings::LogRecorder;
using testing_settings::ScratchFolder;

// What the store should hold; write number j changes one of its four values.
struct Expected {
  bool flag = false;
  int32_t count = 0;
  float scale = 0.0f;
  std::string name;

  bool operator==(const Expected& other) const {
    return flag == other.flag && count == other.count &&
           std::bit_cast<uint32_t>(scale) == std::bit_cast<uint32_t>(other.scale) && name == other.name;
  }
};

std::ostream& operator<<(std::ostream& out, const Expected& e) {
  return out << "{flag " << e.flag << ", count " << e.count << ", scale " << e.scale << ", name of "
             << e.name.size() << " bytes}";
}

const char* const kFlagKey = "isMusicOn";
const char* const kCountKey = "LevelComplate";
const char* const kScaleKey = "Ad \"Scale\"\n";
const char* const kNameKey = "name \xf0\x9f\x8d\x9d";

std::string nameFor(uint32_t j) {
  return "write " + std::to_string(j) + std::string(j % 50, '\n') + "\"\\ end";
}

void apply(Expected& e, uint32_t j) {
  switch (j % 4) {
    case 0:
      e.flag = (j / 4) % 2 == 1;
      break;
    case 1:
      e.count = static_cast<int32_t>(j * 2654435761u);
      break;
    case 2:
      e.scale = static_cast<float>(j) / 3.0f;
      break;
    case 3:
      e.name = nameFor(j);
      break;
  }
}

void perform(UserDefault& store, uint32_t j) {
  switch (j % 4) {
    case 0:
      store.setBoolForKey(kFlagKey, (j / 4) % 2 == 1);
      break;
    case 1:
      store.setIntegerForKey(kCountKey, static_cast<int32_t>(j * 2654435761u));
      break;
    case 2:
      store.setFloatForKey(kScaleKey, static_cast<float>(j) / 3.0f);
      break;
    case 3:
      store.setStringForKey(kNameKey, nameFor(j));
      break;
  }
}

Expected readBack(const std::string& path) {
  UserDefault::resetInstance();
  UserDefault& store = UserDefault::getInstance();
  store.setStorePath(path);
  return {store.getBoolForKey(kFlagKey), store.getIntegerForKey(kCountKey), store.getFloatForKey(kScaleKey),
          store.getStringForKey(kNameKey)};
}

// Runs in the forked child: writes from `first` on and reports each saved write on `ack`.
[[noreturn]] void writeUntilKilled(const std::string& path, uint32_t first, int ack) {
  UserDefault::resetInstance();
  UserDefault& store = UserDefault::getInstance();
  if (!store.setStorePath(path)) _exit(3);
  for (uint32_t j = first; j < first + 1000000; ++j) {
    perform(store, j);  // saved before it returns
    if (write(ack, &j, sizeof j) != sizeof j) _exit(5);
  }
  _exit(0);
}

int temporaryFiles(const ScratchFolder& folder) {
  int n = 0;
  for (const std::string& name : folder.names()) n += name.rfind("settings.txt.tmp-", 0) == 0;
  return n;
}

bool readAck(int fd, uint32_t& j) {
  size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&j);
  while (got < sizeof j) {
    const ssize_t n = read(fd, bytes + got, sizeof j - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

TEST(UserDefaultKill, ReadsBackEveryAcknowledgedWriteAfterASigkillAtAnyMoment) {
  ScratchFolder folder;
  const std::string path = folder.file("settings.txt");
  std::mt19937 dice(20261223);
  Expected stored;  // what the file held when the round began
  uint32_t next = 0;
  int rounds = 0;
  int lostTail = 0;       // rounds where the kill landed after a save but before its report
  int killedMidSave = 0;  // rounds where the kill left a half-made temporary file behind
  const auto start = std::chrono::steady_clock::now();
  LogRecorder log;

  // Bounded both ways: enough rounds to land kills in every phase of a save, and never more
  // than about two seconds however slow the disk is.
  while (rounds < 150 &&
         (rounds < 10 || std::chrono::steady_clock::now() - start < std::chrono::seconds(2))) {
    ++rounds;
    const uint32_t acksBeforeKill = 1 + dice() % 12;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(20);  // a writer that hangs dies, and the round fails instead of hanging the run
      close(fds[0]);
      writeUntilKilled(path, next, fds[1]);
    }
    close(fds[1]);
    uint32_t last = 0;
    uint32_t acks = 0;
    while (acks < acksBeforeKill && readAck(fds[0], last)) ++acks;
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    killedMidSave += temporaryFiles(folder) > 0;
    for (uint32_t j; readAck(fds[0], j);) {
      last = j;
      ++acks;
    }
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "round " << rounds << ": the writer stopped by itself with status " << status;
    ASSERT_GE(acks, acksBeforeKill);
    ASSERT_EQ(last, next + acks - 1) << "acknowledgements arrive in order";

    Expected acknowledged = stored;
    for (uint32_t j = next; j <= last; ++j) apply(acknowledged, j);
    Expected oneMore = acknowledged;
    apply(oneMore, last + 1);
    const Expected read = readBack(path);
    if (read == oneMore && !(read == acknowledged)) {
      ++lostTail;
      ++last;
    } else {
      ASSERT_EQ(read, acknowledged) << "round " << rounds << ", last acknowledged write " << last;
    }
    ASSERT_TRUE(log.lines().empty()) << "round " << rounds << ":\n" << log.all();
    stored = read;
    next = last + 1;
  }
  UserDefault::resetInstance();
  // The killed writers' temporary files are swept away when the store is read again.
  for (const std::string& name : folder.names()) {
    EXPECT_TRUE(name == "settings.txt" || name == "settings.txt.previous") << "unexpected file " << name;
  }
  RecordProperty("rounds", rounds);
  RecordProperty("killedBetweenSaveAndReport", lostTail);
  RecordProperty("killedMidSave", killedMidSave);
}

// The repair of a damaged store, stopped by SIGKILL at each moment of it in turn: every stop
// leaves a store that reads back whole, with the progress the damage did not take.
int stopAtStep = 0;  // the writer kills itself at this step of its saves (in the forked child)
int stepsSeen = 0;
void killAtStep(const char*) {
  if (++stepsSeen == stopAtStep) raise(SIGKILL);
}

TEST(UserDefaultKill, AKillAtAnyMomentOfARepairLeavesTheRepairedProgressOrTheDamagedFileToRepairAgain) {
  ScratchFolder folder;
  const std::string path = folder.file("settings.txt");
  int kills = 0;
  for (stopAtStep = 1; stopAtStep < 100; ++stopAtStep) {
    SCOPED_TRACE("killed at step " + std::to_string(stopAtStep));
    std::filesystem::remove_all(folder.path());
    std::filesystem::create_directory(folder.path());
    {
      UserDefault::resetInstance();
      UserDefault& store = UserDefault::getInstance();
      store.setStorePath(path);
      store.setBoolForKey("isGameLaunchFirstTime", true);
      store.setIntegerForKey("LevelComplate", 4);
      store.setBoolForKey("isMusicOn", false);
      store.setFloatForKey("AdScale", 1.0f);
    }
    std::filesystem::resize_file(path, 60);  // cut in the middle of its second record

    LogRecorder log;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(20);
      stepsSeen = 0;
      UserDefault::setStepHookForTest(killAtStep);
      UserDefault::resetInstance();
      UserDefault::getInstance().setStorePath(path);  // repairs, and saves the repair
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "status " << status;

    // The next start, repairing again if the kill came before the repaired store was in place.
    UserDefault::resetInstance();
    UserDefault& store = UserDefault::getInstance();
    store.setStorePath(path);
    EXPECT_TRUE(store.getBoolForKey("isGameLaunchFirstTime")) << "not a first launch";
    EXPECT_EQ(store.getIntegerForKey("LevelComplate"), 4);
    EXPECT_FALSE(store.getBoolForKey("isMusicOn", true));
    const size_t linesAtNextStart = log.lines().size();
    EXPECT_LE(linesAtNextStart, 1u) << log.all();
    UserDefault::resetInstance();
    UserDefault::getInstance().setStorePath(path);
    EXPECT_EQ(log.lines().size(), linesAtNextStart) << "once repaired, the store reads whole:\n" << log.all();
    if (!killed) break;
    ++kills;
  }
  EXPECT_GE(kills, 4) << "a repair passes the copy, the new file, its rename and the folder";
  UserDefault::resetInstance();
  for (const std::string& name : folder.names()) {
    EXPECT_TRUE(name == "settings.txt" || name == "settings.txt.previous" ||
                name.rfind("settings.txt.corrupt-", 0) == 0)
        << "unexpected file " << name;
  }
  RecordProperty("kills", kills);
}

}  // namespace
}  // namespace eng
