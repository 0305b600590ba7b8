/*
 * Builds small HUB economies, sound or broken on purpose, and compares the text HubCheck reports
 * for the level with what is expected. The tests run no frame: the check reads the objects as they
 * were built. An empty report means that the economy passed.
 */
#include <gtest/gtest.h>

#include "engine/data/DataError.h"
#include "game/economy/currency/WorldHUBCurrencyUI.h"
#include "game/economy/hub/HubCheck.h"
#include "tests/game/economy/hub/HubTestSupport.h"

namespace game::testing_support {
namespace {

class HubCheckTest : public HubTest {
 protected:
  // The HUB's label with three rows and `_Placements` placements for it.
  void GiveLabel(HUB& _Hub, int _Placements) {
    // The batch holds back creation until the function returns, when the label has its rows and
    // the HUB has its label.
    eng::World::CreationBatch batch(world);
    auto& label = world.CreateObject("Label", &_Hub.GetObject()).AddComponent<WorldHUBCurrencyUI>();
    for (int i = 0; i < 3; ++i) label.m_Lines.emplace_back(&world.CreateObject("Row" + std::to_string(i), &label.GetObject()));
    _Hub.m_CurrencyUI.Reset(&label);
    // Both placement lists get the same length, and the check wants one entry more than the label
    // has rows: 4 for these 3 rows.
    _Hub.m_CurrencyUILocalPos.assign(static_cast<std::size_t>(_Placements), glm::vec3(0, 3, 0));
    _Hub.m_CurrencyUIOffsets.assign(static_cast<std::size_t>(_Placements), glm::vec2(0));
  }
  std::string Check() {
    eng::DataErrors errors;
    HubCheck::Check(level->GetObject(), "planet.json", errors);
    return errors.ToString();
  }
};

TEST_F(HubCheckTest, ASoundHubEconomyPasses) {
  GiveLabel(MakeHub(), 4);
  MakeDepot({5, 0, 0});
  MakeWorker({-8, 0, 0}, {0, 0, 8});
  EXPECT_EQ(Check(), "");
}

TEST_F(HubCheckTest, EachProblemNamesTheFileAndTheObject) {
  // Each change below breaks one rule, and one report must name them together, so the check may
  // not stop at the first problem.
  HUB& hub = MakeHub();
  GiveLabel(hub, 3);
  hub.m_WorkerTargets.clear();
  FoodDepot& depot = MakeDepot({5, 0, 0});
  depot.m_CurrencyTypeAccepted = {{&m_Fish, 0}};
  auto pair = MakeWorker({-8, 0, 0}, {0, 0, 8});
  pair.worker->m_IsTemporaryRevivable = true;
  pair.house->m_Worker.Reset();
  const std::string report = Check();
  // The last three strings are the file name given to Check and the names MakeWorker gives its
  // objects.
  for (const char* expected : {"HUB.m_WorkerTargets has 0 waiting spots for 1 HUB workers",
                               "FoodDepot.m_CurrencyTypeAccepted/0/m_Value must be above 0",
                               "HUB_Worker.m_IsTemporaryRevivable must be false",
                               "Revivable_HUBWorkerHouse.m_Worker is empty", "HUB.m_CurrencyUILocalPos has 3 entries; the label's 3 rows need 4",
                               "planet.json", "HUBWorker_1", "HUBWorkerHouse_1"})
    EXPECT_NE(report.find(expected), std::string::npos) << expected << " not in:\n" << report;
}

TEST_F(HubCheckTest, WorkersWithoutAHubOrAHouseAreReported) {
  auto pair = MakeWorker({-8, 0, 0}, {0, 0, 8});
  // Just the worker's side of the link is cut; the house still points to him.
  pair.worker->m_House.Reset();
  const std::string report = Check();
  EXPECT_NE(report.find("HUB workers need a HUB"), std::string::npos) << report;
  EXPECT_NE(report.find("HUB_Worker.m_House is empty"), std::string::npos) << report;
}

}  // namespace
}  // namespace game::testing_support
