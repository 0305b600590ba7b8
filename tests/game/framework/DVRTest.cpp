/*
 * Checks the remotely configurable values in DVR against a second, hand-written table, so that an
 * accidental change of a key, type or default fails a test. One test matches the entries of
 * DVR::All() with that table, one reads them with no override present, and one changes values
 * through a JSON file and command line strings. The fixture starts without services; a test that
 * needs them calls InstallServices, after writing whatever the file should contain.
 */
#include "game/framework/DVR.h"

#include <fstream>
#include <set>

#include "tests/game/framework/GameTestSupport.h"

namespace game {
namespace {

using Value = std::variant<bool, int, double>;

// One expected entry. The type is stated twice, by the letter and by the alternative the default
// holds, so both have to change together.
struct Row {
  // Not owned: points at a string literal or at a string kept in names below.
  const char* name;
  char type;  // B, I or F
  // The literal picks the alternative: 20.0 is stored as a double, 20 would be stored as an int.
  Value defaultValue;
};

// The published table, written out independently of the code: name, type, built-in default.
const std::vector<Row>& PublishedTable() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid between tests.
  static const std::vector<Row> rows = [] {
    std::vector<Row> r = {
        {"RESSOURCE_NEED_MULTIPLIER_ROUNDED", 'F', 1.2},
        {"RV_CHESTDIAMOND_REWARD_AMOUNT", 'I', 100},
        {"RV_CHESTWOOD_REWARD_AMOUNT", 'I', 100},
        {"RV_CHESTGOLD_REWARD_AMOUNT", 'I', 50},
        {"NO_METAL_NO_ENNEMIS", 'B', false},
        {"LINEAR_PROGRESSION_ON_OFF", 'B', false},
        {"OFFLINE_TIMER_BUBBLES_P1", 'B', false},
        {"OFFLINE_TIMER_BUBBLES_P2", 'B', false},
        {"NEW_TUTO_V31", 'B', true},
        {"REWARD_MISSION_COMPLETED", 'B', true},
        {"CLAIM_REWARD_ON_OFF", 'B', false},
        {"PULSING_VFX_MISSIONS_UI", 'B', true},
        {"ARROW_CHARACTER_TUTOMISSIONS", 'B', false},
        {"GCD_GRIND_UPGRADE", 'F', 20.0},
        {"RV_PROBAPROC_BAGBONUS", 'F', 0.4},
        {"RV_PROBAPROC_GOLDENBONUS", 'F', 0.2},
        {"RV_PROBAPROC_IAPBONUS", 'F', 0.1},
        {"RV_DELAY_BAGBONUS", 'F', 90.0},
        {"RV_DELAY_GOLDENBONUS", 'F', 90.0},
        {"RV_DELAY_IAPBONUS", 'F', 90.0},
        {"RV_BAGTHRESHOLD_BAGBONUS", 'F', 0.5},
        {"RV_BAGTHRESHOLD_GOLDENBONUS", 'F', 0.8},
        {"RV_BAGTHRESHOLD_IAPBONUS", 'F', 0.5},
        {"ADAPTATIVE_LOGIC_BAGUPGRADE_SPAWN", 'B', false},
        {"RV_ASTEROIDS_ON_OFF", 'B', true},
        {"RV_ASTEROIDS_STARTDELAY", 'F', 250.0},
        {"RV_ASTEROIDS_DELAY", 'F', 180.0},
        {"RV_SPOT_DELAY", 'F', 60.0},
        {"RV_HOVERBOARD_ACTIVATION", 'B', true},
        {"RV_PLACEMENT_OPTIMISATION_CHESTGOLD_CHESTDIAMOND", 'B', false},
        {"RV_HOVERBOARD_DURATION_MULTIPLIER", 'F', 1.0},
        {"RV_BAGTIMED_MULTIPLIER", 'F', 1.0},
        {"RV_SUITTIMED_DURATION_MULTIPLIER", 'F', 1.0},
        {"RV_GRINDTIMED_DURATION_MULTIPLIER", 'F', 1.0},
        {"FIRST_INTERSTITIAL_SECONDS", 'I', 400},
        {"INTERSTITIAL_FREQUENCY_SECONDS", 'I', 180},
        {"INTERSTITIAL_SECONDS_AFTER_RV", 'I', 400},
        {"INTERSTITIAL_TIMER_PERINSTALLS_VS_PERSESSIONS", 'B', true},
        {"IF_BRIDGE_BUILT_INTERSTITIAL_TIMER_CUT", 'B', false},
        {"DAILY_REWARDS_DAY_1", 'I', 100},
        {"DAILY_REWARDS_DAY_2", 'I', 200},
        {"DAILY_REWARDS_DAY_3", 'I', 2},
        {"DAILY_REWARDS_DAY_4", 'I', 300},
        {"DAILY_REWARDS_DAY_5", 'I', 400},
        {"DAILY_REWARDS_DAY_6", 'I', 4},
        {"DAILY_REWARDS_DAY_7", 'I', 1},
        {"FREE_RV_TICKETS", 'B', false},
        {"SPLASHSCREEN_DISPLAY_PLAYBUTTON", 'I', 2},
        {"INITIAL_META_MAP", 'B', false},
        {"TARGET_FRAMERATE", 'I', 60},
        {"SFX_IMPLEMENTATION", 'B', false},
    };
    for (const char* place : {"CENTERBUBBLE", "EASTCLOSEBUBBLE", "WESTCLOSEBUBBLE", "NORTHCLOSEBUBBLE", "SOUTHCLOSEBUBBLE",
                              "NORTHEASTBUBBLE", "NORTHWESTBUBBLE", "SOUTHEASTBUBBLE", "SOUTHWESTBUBBLE", "EASTFARBUBBLE",
                              "WESTFARBUBBLE", "NORTHFARBUBBLE", "SOUTHFARBUBBLE", "EASTBRIDGE", "SOUTHBRIDGE",
                              "NORTHCLOSEBRIDGE", "WESTCLOSEBRIDGE", "NORTHEASTBRIDGE", "FARNORTHBRIDGE", "FARWESTBRIDGE",
                              "SOUTHBARRICADE", "SOUTHEASTBARRICADE", "SPACESHIP"}) {
      static std::vector<std::string> names;  // keeps the built names alive for the rows
      // The rows keep raw pointers into these strings, and a reallocation could leave those
      // pointers dangling. The 23 places fit in 32 slots; a list longer than that needs a larger
      // reserve.
      names.reserve(32);
      names.push_back(std::string("W1_RESSOURCE_NEED_MUTLIPLIER_") + place);
      // EASTCLOSEBUBBLE is the one place with 0.5. Converting to std::string makes == compare
      // characters instead of two pointers.
      r.push_back({names.back().c_str(), 'F', std::string(place) == "EASTCLOSEBUBBLE" ? 0.5 : 1.2});
    }
    return r;
  }();
  return rows;
}

class DVRTest : public testing_support::GameTest {};

// Equal sizes plus a distinct entry for each row make this a one-to-one match: an entry of DVR
// that the table lacks fails the size check, and a row listed twice fails the insert into seen.
TEST_F(DVRTest, EveryValueHasThePublishedKeyTypeAndDefault) {
  const auto& table = PublishedTable();
  // 51 rows written out plus 23 built from the place names.
  ASSERT_EQ(table.size(), 74u);
  ASSERT_EQ(DVR::All().size(), table.size());
  std::set<std::string_view> seen;
  for (const Row& row : table) {
    SCOPED_TRACE(row.name);
    const DVR::Entry* entry = nullptr;
    for (const DVR::Entry& e : DVR::All())
      if (e.name == row.name) entry = &e;
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(seen.insert(entry->name).second);
    // For example 'F' and GCD_GRIND_UPGRADE give F_GCD_GRIND_UPGRADE, the form in which overrides
    // name a value.
    EXPECT_EQ(entry->key, std::string(1, row.type) + "_" + row.name);
    // Two variants are equal only if they hold the same alternative as well as the same value, so
    // this checks the type too.
    EXPECT_EQ(entry->defaultValue, row.defaultValue);
  }
}

TEST_F(DVRTest, ReadsGiveTheDefaultsWithoutOverridesAndWithoutServices) {
  // The second pass runs no frame after InstallServices, so it reads before the configuration has
  // reported ready, with no remote_config.json in the fresh folder.
  for (bool installed : {false, true}) {
    SCOPED_TRACE(installed ? "local services" : "no services");
    if (installed) InstallServices();
    for (const DVR::Entry& e : DVR::All()) EXPECT_EQ(e.read(), e.defaultValue) << e.key;
    // The typed values read as their type.
    int fps = DVR::TARGET_FRAMERATE;
    bool tutorial = DVR::NEW_TUTO_V31;
    double eastClose = DVR::W1_RESSOURCE_NEED_MUTLIPLIER_EASTCLOSEBUBBLE;
    EXPECT_EQ(fps, 60);
    EXPECT_TRUE(tutorial);
    EXPECT_DOUBLE_EQ(eastClose, 0.5);
  }
}

TEST_F(DVRTest, OverridesFromTheFileAndTheCommandLineAreReadOnEveryLookup) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the services are installed.
  std::ofstream(dir / "remote_config.json") << R"({"I_TARGET_FRAMERATE": 30, "F_GCD_GRIND_UPGRADE": 12.5})";
  InstallServices({"B_SFX_IMPLEMENTATION=true", "I_SPLASHSCREEN_DISPLAY_PLAYBUTTON=1"});
  EXPECT_EQ(DVR::TARGET_FRAMERATE.Get(), 30);
  EXPECT_DOUBLE_EQ(DVR::GCD_GRIND_UPGRADE.Get(), 12.5);
  EXPECT_TRUE(DVR::SFX_IMPLEMENTATION.Get());
  EXPECT_EQ(DVR::SPLASHSCREEN_DISPLAY_PLAYBUTTON.Get(), 1);
  EXPECT_FALSE(DVR::NO_METAL_NO_ENNEMIS.Get());  // untouched values keep their default

  // Nothing is cached: other services answer the next read.
  InstallServices({"I_TARGET_FRAMERATE=24"});
  // The file still says 30, so reading 24 also shows that a command line override beats the file.
  EXPECT_EQ(DVR::TARGET_FRAMERATE.Get(), 24);
  EXPECT_DOUBLE_EQ(DVR::GCD_GRIND_UPGRADE.Get(), 12.5);  // the file is read again by the new services
}

}  // namespace
}  // namespace game
