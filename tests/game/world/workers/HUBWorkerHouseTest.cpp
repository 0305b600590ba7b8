/*
 * Checks how a HUB worker's house passes from covered to repaired and then takes a choice of
 * resource for its worker. The fixture builds a hub, a worker with his house and one tree, then
 * computes paths so that wood can be offered. The tests drive house and worker by hand through
 * Init, Revive, Validate and AffectationChosen, and read the outcome from the payment switch, the
 * layer, the info bubble and the save. The order matters: payment opens once both are revived, and
 * a choice needs a refreshed list.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/ui/Fader.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/needs/WorldBuildingInfoBuble.h"
#include "game/world/workers/AffectationUI.h"
#include "game/world/workers/HUB_Worker.h"
#include "game/world/workers/Revivable_HUBWorkerHouse.h"
#include "tests/game/economy/hub/HubTestSupport.h"

namespace game::testing_support {
namespace {

class HUBWorkerHouseTest : public HubTest {
 protected:
  void SetUp() override {
    eng::DataErrors errors;
    // InfoShown reads the alpha through m_Group, so the template carries a Fader beside the
    // bubble.
    m_InfoTemplate = library.AddTemplate("info", R"({"name": "Info", "components": [{"type": "Fader"},
        {"type": "WorldBuildingInfoBuble", "m_Group": "."}]})", errors);
    EXPECT_EQ(errors.Count(), 0u);
    hub = &MakeHub();
    auto pair = MakeWorker({-8, 0, 0}, {0, 0, 8});
    worker = pair.worker;
    house = pair.house;
    Frame(kDt);
    infoBubble = house->GetInfoUI();
    ASSERT_NE(infoBubble, nullptr);
    // The tree is placed before ComputePaths, so the paths take it into account.
    MakeResource("Tree", {6, 0, -6}, {{2, 1}});
    manager->Activate();
    manager->ComputePaths();
  }
  int Layer() const { return house->GetObject().Layer(); }
  bool InfoShown() const { return infoBubble->m_Group->m_Alpha > 0.5f; }

  HUB* hub = nullptr;
  HUB_Worker* worker = nullptr;
  Revivable_HUBWorkerHouse* house = nullptr;
  WorldBuildingInfoBuble* infoBubble = nullptr;
};

TEST_F(HUBWorkerHouseTest, ItCanBePaidOnlyOnceItAndItsWorkerAreBothRevived) {
  EXPECT_FALSE(house->m_NeedCurrency->IsEnabled());
  house->Init(true);  // the house is covered, its worker still stranded
  EXPECT_FALSE(house->m_NeedCurrency->IsEnabled());
  EXPECT_EQ(Layer(), eng::Layers::ByName("Trigger"));
  worker->Revive(false);
  EXPECT_TRUE(house->m_NeedCurrency->IsEnabled());
  EXPECT_EQ(Layer(), eng::Layers::ByName("NeedCurrency"));
}

TEST_F(HUBWorkerHouseTest, AStrandedWorkersHouseOnlyShowsItsInfoBubble) {
  house->Init(true);
  house->OnEnter();
  // Half a second lets the fade carry the alpha past the 0.5 threshold.
  Seconds(0.5f);
  EXPECT_TRUE(InfoShown());
  // A missing panel passes as well as a hidden one.
  EXPECT_FALSE(house->GetAffectationUI() && house->GetAffectationUI()->IsShown());
  house->OnExit();
  Seconds(0.5f);
  EXPECT_FALSE(InfoShown());
}

TEST_F(HUBWorkerHouseTest, TheRepairClearsTheChoiceUnlocksTheUpgradeAndTheChoiceIsSaved) {
  house->Init(true);
  worker->Revive(true);
  Frame(kDt);
  EXPECT_FALSE(m_HouseUpgrade.IsUnlocked(house->GetObject()));
  house->Validate();
  EXPECT_TRUE(house->IsRepaired());
  // -1 stands for no choice; once a choice is made, its index in the offered list is saved, here 0
  // for wood.
  EXPECT_EQ(save->GetObjectIndex(Revivable_HUBWorkerHouse::c_AffectationSaveKey, house->GetObject(), false), -1);
  EXPECT_TRUE(m_HouseUpgrade.IsUnlocked(house->GetObject()));
  EXPECT_EQ(Layer(), eng::Layers::ByName("Trigger"));
  EXPECT_EQ(worker->m_Stack->GetMaxCapacity(), 5);
  // The upgrade acts on the worker's stack at once, with no frame in between: 5 becomes 8.
  house->Upgrade();
  EXPECT_EQ(worker->m_Stack->GetMaxCapacity(), 8);
  int affectations = 0;
  house->onWorkerAffectation.Connect(*house, [&] { ++affectations; });
  house->RefreshAffectationList();
  ASSERT_EQ(house->GetAffectationCurrencies().size(), 1u);  // wood only: no gold to reach
  house->AffectationChosen(3);                                // not on the panel: ignored
  EXPECT_EQ(affectations, 0);
  house->AffectationChosen(0);
  EXPECT_EQ(affectations, 1);
  EXPECT_EQ(worker->GetCurrencyData(), &m_Wood);
  EXPECT_EQ(save->GetObjectIndex(Revivable_HUBWorkerHouse::c_AffectationSaveKey, house->GetObject(), false), 0);
}

}  // namespace
}  // namespace game::testing_support
