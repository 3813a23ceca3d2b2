// Reading the deployment settings: the committed file, bad lines, and where the AppLovin key
// comes from (it is never in the file, and never in an error message; only a test deployment
// runs without one).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/app/DeploymentSettings.h"
#include "tests/support/PrintableText.h"

namespace {

// 40 + 1 + 40 + 5 = 86 characters, the required length, using letters of both cases, digits, a
// hyphen and an underscore.
const std::string kRealLookingKey = std::string(40, 'a') + "-" + std::string(40, 'B') + "_1234";  // 86

const char* kGoodFile =
    "# comment\n"
    "host_activity_class = com/example/game/AppActivity\n"
    "\n"
    "store_page_url = https://store.example/game\n"
    "developer_page_url = https://store.example/dev\n"
    "privacy_policy_url = https://example.org/privacy\n"
    "applovin_key_file = local.key\n"
    "ad_unit.home = unit-home\n"
    "ad_unit.gameover = unit-gameover\n"
    "ad_unit.rewarded = unit-rewarded\n"
    "ad_unit.video = video\n";

// What the committed development deployment says of itself.
const std::string kTestFile = std::string(kGoodFile) + "test_deployment = yes\n";

// Stands in for the environment and the disk, so a key on the developer's machine cannot change a
// result. An empty one means no variable is set and every key file is missing.
struct FakeSources {
  std::map<std::string, std::string> env;
  std::map<std::string, std::string> files;
  // Looked up before files, so a path listed in both reads as unreadable.
  std::map<std::string, eng::BoundedRead> unreadable;

  // The returned functions keep a pointer to this object, so it must outlive them. They look in
  // the maps at each call and therefore see entries added later.
  SecretSources sources() const {
    SecretSources s;
    s.getenv = [this](const char* name) -> std::optional<std::string> {
      auto it = env.find(name);
      if (it == env.end()) return std::nullopt;
      return it->second;
    };
    s.readFile = [this](const std::string& path) {
      eng::BoundedRead read;
      if (auto bad = unreadable.find(path); bad != unreadable.end()) return bad->second;
      auto it = files.find(path);
      if (it == files.end()) {
        // Missing is kept apart from other read problems because only a missing key file lets a
        // test deployment fall back to the development key.
        read.problem = eng::BoundedRead::Problem::Missing;
      } else {
        read.bytes = it->second;
      }
      return read;
    };
    return s;
  }
};

std::optional<DeploymentSettings> parse(const std::string& text, const FakeSources& fake,
                                        std::string* error) {
  // The third argument is the folder a relative key file is looked up in, so local.key becomes
  // /deploy/local.key in the fake files and in the errors.
  return ParseDeploymentSettings(text, "deployment.ini", "/deploy", fake.sources(), error);
}

TEST(DeploymentSettings, TheCommittedFileReadsWithTheDevelopmentKey) {
  FakeSources none;
  std::string error;
  // The settings file is the real one from the deploy folder, while the key sources are empty. It
  // can read only because it declares itself a test deployment.
  auto settings = LoadDeploymentSettings(std::string(DEPLOY_DIR) + "/deployment.ini", none.sources(), &error);
  ASSERT_TRUE(settings) << error;
  EXPECT_FALSE(settings->hostActivityClass.empty());
  EXPECT_TRUE(settings->testDeployment);
  EXPECT_TRUE(settings->appLovinKeyIsDevelopment);
  EXPECT_EQ(settings->appLovinKey.reveal(), kDevelopmentAppLovinKey);
  for (const char* placement : {"home", "gameover", "rewarded", "video"}) {
    EXPECT_FALSE(settings->adUnitId(placement).empty()) << placement;
  }
}

TEST(DeploymentSettings, TheDevelopmentKeyIsWellFormed) {
  EXPECT_TRUE(IsWellFormedAppLovinKey(kDevelopmentAppLovinKey));
  EXPECT_EQ(kDevelopmentAppLovinKey.size(), 86u);
}

TEST(DeploymentSettings, ReadsEverySetting) {
  FakeSources fake;
  std::string error;
  auto s = parse(kTestFile, fake, &error);
  ASSERT_TRUE(s) << error;
  EXPECT_EQ(s->hostActivityClass, "com/example/game/AppActivity");
  EXPECT_EQ(s->storePageUrl, "https://store.example/game");
  EXPECT_EQ(s->developerPageUrl, "https://store.example/dev");
  EXPECT_EQ(s->privacyPolicyUrl, "https://example.org/privacy");
  EXPECT_EQ(s->adUnitId("home"), "unit-home");
  EXPECT_EQ(s->adUnitId("video"), "video");
  // An unknown placement gives an empty id, not a failure. In the file itself, an unknown
  // placement is an error.
  EXPECT_EQ(s->adUnitId("elsewhere"), "");
}

TEST(DeploymentSettings, TakesTheKeyFromTheEnvironmentBeforeTheKeyFile) {
  FakeSources fake;
  const std::string other = std::string(86, 'z');
  // The trailing newline, as an editor would leave it, must not become part of the key: it would
  // make 87 characters.
  fake.files["/deploy/local.key"] = other + "\n";
  std::string error;
  auto fromFile = parse(kGoodFile, fake, &error);
  ASSERT_TRUE(fromFile) << error;
  EXPECT_EQ(fromFile->appLovinKey.reveal(), other);
  EXPECT_FALSE(fromFile->appLovinKeyIsDevelopment);

  // The key file is still there with its different key, so getting this one back proves the
  // environment wins.
  fake.env[kAppLovinKeyVariable] = kRealLookingKey;
  auto fromEnv = parse(kGoodFile, fake, &error);
  ASSERT_TRUE(fromEnv) << error;
  EXPECT_EQ(fromEnv->appLovinKey.reveal(), kRealLookingKey);
}

TEST(DeploymentSettings, RefusesAMalformedKeyWithoutShowingIt) {
  struct Case {
    const char* what;
    std::string key;
    const char* expected;
  };
  // The first two cases miss the length by one either way. The last two keep all 86 characters and
  // swap in one that is not allowed, so only the character check can refuse them.
  const Case cases[] = {
      {"85 characters", kRealLookingKey.substr(1), "it has 85 characters"},
      {"87 characters", kRealLookingKey + "x", "it has 87 characters"},
      {"a dot", kRealLookingKey.substr(0, 85) + ".", "another character"},
      {"a space", kRealLookingKey.substr(0, 40) + " " + kRealLookingKey.substr(41), "another character"},
  };
  for (const Case& c : cases) {
    FakeSources fake;
    fake.env[kAppLovinKeyVariable] = c.key;
    std::string error;
    EXPECT_FALSE(parse(kGoodFile, fake, &error)) << c.what;
    // The message names the variable so that the reader knows which source held the bad key.
    EXPECT_NE(error.find(kAppLovinKeyVariable), std::string::npos) << c.what << ": " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    // Looking for just the first 20 characters also catches a shortened excerpt of the key, which
    // a search for the whole key would miss.
    EXPECT_EQ(error.find(kRealLookingKey.substr(0, 20)), std::string::npos)
        << c.what << " shows the key: " << error;
  }
}

TEST(DeploymentSettings, NamesTheFileAndLineOfABadLine) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
  };
  const std::string good = kGoodFile;
  const Case cases[] = {
      {"no equals sign", good + "just words\n", "deployment.ini:12: expected 'name = value'"},
      {"unknown setting", good + "colour = red\n", "deployment.ini:12: unknown setting 'colour'"},
      {"set twice", good + "store_page_url = https://a.example/\n",
       "deployment.ini:12: 'store_page_url' is set twice"},
      {"a key in the file", good + "applovin_key = " + kRealLookingKey + "\n",
       "deployment.ini:12: the AppLovin key is a secret"},
      {"not https", "store_page_url = http://a.example/\n",
       "deployment.ini:1: store_page_url must be one https://"},
      {"a class path with dots", "host_activity_class = com.example.App\n",
       "deployment.ini:1: host_activity_class must"},
      {"unknown placement", "ad_unit.popup = x\n", "deployment.ini:1: unknown ad placement 'popup'"},
      {"missing setting", "host_activity_class = a/B\n",
       "deployment.ini: missing the setting 'store_page_url'"},
  };
  for (const Case& c : cases) {
    FakeSources fake;
    std::string error;
    EXPECT_FALSE(parse(c.text, fake, &error)) << c.what;
    // rfind from position 0 matches only at the start, so this checks the beginning of the message
    // and leaves its ending free.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.what << ": got \"" << error << "\"";
    EXPECT_EQ(error.find(kRealLookingKey), std::string::npos) << c.what;
  }
}

TEST(DeploymentSettings, RunsWithoutAKeyOnlyAsATestDeployment) {
  // A key file that exists but cannot be read. The text in why is expected at the end of the
  // error.
  eng::BoundedRead device;
  device.problem = eng::BoundedRead::Problem::NotRegular;
  device.why = "it is a character device, not a regular file";
  struct Case {
    const char* what;
    std::string text;
    bool keyFileIsADevice;
    std::string expectedError;  // empty: reads, on the development key
  };
  const std::string noKeyFileLine = "applovin_key_file = local.key\n";
  std::string withoutKeyFile = kGoodFile;
  // Takes out the whole line with its newline, so the file differs from the good one only in
  // naming no key file.
  withoutKeyFile.erase(withoutKeyFile.find(noKeyFileLine), noKeyFileLine.size());
  // The device case uses the test deployment on purpose: even there, a key file that is present
  // but unreadable is an error and does not fall back to the development key.
  const Case cases[] = {
      {"a release without its key file", kGoodFile, false,
       "/deploy/local.key: the AppLovin key file is missing; write the key there or give it in "
       "PASTA_APPLOVIN_KEY (a test deployment"},
      {"a release that names no key file", withoutKeyFile, false, "deployment.ini: no AppLovin key"},
      {"a release that says so", std::string(kGoodFile) + "test_deployment = no\n", false,
       "/deploy/local.key: the AppLovin key file is missing"},
      {"a test deployment without its key file", kTestFile, false, ""},
      {"a test deployment that names no key file", withoutKeyFile + "test_deployment = yes\n", false, ""},
      {"a key file that is a device", kTestFile, true,
       "/deploy/local.key: cannot read the AppLovin key file: it is a character device"},
      {"a bad test_deployment", std::string(kGoodFile) + "test_deployment = maybe\n", false,
       "deployment.ini:12: test_deployment must be yes or no"},
  };
  for (const Case& c : cases) {
    FakeSources fake;
    if (c.keyFileIsADevice) fake.unreadable["/deploy/local.key"] = device;
    std::string error;
    auto settings = parse(c.text, fake, &error);
    if (c.expectedError.empty()) {
      ASSERT_TRUE(settings) << c.what << ": " << error;
      EXPECT_TRUE(settings->appLovinKeyIsDevelopment) << c.what;
      EXPECT_EQ(settings->appLovinKey.reveal(), kDevelopmentAppLovinKey) << c.what;
    } else {
      EXPECT_FALSE(settings) << c.what;
      EXPECT_EQ(error.rfind(c.expectedError, 0), 0u) << c.what << ": got \"" << error << "\"";
    }
  }
}

TEST(DeploymentSettings, RefusesAKeyFileThatNeverEndsWithoutReadingIt) {
  // Uses the real file reading, since the point is how an actual device is treated. Only the
  // environment is replaced, because a key set on the machine would win before the file is looked
  // at.
  SecretSources sources = SecretSources::process();
  sources.getenv = [](const char*) { return std::optional<std::string>(); };
  std::string text = kTestFile;
  // Nine is the length of local.key. The absolute path is used as it stands, without /deploy in
  // front, as the expected error shows.
  text.replace(text.find("local.key"), 9, "/dev/zero");
  std::string error;
  EXPECT_FALSE(ParseDeploymentSettings(text, "deployment.ini", "/deploy", sources, &error));
  EXPECT_EQ(error,
            "/dev/zero: cannot read the AppLovin key file: it is a character device, not a regular file");
}

TEST(DeploymentSettings, ShowsOnlyAShortPrintableExcerptOfAGarbageLine) {
  const std::string garbage = "\x1b[2J\x07" + std::string(5000, '\xff') + "\x01 = \x02\x03\n";
  // The garbage reaches the message by different ways: as a setting name, as a placement name, and
  // as a name on a line after a valid file. All must stay within 160 printable characters.
  for (const std::string& line : {garbage, "ad_unit." + garbage, kGoodFile + std::string("\x1b[31m = 1\n")}) {
    FakeSources fake;
    std::string error;
    EXPECT_FALSE(parse(line, fake, &error));
    EXPECT_TRUE(test::IsShortPrintableText(error, 160));
  }
}

}  // namespace
