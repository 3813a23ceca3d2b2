// The values that belong to one deployment of the game rather than to its code: the host
// activity's class path, the web pages the main screen opens, the AppLovin key and the ad unit
// ids. They are read from deploy/deployment.ini (embedded into the library at build time); the
// AppLovin key is a secret and never sits in that file: it comes from the environment variable
// PASTA_APPLOVIN_KEY or from a local, uncommitted key file the ini names. Only a deployment that
// calls itself a test deployment ("test_deployment = yes") runs without one, on a fake
// development key; anywhere else a missing key is an error naming the file.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/BoundedRead.h"

// A secret string that cannot be printed by accident: no conversion, no stream operator. Only
// the one place that must hand it to the host calls reveal().
class SecretString {
 public:
  SecretString() = default;
  explicit SecretString(std::string value) : value_(std::move(value)) {}
  const std::string& reveal() const { return value_; }
  bool empty() const { return value_.empty(); }
  size_t size() const { return value_.size(); }

 private:
  std::string value_;
};

struct DeploymentSettings {
  std::string hostActivityClass;  // JNI class path, slash-separated: "com/pastakitchen/game/AppActivity"
  std::string storePageUrl;       // this game's store page
  std::string developerPageUrl;   // the maker's page of games
  std::string privacyPolicyUrl;
  SecretString appLovinKey;                      // always 86 characters of letters, digits, '-' and '_'
  bool testDeployment = false;                   // "test_deployment = yes": may run on the fake key
  bool appLovinKeyIsDevelopment = false;         // the fake development key is in use
  std::map<std::string, std::string> adUnitIds;  // placement ("home", "gameover", "rewarded", "video") -> id

  // The ad unit id of a placement; empty for a placement the deployment does not name.
  const std::string& adUnitId(std::string_view placement) const;
};

// The environment variable that carries the AppLovin key.
inline constexpr const char* kAppLovinKeyVariable = "PASTA_APPLOVIN_KEY";

// Stands for the key in builds that were given none. It is not a key of any account: ads
// requested with it fail, which is what development runs want.
inline constexpr std::string_view kDevelopmentAppLovinKey =
    "DEVELOPMENT-ONLY_fake-AppLovin-key_not-for-release_00000000000000000000000000000000000";

// True when `key` is exactly 86 characters of letters, digits, '-' and '_'.
bool IsWellFormedAppLovinKey(std::string_view key);

// The most a key file or a deployment file may hold.
inline constexpr size_t kMaxKeyFileBytes = 4096;
inline constexpr size_t kMaxDeploymentFileBytes = 64 * 1024;

// Where the key may come from, replaceable in tests: an environment lookup (nullopt: unset) and a
// file reader (at most kMaxKeyFileBytes; Problem::Missing: no such file).
struct SecretSources {
  std::function<std::optional<std::string>(const char* name)> getenv;
  std::function<eng::BoundedRead(const std::string& path)> readFile;
  static SecretSources process();  // the real environment and file system
};

// Parses the text of a deployment file. `fileName` names it in errors ("deployment.ini:7: ...");
// `baseDir` resolves a relative applovin_key_file. On a bad line, a missing or duplicated setting,
// a missing, unreadable or malformed key, returns nullopt with one clear message in `error` that
// never contains the key and shows at most a short, printable excerpt of a bad line.
std::optional<DeploymentSettings> ParseDeploymentSettings(std::string_view text, const std::string& fileName,
                                                          const std::string& baseDir,
                                                          const SecretSources& sources, std::string* error);

// Reads and parses a deployment file from disk.
std::optional<DeploymentSettings> LoadDeploymentSettings(const std::string& path,
                                                         const SecretSources& sources, std::string* error);

// Parses the deployment file built into the library (errors name the file it was built from).
std::optional<DeploymentSettings> ParseBuiltInDeployment(const SecretSources& sources, std::string* error);

// The deployment in force: the built-in deployment.ini, read on first use (an error there is logged
// once and leaves every setting empty), unless a host installed another with SetDeployment.
// The start hook reads it on the main thread, so that host threads only ever read it afterwards.
const DeploymentSettings& Deployment();
void SetDeployment(DeploymentSettings settings);
