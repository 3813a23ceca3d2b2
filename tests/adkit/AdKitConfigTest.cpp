// The kit's option lists and the player's ad options: what they set, and errors that name the
// bad option.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "adkit/AdKitConfig.h"
#include "adkit/PlayerAdOptions.h"
#include "tests/adkit/RecordingListener.h"  // readable configs in failures

namespace adkit {
namespace {

using ::testing::HasSubstr;

// Compares the full description of each parsed list, so a case checks the defaults of the keys it
// leaves out as well as the values it sets.
TEST(AdKitOptions, ListsSetWhatTheySayAndLaterItemsWin) {
  struct Case {
    const char* options;
    const char* described;
  };
  // The empty list shows the defaults. A bare no-fill turns the three ad kinds and video to none
  // but leaves reward and close alone, and an interstitial=ready after it brings back just that
  // kind. Spaces around an item are ignored, and banner=no-fill means the same as banner=none.
  const Case cases[] = {
      {"", "banner=ready:100,interstitial=ready,rewarded=ready,reward=grant,video=ready,close=click"},
      {"banner=late:3:100,interstitial=ready,reward=grant",
       "banner=late:3:100,interstitial=ready,rewarded=ready,reward=grant,video=ready,close=click"},
      {"banner=fail:2.5, interstitial=late:1.5 ,rewarded=none,reward=deny,video=none,close=auto:4",
       "banner=fail:2.5,interstitial=late:1.5,rewarded=none,reward=deny,video=none,close=auto:4"},
      {"no-fill", "banner=none,interstitial=none,rewarded=none,reward=grant,video=none,close=click"},
      {"no-fill,interstitial=ready",
       "banner=none,interstitial=ready,rewarded=none,reward=grant,video=none,close=click"},
      {"banner=ready:64,banner=no-fill",
       "banner=none,interstitial=ready,rewarded=ready,reward=grant,video=ready,close=click"},
      {"banner=ready:5,banner=fail:2",
       "banner=fail:2,interstitial=ready,rewarded=ready,reward=grant,video=ready,close=click"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto config = parseAdKitConfig(c.options, &error);
    // An assertion, not an expectation: the lines below dereference the config, which is empty
    // when parsing fails.
    ASSERT_TRUE(config) << c.options << ": " << error;
    EXPECT_EQ(describeAdKitConfig(*config), c.described) << "options: " << c.options;
    // What is described reads back as the same behaviour.
    auto again = parseAdKitConfig(describeAdKitConfig(*config), &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(describeAdKitConfig(*again), c.described);
    // The description gives no height for a failing banner, so only comparing the configs
    // themselves could reveal a 5 left over from banner=ready:5,banner=fail:2.
    EXPECT_TRUE(*again == *config) << "options: " << c.options;
  }
}

TEST(AdKitOptions, BadItemIsNamedWithTheReasonAndChangesNothing) {
  struct Case {
    const char* options;
    const char* message;
  };
  // Messages are matched in part, so some cases give only the reason and others the quoted item
  // too. A trailing comma makes an empty last item, which is an error, although a wholly empty
  // list is accepted. Only the banner takes a height, so interstitial=late:2:100 is refused.
  const Case cases[] = {
      {"banner=late:3",
       "ad option 'banner=late:3': expected none, ready[:HEIGHT], late:SECONDS:HEIGHT or fail:SECONDS"},
      {"banner=late:x:100", "ad option 'banner=late:x:100': SECONDS must be a number >= 0, got 'x'"},
      {"banner=late:-1:100", "SECONDS must be a number >= 0, got '-1'"},
      {"banner=late:inf:100", "got 'inf'"},
      {"banner=ready:0", "HEIGHT must be a whole number of pixels from 1 to 4096, got '0'"},
      {"banner=late:3:1.5", "got '1.5'"},
      {"interstitial=late:2:100", "ad option 'interstitial=late:2:100': expected none, ready, late:SECONDS"},
      {"interstitial=ready,reward=maybe", "ad option 'reward=maybe': expected grant or deny"},
      {"video=yes", "ad option 'video=yes': expected ready or none"},
      {"close=auto:0", "auto-close needs SECONDS > 0"},
      {"close=later", "expected click or auto:SECONDS"},
      {"banner", "ad option 'banner': expected KEY=VALUE or no-fill"},
      {"bannner=ready", "ad option 'bannner=ready': unknown key"},
      {"banner=ready,", "ad option '': expected KEY=VALUE"},
  };
  for (const Case& c : cases) {
    // Starting from the defaults would hide a half-applied list: in
    // interstitial=ready,reward=maybe the first item is valid and equals the default. Here nothing
    // fills, so an interstitial set before the error shows up in the comparison below.
    AdKitConfig config = AdKitConfig::nothingFills();
    std::string error;
    EXPECT_FALSE(applyAdKitOptions(c.options, config, &error)) << c.options;
    EXPECT_THAT(error, HasSubstr(c.message)) << "options: " << c.options;
    EXPECT_EQ(config, AdKitConfig::nothingFills()) << "a bad list changed the config: " << c.options;
  }
}

// One config is carried through all the calls, so each option must leave alone what the earlier
// ones set until no-fill replaces it.
TEST(PlayerAdOptions, EachOptionSetsItsPartAndNoFillSilencesEverything) {
  AdKitConfig config;
  std::string error;
  ASSERT_TRUE(applyPlayerAdOption("--ads", "late:3:100", config, &error)) << error;
  ASSERT_TRUE(applyPlayerAdOption("--interstitial", "none", config, &error)) << error;
  ASSERT_TRUE(applyPlayerAdOption("--ad-close", "auto:3", config, &error)) << error;
  // The value late:3:100 is split: the 3 seconds belong to the banner's fill, the 100 pixels to a
  // field of their own.
  EXPECT_EQ(config.banner, Fill::late(3));
  EXPECT_EQ(config.bannerHeightPixels, 100);
  EXPECT_EQ(config.interstitial, Fill::noFill());
  EXPECT_EQ(config.autoCloseSeconds, 3);

  // The comparison covers the whole config, not just the banner: for this option no-fill reaches
  // the other ad kinds as well.
  ASSERT_TRUE(applyPlayerAdOption("--ads", "no-fill", config, &error)) << error;
  EXPECT_EQ(config, AdKitConfig::nothingFills());
  // Single parts can still be changed after no-fill. This option takes a list of KEY=VALUE items,
  // where --ads takes a single value.
  ASSERT_TRUE(applyPlayerAdOption("--adkit", "video=ready,reward=deny", config, &error)) << error;
  EXPECT_TRUE(config.videoReady);
  EXPECT_FALSE(config.rewardGranted);
  EXPECT_TRUE(isPlayerAdOption("--rewarded"));
  EXPECT_FALSE(isPlayerAdOption("--seconds"));
}

TEST(PlayerAdOptions, BadValuesNameTheOption) {
  struct Case {
    const char* name;
    const char* value;
    const char* message;
  };
  // Errors speak in the words of the command line: --ads 'late:3', not banner=late:3. Only
  // --adkit, whose value is itself a list, keeps the item's own message behind the option name. A
  // comma in a single value is refused, so --ads cannot set video on the side.
  const Case cases[] = {
      {"--ads", "late:3",
       "--ads 'late:3': expected no-fill, none, ready[:HEIGHT], late:SECONDS:HEIGHT or fail:SECONDS"},
      {"--ads", "nothing", "--ads 'nothing': expected no-fill, none, ready[:HEIGHT]"},
      {"--ads", "late:3:0", "--ads 'late:3:0': HEIGHT must be a whole number"},
      {"--interstitial", "sometimes", "--interstitial 'sometimes': expected none, ready"},
      {"--ads", "ready,video=none", "--ads 'ready,video=none': takes one value, without commas"},
      {"--adkit", "banner=soon", "--adkit: ad option 'banner=soon': expected none"},
      {"--advert", "ready", "--advert: not an ad option"},
  };
  for (const Case& c : cases) {
    AdKitConfig config;
    std::string error;
    EXPECT_FALSE(applyPlayerAdOption(c.name, c.value, config, &error)) << c.name << " " << c.value;
    EXPECT_THAT(error, HasSubstr(c.message));
    // A refused option must leave the config at its defaults, even when part of the value was
    // good, as in late:3:0.
    EXPECT_EQ(config, AdKitConfig{});
  }
  // The usage and the error give --ads the same words.
  EXPECT_THAT(playerAdOptionsUsage(),
              HasSubstr("--ads no-fill|none|ready[:HEIGHT]|late:SECONDS:HEIGHT|fail:SECONDS"));
}

}  // namespace
}  // namespace adkit
