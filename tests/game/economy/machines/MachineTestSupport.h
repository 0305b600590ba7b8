/*
 * Adds to the upgrade scene what the machine tests need: widget templates, level records, and
 * builders for the two machines. SetUp prepares the records, MakeExtractor and MakeHourly build a
 * locked machine, and Working turns it into one that is paid for and running. Restart rebuilds the
 * scene around the same records, so a machine built again under the same name picks up its saved
 * state.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/physics/SphereVolume.h"
#include "game/economy/machines/Extractor.h"
#include "game/economy/machines/GenerateCurrency.h"
#include "game/economy/machines/GenerateCurrencyByHour.h"
#include "game/economy/machines/GenerateCurrencyByHourUI.h"
#include "game/economy/machines/GenerateCurrencyUI.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/upgrades/LevelUpgradeData.h"
#include "game/world/revive/Revivable_Prop.h"
#include "tests/game/economy/upgrades/UpgradeTestSupport.h"

namespace game::testing_support {

// The upgrade test scene (save store, planet, astronaut with 50 money) with the two level records
// of the machines and their widgets, and machines built as a planet builds them.
class MachineTest : public UpgradeTest {
 protected:
  void SetUp() override {
    // The base goes first: the code below uses its library, its currencies and the player's stack.
    UpgradeTest::SetUp();
    eng::DataErrors errors;
    stockUI = library.AddTemplate("stock_ui", R"({"name": "StockUI",
        "components": [{"type": "GenerateCurrencyUI", "m_Container": "./Container", "m_CurrencyAmount": "./Container/Amount",
                        "m_BackImage": "./Container", "m_NormalColor": "#000000", "m_GoldenColor": "#ffcc00"}],
        "children": [{"name": "Container", "components": [{"type": "UiImage"}],
                      "children": [{"name": "Amount", "components": [{"type": "Label"}]}]}]})",
                                  errors);
    hourlyUI = library.AddTemplate("hourly_ui", R"({"name": "HourlyUI",
        "components": [{"type": "GenerateCurrencyByHourUI", "m_Container": "./Container", "m_ClaimButton": "./Container/Button",
                        "m_Timer": "./Container/Time", "m_DisableText": "./Container/Text", "m_DisableTextFormat": "+%v gold"}],
        "children": [{"name": "Container", "children": [
            {"name": "Button", "components": [{"type": "UiImage"}, {"type": "Button"}]},
            {"name": "Time", "components": [{"type": "Label"}]}, {"name": "Text", "components": [{"type": "Label"}]}]}]})",
                                   errors);
    EXPECT_TRUE(stockUI && hourlyUI) << errors.ToString();
    // Each row is period in seconds, places and price. The row number is the level, and the price
    // is what it costs to reach that level, so 50 leads from level 0 to level 1.
    extractorData = Record("Extractor", {{6, 5, 0}, {5, 8, 50}, {4, 12, 150}});
    // For the hourly machine the second column is the size of the batch, 20 and then 30. Its
    // waiting time comes from m_NbHourToGenerate, not from the first column.
    hourlyData = Record("HourlyExtractor", {{0, 20, 0}, {0, 30, 200}});
    // Emptied so that an upgrade without money is not quietly paid with a ticket; a test that
    // wants one gives it.
    stack->SpendCurrency(*ticket, stack->GetCurrencyCount(*ticket));  // a new player's tickets
  }

  struct StepSpec {
    float frequency;
    float spots;
    int price;
  };
  // Builds a record and keeps it for the life of the fixture. The pointer it returns stays valid
  // when more records are added, since the vector moves the owning pointers and not the records.
  LevelUpgradeData* Record(const std::string& key, const std::vector<StepSpec>& steps) {
    auto data = std::make_unique<LevelUpgradeData>();
    data->m_SaveKey = key;
    for (const StepSpec& s : steps) {
      LevelUpgradeData::Step step;
      step.m_Values = {{LevelUpgrade::MACHINE_FREQUENCY, s.frequency}, {LevelUpgrade::MACHINE_SPOTS, s.spots}};
      // Prices are in money, the currency the player starts with 50 of.
      step.m_Need = {money, s.price};
      data->m_Steps.push_back(step);
    }
    records.push_back(std::move(data));
    return records.back().get();
  }

  // The machine object with its revivable, its need (5 wood) and its look; `setUp` fills the
  // machine's own fields before it is created.
  template <class M, class F>
  M& Make(const std::string& name, F setUp) {
    // Creation is held back until Make returns, so references and fields set below, setUp's
    // included, are in place when the components start.
    eng::World::CreationBatch batch(world);
    eng::Object& object = world.CreateObject(name, levelObject);
    auto& revivable = object.AddComponent<Revivable_Prop>();
    // Starts switched off; the machine turns it on when it is unlocked.
    object.AddComponent<eng::SphereVolume>().SetEnabled(false);
    auto& need = world.CreateObject("Need", &object).AddComponent<NeedCurrency>();
    need.m_Needs.push_back({.m_Data = wood, .m_Count = 5});
    need.m_SaveWithParent = true;
    eng::Object& look = world.CreateObject("Look", &object);
    auto& extractor = look.AddComponent<Extractor>();
    eng::Object& repaired = world.CreateObject("Repaired", &look);
    // Hidden at first, as the look of a machine that is not repaired yet.
    repaired.SetActive(false);
    extractor.m_RepairedModel.Reset(&repaired);
    auto& machine = object.AddComponent<M>();
    machine.m_Revivable.Reset(&revivable);
    machine.m_NeedCurrency.Reset(&need);
    machine.m_Extractor.Reset(&extractor);
    // Runs last, while the batch is still open, so it can also replace what was set above.
    setUp(machine);
    return machine;
  }
  // The name ties the object to its saved state: building with the same name after Restart gives
  // the same machine back.
  GenerateCurrency& MakeExtractor(const std::string& name = "Extractor_Wood") {
    return Make<GenerateCurrency>(name, [this](GenerateCurrency& m) {
      m.m_CurrencyData = wood;
      m.m_UpgradeData = extractorData;
      m.m_GenerateCurrencyUITemplate = stockUI;
    });
  }
  GenerateCurrencyByHour& MakeHourly(const std::string& name = "HourlyMine_Gold") {
    return Make<GenerateCurrencyByHour>(name, [this](GenerateCurrencyByHour& m) {
      m.m_CurrencyData = gold;
      m.m_UpgradeData = hourlyData;
      m.m_GenerateCurrencyByHourUITemplate = hourlyUI;
      // Four hours to fill, the period the hourly tests count with.
      m.m_NbHourToGenerate = 4;
    });
  }
  // Paid and working from a save: unlocked, at a level, revived on the first frame.
  template <class M>
  M& Working(M& machine, int level = 0) {
    // The order matters: unlocking and level go into the save first, the frame lets the machine
    // read them, and then the revival sets it working.
    machine.m_UpgradeData->Unlock(machine.GetObject());
    Save().SetObjectState(machine.m_UpgradeData->m_SaveKey, machine.GetObject(), false, level);
    Frame();
    machine.m_Revivable->Revive(true);
    return machine;
  }
  // The game scene goes (storing the save on its way out) and is built again, astronaut included.
  void Restart() {
    // Leaves earlier references to machines and zones pointing at objects that are gone, so build
    // them again afterwards. The records stay, as the fixture owns them.
    world.Destroy(*playerObject);
    world.Destroy(*levelObject);
    Close();
    Frame();
    BuildGame();
  }
  void Destroy(eng::Component& machine) {
    world.Destroy(machine.GetObject());
    // The frame lets the removal finish before a test builds another machine under the same name.
    Frame();
  }

  const eng::Template* stockUI = nullptr;
  const eng::Template* hourlyUI = nullptr;
  // Owns the records; extractorData and hourlyData only point into it.
  std::vector<std::unique_ptr<LevelUpgradeData>> records;
  LevelUpgradeData* extractorData = nullptr;
  LevelUpgradeData* hourlyData = nullptr;
};

}  // namespace game::testing_support
