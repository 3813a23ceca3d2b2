/*
 * Checks which addresses are passed to the host's handler and which are turned away with a log
 * line. The handler and the log sink are both process-wide, so the fixture puts them back after
 * each test. The expected path is validation first, then the handler, whose answer becomes the
 * result of openURL.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/UrlOpener.h"

namespace eng {
namespace {

// Collects log lines of every level, each with its level name in front, so a test can check
// severity and text together.
class UrlOpenerTest : public ::testing::Test {
 protected:
  UrlOpenerTest() {
    previousSink_ = Log::setSink([this](LogLevel level, std::string_view, std::string_view text) {
      lines_.push_back(std::string(logLevelName(level)) + " " + std::string(text));
    });
  }
  ~UrlOpenerTest() override {
    // The handlers set by the tests refer to their local variables, so none may outlive the test
    // that set it.
    UrlOpener::setHandler({});
    Log::setSink(std::move(previousSink_));
  }

  std::vector<std::string> lines_;
  Log::Sink previousSink_;
};

TEST_F(UrlOpenerTest, HandsAWebAddressToTheHostUnchanged) {
  std::vector<std::string> opened;
  UrlOpener::setHandler([&](const std::string& address) {
    opened.push_back(address);
    return true;
  });
  const std::vector<std::string> good = {
      "https://play.example.com/store/apps/details?id=com.example.pasta&hl=en",
      "http://example.com",
      "HTTPS://Example.COM/Privacy#top",
      "https://user@example.com:8443/a;b?c=d%20e",
      "https://example.com/$(reboot)'`;|&",  // harmless: it never reaches a shell
  };
  for (const std::string& address : good) EXPECT_TRUE(UrlOpener::openURL(address)) << address;
  EXPECT_EQ(opened, good);
  EXPECT_TRUE(lines_.empty()) << lines_.front();
}

TEST_F(UrlOpenerTest, RefusesAnythingButAnHttpAddressBeforeTheHostSeesIt) {
  struct Case {
    std::string address;
    const char* reason;
  };
  // The reasons also fix the order of the checks: the address with a leading space is reported for
  // the space, not for its scheme. A user name or a port alone does not count as a host. The last
  // address is 20 + 5000 = 5020 characters long.
  const std::vector<Case> bad = {
      {"", "empty"},
      {"file:///etc/passwd", "only http:// and https://"},
      {"javascript:alert(1)", "only http:// and https://"},
      {"market://details?id=com.example", "only http:// and https://"},
      {"www.example.com", "only http:// and https://"},
      {" https://example.com", "space or a control byte"},
      {"https://example.com/a b", "space or a control byte"},
      {"https://example.com/\nerror/forged: line", "space or a control byte"},
      {"https://", "names no host"},
      {"https:///path", "names no host"},
      {"https://user@/path", "names no host"},
      {"https://:80/", "names no host"},
      {"https://example.com/" + std::string(5000, 'a'), "longer than 4096"},
  };
  int calls = 0;
  // Counts the call and answers true, so an address that slipped through would fail both the
  // result check and the count.
  UrlOpener::setHandler([&](const std::string&) { return ++calls > 0; });
  for (const Case& c : bad) {
    lines_.clear();
    EXPECT_FALSE(UrlOpener::openURL(c.address)) << c.address;
    ASSERT_EQ(lines_.size(), 1u) << c.address;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(lines_[0].rfind("error openURL refused \"", 0), 0u) << lines_[0];
    EXPECT_NE(lines_[0].find(c.reason), std::string::npos)
        << "expected \"" << c.reason << "\" in " << lines_[0];
    EXPECT_EQ(lines_[0].find('\n'), std::string::npos) << "the address cannot break the log line";
  }
  EXPECT_EQ(calls, 0);
}

TEST_F(UrlOpenerTest, SaysSoWhenNoHostIsAttachedAndPassesOnTheHostsAnswer) {
  EXPECT_FALSE(UrlOpener::openURL("https://example.com/privacy"));
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("no host is attached"), std::string::npos) << lines_[0];

  // A host that says no must make openURL return false as well, even though the address is valid.
  UrlOpener::setHandler([](const std::string&) { return false; });
  EXPECT_FALSE(UrlOpener::openURL("https://example.com/privacy"));
  UrlOpener::Handler previous = UrlOpener::setHandler({});
  // setHandler returns the handler it replaces, here the lambda set just above.
  ASSERT_TRUE(previous);
  lines_.clear();
  EXPECT_FALSE(UrlOpener::openURL("https://example.com/privacy"));
  EXPECT_EQ(lines_.size(), 1u) << "the empty handler brings the default back";
}

}  // namespace
}  // namespace eng
