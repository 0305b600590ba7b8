/*
 * Loads a folder of good and broken upgrade records and compares how two users of it react.
 * UpgradeCheck::Check reports the faults with their file and place, while
 * DeskManager::InitUpgrades drops what it cannot sell and logs it. SetUp writes the records as
 * JSON and loads them before each test, so both start from the same six upgrades.
 */
#include "game/economy/upgrades/UpgradeCheck.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/DataLibrary.h"
#include "game/economy/desk/DeskManager.h"
#include "game/economy/upgrades/UpgradeData.h"
#include "tests/support/TestFolder.h"

namespace game {
namespace {

// A data folder of upgrade records, some of them broken, as a designer could leave it.
class UpgradeCheckTest : public ::testing::Test {
 protected:
  void Write(const std::string& _Path, const std::string& _Json) {
    const std::filesystem::path file = folder / "data" / _Path;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // library reads it.
    std::ofstream(file) << _Json;
  }
  void SetUp() override {
    Write("records/Currencies/Money.json", R"({"type": "CurrencyData", "m_SaveKey": "Money", "m_IsSoftCurrency": true})");
    // _Extra comes after the default fields and may repeat one of them. E_NoSteps, for example,
    // has m_Steps twice, and the test relies on the later, empty list winning.
    const auto upgrade = [&](const std::string& _Id, const std::string& _Key, const std::string& _Extra) {
      Write("records/Upgrades/" + _Id + ".json", R"({"type": "UpgradeData", "m_SaveKey": ")" + _Key +
                                                     R"(", "m_CurrencyData": "Money", "m_Steps": [{"m_Amount": 0, "m_Value": 1}])" +
                                                     _Extra + "}");
    };
    upgrade("A_Speed", "Speed", "");
    upgrade("B_Life", "Life", R"(, "m_IsInfinite": true)");
    upgrade("C_Stacking", "Stacking", R"(, "m_IsInfinite": true)");
    // The letter prefixes set the order of the file names; A_Speed is expected to keep the key and
    // D_Again to be the duplicate.
    upgrade("D_Again", "Speed", "");
    upgrade("E_NoSteps", "Grinding", R"(, "m_Steps": [])");
    upgrade("F_Gems", "FireRate", R"(, "m_CurrencyData": "Gems")");
    // The result is not tested, as the folder is broken on purpose: no record defines Gems.
    library.Load(folder / "data");
  }

  testing_support::TestFolder folder{"upgrades"};
  eng::DataLibrary library;
};

TEST_F(UpgradeCheckTest, TheCheckerNamesEveryBrokenRecordWithItsFileAndPlace) {
  eng::DataErrors errors;
  EXPECT_FALSE(UpgradeCheck::Check(library, errors));
  const std::string text = errors.ToString();
  EXPECT_TRUE(errors.Contains("data/records/Upgrades/D_Again.json: /m_SaveKey: \"Speed\" is the key of another upgrade")) << text;
  EXPECT_TRUE(errors.Contains("data/records/Upgrades/E_NoSteps.json: /m_Steps: no step")) << text;
  EXPECT_TRUE(errors.Contains("data/records/Upgrades/F_Gems.json: /m_CurrencyData: no known currency kind")) << text;
  EXPECT_TRUE(errors.Contains("data/records/Upgrades/C_Stacking.json: /m_IsInfinite: \"Stacking\" must end")) << text;
  // An unusable record is reported twice: for its own fault, and because its key is then left
  // without an upgrade.
  EXPECT_TRUE(errors.Contains("no usable upgrade has the key \"Grinding\"")) << text;
  EXPECT_TRUE(errors.Contains("no usable upgrade has the key \"FireRate\"")) << text;
  EXPECT_FALSE(errors.Contains("B_Life")) << text;  // an endless oxygen upgrade is fine
}

// At run time the broken records are left out with an error each and the rest still sell.
TEST_F(UpgradeCheckTest, TheDeskLeavesOutWhatItCannotSell) {
  eng::World world;
  // Installed before the desk is created, so the records are within reach when InitUpgrades runs.
  library.Install(world);
  eng::LogCapture log;
  DeskManager& desk = world.CreateObject("DeskManager").AddComponent<DeskManager>();
  desk.InitUpgrades();
  std::vector<std::string> keys;
  for (const UpgradeData* data : desk.GetUpgrades()) keys.push_back(data->m_SaveKey);
  // The endless Stacking upgrade is an error for the checker but still sells here. Only D_Again,
  // E_NoSteps and F_Gems are dropped, which gives the three errors counted below.
  EXPECT_EQ(keys, (std::vector<std::string>{"Speed", "Life", "Stacking"}));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains("[DeskManager] data/records/Upgrades/E_NoSteps.json: /m_Steps", eng::LogLevel::Error));
  world.Shutdown();
}

}  // namespace
}  // namespace game
