/*
 * Checks how remote config values are looked up and which source wins: the caller's default, the
 * publisher's values, the player's override file, then the command line options, each going over
 * the one before. A config reads its sources while it is constructed, so the tests write their
 * files and start capturing the log first. Bad entries are logged and leave the default in force.
 * Readiness is announced separately, on a later frame.
 */
#include "game/services/LocalRemoteConfig.h"

#include <fstream>

#include "ServicesTestSupport.h"
#include "engine/core/Log.h"

namespace game::services {
namespace {

class LocalRemoteConfigTest : public testing_support::ServicesTest {
 protected:
  std::filesystem::path OverrideFile(const std::string& json) {
    auto file = dir / "remote_config.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // config reads it. Opening it again replaces the earlier content.
    std::ofstream(file) << json;
    return file;
  }
};

TEST_F(LocalRemoteConfigTest, WithoutOverridesEveryValueIsTheCallersDefault) {
  // No override file has been written at this path, and its absence must not disturb the defaults.
  LocalRemoteConfig config(world, dir / "remote_config.json", {});
  EXPECT_TRUE(config.GetBool("B_NEW_TUTO_V31", true));
  EXPECT_FALSE(config.GetBool("B_SFX_IMPLEMENTATION", false));
  EXPECT_EQ(config.GetInt("I_TARGET_FRAMERATE", 60), 60);
  EXPECT_DOUBLE_EQ(config.Get<double>("F_RV_PROBAPROC_BAGBONUS", 0.4), 0.4);
}

TEST_F(LocalRemoteConfigTest, FileOverridesAndCommandLineWins) {
  auto file = OverrideFile(R"({"I_TARGET_FRAMERATE": 30, "B_SFX_IMPLEMENTATION": true, "F_GCD_GRIND_UPGRADE": 12,
                               "I_FIRST_INTERSTITIAL_SECONDS": 100})");
  // The first option also stands in the file: 100 there, 5 here, and 5 is read. The second is
  // written with an exponent, and 2.5e1 reads as 25.
  LocalRemoteConfig config(world, file, {"I_FIRST_INTERSTITIAL_SECONDS=5", "F_RV_DELAY_BAGBONUS=2.5e1", "B_NEW_TUTO_V31=false"});
  EXPECT_EQ(config.GetInt("I_TARGET_FRAMERATE", 60), 30);
  EXPECT_TRUE(config.GetBool("B_SFX_IMPLEMENTATION", false));
  EXPECT_DOUBLE_EQ(config.GetDouble("F_GCD_GRIND_UPGRADE", 20), 12.0);  // a whole number is a fine double
  EXPECT_EQ(config.GetInt("I_FIRST_INTERSTITIAL_SECONDS", 400), 5);
  EXPECT_DOUBLE_EQ(config.GetDouble("F_RV_DELAY_BAGBONUS", 90), 25.0);
  EXPECT_FALSE(config.GetBool("B_NEW_TUTO_V31", true));
  // A lookup of another type than the key's gives the default.
  EXPECT_EQ(config.GetInt("B_SFX_IMPLEMENTATION", 7), 7);
}

TEST_F(LocalRemoteConfigTest, ThePublishersValuesGoUnderThePlayersFileAndTheOptions) {
  const auto publisher = dir / "publisher_values.json";
  std::ofstream(publisher) << R"({"B_SFX_IMPLEMENTATION": true, "I_TARGET_FRAMERATE": 45, "F_GCD_GRIND_UPGRADE": 9})";
  auto file = OverrideFile(R"({"I_TARGET_FRAMERATE": 30, "F_GCD_GRIND_UPGRADE": 12})");
  // Each key is settled by a different source: the sound flag by the publisher, the frame rate by
  // the player's file (30 over 45), the upgrade value by the option (3 over 12 over 9).
  LocalRemoteConfig config(world, publisher, file, {"F_GCD_GRIND_UPGRADE=3"});
  EXPECT_TRUE(config.GetBool("B_SFX_IMPLEMENTATION", false)) << "served by the publisher";
  EXPECT_EQ(config.GetInt("I_TARGET_FRAMERATE", 60), 30) << "the player's file goes over it";
  EXPECT_DOUBLE_EQ(config.GetDouble("F_GCD_GRIND_UPGRADE", 20), 3.0) << "and the options over both";
  LocalRemoteConfig off(world, publisher, dir / "none.json", {"B_SFX_IMPLEMENTATION=false"});
  EXPECT_FALSE(off.GetBool("B_SFX_IMPLEMENTATION", false));
  // The shipped values turn the sound effects on.
  LocalRemoteConfig shipped(world, std::filesystem::path(OUTPOST_SOURCE_DIR) / "data/remote/publisher_values.json",
                            dir / "none.json", {});
  // The default passed is false, so true can only come from the shipped file.
  EXPECT_TRUE(shipped.GetBool("B_SFX_IMPLEMENTATION", false));
}

TEST_F(LocalRemoteConfigTest, BadValuesAreLoggedAndIgnored) {
  struct Case {
    const char* json;     // one override file entry
    const char* option;   // one --remote option
    const char* logged;   // what the warning says
  };
  // Each row gives one key a bad value twice, as JSON and as option text. 3000000000 is whole but
  // above the 32-bit limit of 2147483647, and 1,5 fails because a comma is no decimal point.
  const Case cases[] = {
      {R"("I_TARGET_FRAMERATE": 29.5)", "I_TARGET_FRAMERATE=29.5", "expected a 32-bit whole number"},
      {R"("I_TARGET_FRAMERATE": 3000000000)", "I_TARGET_FRAMERATE=3000000000", "expected a 32-bit whole number"},
      {R"("I_TARGET_FRAMERATE": "30")", "I_TARGET_FRAMERATE=thirty", "expected a 32-bit whole number"},
      {R"("B_SFX_IMPLEMENTATION": 1)", "B_SFX_IMPLEMENTATION=yes", "expected true or false"},
      {R"("F_GCD_GRIND_UPGRADE": "fast")", "F_GCD_GRIND_UPGRADE=1,5", "expected a number"},
      {R"("F_GCD_GRIND_UPGRADE": null)", "F_GCD_GRIND_UPGRADE=nan", "expected a number"},
      {R"("TARGET_FRAMERATE": 30)", "TARGET_FRAMERATE=30", "a key starting with B_, I_ or F_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    eng::LogCapture log;
    auto file = OverrideFile(std::string("{") + c.json + "}");
    LocalRemoteConfig config(world, file, {c.option});
    EXPECT_TRUE(config.Overrides().empty());
    // One warning for the file entry and one for the option. The checks below tell them apart: the
    // first names the file and the place in it, the second repeats the option.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(file.string() + " at /", eng::LogLevel::Warning));
    EXPECT_TRUE(log.Contains(std::string("--remote ") + c.option, eng::LogLevel::Warning));
    EXPECT_TRUE(log.Contains(c.logged, eng::LogLevel::Warning));
    EXPECT_EQ(config.GetInt("I_TARGET_FRAMERATE", 60), 60);
  }
  eng::LogCapture log;
  // The closing brace is missing, so the whole file is refused with an error and its 30 is not
  // used. An option without an equals sign costs just a warning.
  LocalRemoteConfig broken(world, OverrideFile("{\"I_TARGET_FRAMERATE\": 30"), {"NO_EQUALS_SIGN"});
  EXPECT_TRUE(log.Contains("not valid JSON", eng::LogLevel::Error));
  EXPECT_TRUE(log.Contains("expected KEY=VALUE", eng::LogLevel::Warning));
  EXPECT_EQ(broken.GetInt("I_TARGET_FRAMERATE", 60), 60);
}

TEST_F(LocalRemoteConfigTest, ReadyExactlyOnceOnTheFrameAfterStart) {
  LocalRemoteConfig config(world, {}, {});
  int ready = 0;
  // Connecting after construction is early enough, because the signal waits for the first frame.
  config.onInitialized.Connect([&] {
    ++ready;
    Note("ready")();
  });
  EXPECT_FALSE(config.Initialized());
  // Five frames, although one is enough, so that a second announcement would be noticed.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(config.Initialized());
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(heard, std::vector<std::string>{"ready@1"});
}

}  // namespace
}  // namespace game::services
