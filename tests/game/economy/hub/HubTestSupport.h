/*
 * Sets up the scene the HUB tests share and gives them builders for its parts. The constructor
 * prepares the currency kinds, the ground and the upgrade records; a test then calls MakeHub,
 * MakeDepot or MakeWorker for what it needs. Each builder fills its components inside a creation
 * batch, so they are complete when the batch closes. The built objects point to the records held
 * by the fixture, so a test can still change a record after building.
 */
#pragma once
// A small walkable planet with the HUB economy built in code: the save store, the level and the
// grindable manager of the harvest fixture, a navigation mesh over a disc, a HUB with two waiting
// spots, a food depot taking fish, and a HUB worker with his house. Kinds: wood, gold, fish, with
// real unit templates.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSurface.h"
#include "game/economy/hub/FoodDepot.h"
#include "game/economy/hub/HUB.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/upgrades/LevelUpgradeData.h"
#include "game/world/workers/HUB_Worker.h"
#include "game/world/workers/HUB_WorkerStack.h"
#include "game/world/workers/Revivable_HUBWorkerHouse.h"
#include "tests/game/economy/grinding/GrindTestSupport.h"

namespace game::testing_support {

class HubTest : public GrindTest {
 protected:
  HubTest() {
    eng::DataErrors errors;
    m_Gold.m_SaveKey = "Gold";
    // The trigger path "." names the unit's own object, which carries the SphereVolume.
    m_Gold.m_Template = library.AddTemplate("gold_unit", R"({"name": "Gold", "components": [
        {"type": "SphereVolume"}, {"type": "Currency", "m_Trigger": "."}]})", errors);
    m_Fish.m_SaveKey = "Fish";
    m_Fish.m_Template = library.AddTemplate("fish_unit", R"({"name": "Fish", "components": [
        {"type": "SphereVolume"}, {"type": "Currency", "m_Trigger": "."}]})", errors);
    EXPECT_EQ(errors.Count(), 0u);
    // This order matters to tests: a reloaded HUB hands its kinds out in it, Wood before Gold,
    // whatever order they were delivered in.
    level->m_LevelCurrencies = {&m_Wood, &m_Gold, &m_Fish};
    {
      // The mesh bakes when it is created: its ground must be there first.
      eng::World::CreationBatch batch(world);
      eng::Object& ground = world.CreateObject("Ground", &level->GetObject());
      ground.GetTransform().SetPosition({0, -0.5f, 0});
      auto& surface = ground.AddComponent<eng::NavSurface>();
      surface.m_Cylinder = true;
      surface.m_Radius = 30;
      surface.m_Height = 1;
      level->GetObject().AddComponent<eng::NavMesh>();
    }
    // The position of a value is its level: this HUB holds 20 at level 0 and 40 at level 1.
    Upgrade(m_HubUpgrade, "HUBUpgrade", LevelUpgrade::HUB_CAPACITY, {20, 40}, true);
    Upgrade(m_DepotUpgrade, "DepotUpgrade", LevelUpgrade::HUB_FOOD_DEPOT_CAPACITY, {100, 200}, true);
    // Unlike the other two, the house's record starts locked.
    Upgrade(m_HouseUpgrade, "HouseUpgrade", LevelUpgrade::HUB_WORKER_CAPACITY, {5, 8}, false);
  }

  // Adds one step for each value, with no price, so a test can upgrade without giving money first.
  // Steps are appended: a second call on the same record would lengthen it, not replace it.
  static void Upgrade(LevelUpgradeData& data, const std::string& _Key, LevelUpgrade _Kind, std::vector<float> _Values, bool _AtStart) {
    data.m_SaveKey = _Key;
    data.m_UnlockedAtStart = _AtStart;
    for (float value : _Values) data.m_Steps.push_back({{{_Kind, value}}, {}});
  }

  // Builds a HUB with two waiting spots and its upgrade record. The name is fixed, so a HUB built
  // after a reload finds the amounts saved by the one before.
  HUB& MakeHub(const glm::vec3& _Position = {0, 0, 0}) {
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject("HUB", &level->GetObject());
    root.GetTransform().SetPosition(_Position);
    HUB& hub = root.AddComponent<HUB>();
    hub.m_UpgradeData = &m_HubUpgrade;
    for (int i = 0; i < 2; ++i) {
      eng::Object& spot = world.CreateObject("Spot" + std::to_string(i), &root);
      // The spots lie at local x -2 and 2, both at z -2; their order in m_WorkerTargets is the
      // order they are locked in.
      spot.GetTransform().SetLocalPosition({-2.f + 4.f * static_cast<float>(i), 0, -2});
      hub.m_WorkerTargets.emplace_back(&spot);
    }
    return hub;
  }

  FoodDepot& MakeDepot(const glm::vec3& _Position, int _FillSteps = 4) {
    eng::World::CreationBatch batch(world);
    eng::Object& root = world.CreateObject("FoodDepot", &level->GetObject());
    root.GetTransform().SetPosition(_Position);
    FoodDepot& depot = root.AddComponent<FoodDepot>();
    depot.m_UpgradeData = &m_DepotUpgrade;
    depot.m_FoodQuantityTakenPerWorker = 10;
    depot.m_CurrencyTypeAccepted = {{&m_Fish, 10}};
    // The fill steps are plain child objects; a test picks their number through _FillSteps.
    for (int i = 0; i < _FillSteps; ++i) depot.m_FillStep.emplace_back(&world.CreateObject("Fill" + std::to_string(i), &root));
    return depot;
  }

  // A worker at `_Position` and his house at `_HousePosition` (spawn point 2 units in front).
  struct WorkerAndHouse {
    HUB_Worker* worker;
    Revivable_HUBWorkerHouse* house;
  };
  // Builds the house first, then the worker, and links them both ways before the batch closes. The
  // object names are fixed, and the check's tests look for them in the report.
  WorkerAndHouse MakeWorker(const glm::vec3& _Position, const glm::vec3& _HousePosition) {
    eng::World::CreationBatch batch(world);
    eng::Object& houseRoot = world.CreateObject("HUBWorkerHouse_1", &level->GetObject());
    houseRoot.GetTransform().SetPosition(_HousePosition);
    auto& need = houseRoot.AddComponent<NeedCurrency>();
    // Five wood is the price of the repair.
    need.m_Needs = {{&m_Wood, 5}};
    auto& house = houseRoot.AddComponent<Revivable_HUBWorkerHouse>();
    house.m_NeedCurrency.Reset(&need);
    house.m_UpgradeData = &m_HouseUpgrade;
    house.m_WorkerCurrencies = {&m_Wood, &m_Gold};
    // Copied at this point, so a test that wants an info bubble must set m_InfoTemplate before it
    // calls MakeWorker.
    house.m_InfoUITemplate = m_InfoTemplate;
    eng::Object& spot = world.CreateObject("Spot", &houseRoot);
    spot.GetTransform().SetLocalPosition({0, 0, -2});
    house.m_SpawnPoint.Reset(&spot);
    eng::Object& root = world.CreateObject("HUBWorker_1", &level->GetObject());
    root.GetTransform().SetPosition(_Position);
    auto& worker = root.AddComponent<HUB_Worker>();
    auto& stack = root.AddComponent<HUB_WorkerStack>();
    worker.m_Stack.Reset(&stack);
    worker.m_House.Reset(&house);
    // The two speeds differ, so a test can tell a fed worker from a hungry one by how far he gets.
    worker.m_FeedSpeed = 4;
    worker.m_HungrySpeed = 2;
    worker.m_MoodAppearanceFrequency = 1;
    worker.m_MoodTimeOnScreen = 1;
    // Each mood has its own text, so the text on screen tells which mood is showing.
    worker.m_StarveMood.m_MoodText = "HUNGRY";
    worker.m_HUBFullMood.m_MoodText = "FULL";
    worker.m_WaitingAssignationMood.m_MoodText = "WORK";
    worker.m_WaitingHouseRepairedMood.m_MoodText = "HOUSE";
    // The link back to the worker can be set only here, since he is made after his house.
    house.m_Worker.Reset(&worker);
    return {&worker, &house};
  }

  // Writes to the save and leaves the live house as it is, so it suits a house that has yet to
  // read its state.
  void SaveRepaired(const Revivable_HUBWorkerHouse& _House) {
    save->SetObjectState(Revivable_Repairable::c_SaveKeyPrefix, _House.GetObject(), false, 1);
    save->SetObjectState(Revivable_HUBWorkerHouse::c_AffectationSaveKey, _House.GetObject(), false, -1);  // as the repair writes it
  }

  CurrencyData m_Gold;
  CurrencyData m_Fish;
  const eng::Template* m_InfoTemplate = nullptr;  // the house's info bubble, when a test gives one
  LevelUpgradeData m_HubUpgrade;
  LevelUpgradeData m_DepotUpgrade;
  LevelUpgradeData m_HouseUpgrade;
};

}  // namespace game::testing_support
