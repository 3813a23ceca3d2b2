// The player's stand-in for the host activity: it answers only the methods a device's activity
// has, and copies out only the game's own files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "hosts/player/DesktopHost.h"
#include "hosts/player/Trace.h"

namespace player {
namespace {
namespace fs = std::filesystem;

// The process id keeps test processes running at the same time out of each other's folders. It
// stays the same within a process, so `dir_` and the host's out folder, built by separate calls,
// agree.
fs::path testDir() { return fs::temp_directory_path() / ("pasta-host-" + std::to_string(getpid())); }

// Members are built in declaration order, so `trace_` must stay above `host_`, which is handed it
// on construction.
class DesktopHostTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "writable");
    // The writable path belongs to a process-wide singleton, so TearDown resets it lest a later
    // test inherit a deleted folder.
    eng::FileUtils::getInstance().setWritablePath((dir_ / "writable").string());
    std::ofstream(dir_ / "writable" / "Plumora_PS.png") << "picture";
    std::ofstream(dir_ / "outside.png") << "not the game's";
  }
  void TearDown() override {
    eng::FileUtils::getInstance().reset();
    fs::remove_all(dir_);
  }
  bool call(std::string_view cls, std::string_view method, std::string_view signature,
            std::vector<bridge::HostArg> args) {
    return host_.callStaticVoid(cls, method, signature, args);
  }
  int copies() {
    // Iterating over a folder that does not exist would throw, so no out folder counts as zero
    // copies.
    if (!fs::exists(dir_ / "out")) return 0;
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_ / "out")) n += e.is_regular_file();
    return n;
  }

  fs::path dir_ = testDir();
  Trace trace_;  // never opened: the host's trace lines go nowhere
  int asked_ = 0;
  // The player answers no to the first exit dialog and yes to the second.
  DesktopHost host_{"com/example/App", (testDir() / "out").string(), trace_,
                    [this](const std::string&) { return ++asked_ == 2; }};
};

TEST_F(DesktopHostTest, AnswersOnlyTheActivitysMethodsWithTheirSignatures) {
  // Each refused call has one thing wrong: in turn the class, the signature, a number passed where
  // a string is declared, and the method name.
  EXPECT_FALSE(call("com/example/Other", "AlertDialougeBox", "(I)V", {0}));
  EXPECT_FALSE(call("com/example/App", "AlertDialougeBox", "(J)V", {0}));
  EXPECT_FALSE(call("com/example/App", "callShare", "(Ljava/lang/String;)V", {1}));
  EXPECT_FALSE(call("com/example/App", "openCamera", "()V", {}));
  EXPECT_TRUE(call("com/example/App", "allLoadAd", "()V", {}));
  EXPECT_EQ(asked_, 0);
}

TEST_F(DesktopHostTest, QuitsOnlyWhenTheExitDialogIsConfirmed) {
  // The first dialog raises `asked_` to 1, which answers no; the second raises it to 2, which
  // answers yes.
  EXPECT_TRUE(call("com/example/App", "AlertDialougeBox", "(I)V", {0}));
  EXPECT_FALSE(host_.quitRequested());
  EXPECT_TRUE(call("com/example/App", "AlertDialougeBox", "(I)V", {0}));
  EXPECT_TRUE(host_.quitRequested());
}

TEST_F(DesktopHostTest, CopiesOutTheScreenshotButNothingFromOutsideTheWritableFolder) {
  const std::string cls = "com/example/App";
  EXPECT_TRUE(
      call(cls, "callShare", "(Ljava/lang/String;)V", {(dir_ / "writable" / "Plumora_PS.png").string()}));
  // This path starts at the writable folder, whereas callShare was given a full one. Both name the
  // same picture, so a count of 2 also shows that the second copy did not replace the first.
  EXPECT_TRUE(call(cls, "SaveImageToGallery", "(Ljava/lang/String;)V", {std::string("/Plumora_PS.png")}));
  EXPECT_EQ(copies(), 2);
  // True here means only that the method was answered; the unchanged count below shows that
  // nothing was copied.
  EXPECT_TRUE(call(cls, "callShare", "(Ljava/lang/String;)V", {(dir_ / "outside.png").string()}));
  // This path begins with the writable folder's own text but climbs out through "..", so comparing
  // prefixes alone would let it pass.
  EXPECT_TRUE(
      call(cls, "callShare", "(Ljava/lang/String;)V", {(dir_ / "writable" / ".." / "outside.png").string()}));
  EXPECT_TRUE(call(cls, "SaveImageToGallery", "(Ljava/lang/String;)V", {std::string("/../outside.png")}));
  EXPECT_TRUE(call(cls, "SaveImageToGallery", "(Ljava/lang/String;)V", {std::string("/missing.png")}));
  EXPECT_EQ(copies(), 2);
}

}  // namespace
}  // namespace player
