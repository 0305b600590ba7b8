/*
 * Validates the HUB, food depot, worker and house setup under a level object and adds each problem
 * to an error list with the file and object path. Run gathers the components, checks each group in
 * turn and keeps going after a problem, so one pass can report several. Problem is the single way
 * to report: it also clears m_Sound, which becomes the result. The conditions mirror what HUB and
 * FoodDepot rely on when they run, such as their upgrade data and placement lists.
 */
#include "game/economy/hub/HubCheck.h"

#include <map>

#include "engine/core/Object.h"
#include "engine/data/DataError.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/currency/WorldHUBCurrencyUI.h"
#include "game/economy/hub/FoodDepot.h"
#include "game/economy/hub/HUB.h"
#include "game/world/workers/HUB_Worker.h"
#include "game/world/workers/Revivable_HUBWorkerHouse.h"

namespace game {

namespace {

// Holds references to the level, file name and error list, so it must not outlive them; Check uses
// it as a temporary within one call.
class Checker {
 public:
  Checker(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors)
      : m_Level(_Level), m_File(_File), m_Errors(_Errors) {}

  bool Run() {
    const auto hubs = m_Level.GetComponentsInChildren<HUB>(true);
    const auto workers = m_Level.GetComponentsInChildren<HUB_Worker>(true);
    const auto houses = m_Level.GetComponentsInChildren<Revivable_HUBWorkerHouse>(true);
    // Only the second HUB is named, even if there are more, but all of them are still checked
    // below.
    if (hubs.size() > 1) Problem(hubs[1]->GetObject(), "a planet holds one HUB; this one is extra");
    for (const HUB* hub : hubs) CheckHub(*hub, workers.size());
    // A level with neither a HUB nor HUB workers passes; the HUB is required only once a worker is
    // present.
    if (hubs.empty() && !workers.empty())
      Problem(workers.front()->GetObject(), "HUB workers need a HUB on the planet to wait at and deliver to");
    for (const FoodDepot* depot : m_Level.GetComponentsInChildren<FoodDepot>(true)) CheckDepot(*depot);
    CheckHouses(workers, houses);
    return m_Sound;
  }

 private:
  void Problem(const eng::Object& _Object, const std::string& _Message) {
    m_Errors.Add(m_File, _Object.Path(), _Message);
    m_Sound = false;
  }

  void CheckHub(const HUB& _Hub, std::size_t _WorkerCount) {
    const eng::Object& object = _Hub.GetObject();
    if (!_Hub.m_UpgradeData) Problem(object, "HUB.m_UpgradeData is empty: the HUB would hold nothing");
    // Enough spots for all workers to wait at the same time, since HUB::LockWorkerTarget gives
    // each spot to one holder and returns -1 when none is free.
    if (_Hub.m_WorkerTargets.size() < _WorkerCount)
      Problem(object, "HUB.m_WorkerTargets has " + std::to_string(_Hub.m_WorkerTargets.size()) + " waiting spots for " +
                          std::to_string(_WorkerCount) + " HUB workers");
    for (std::size_t i = 0; i < _Hub.m_WorkerTargets.size(); ++i)
      if (!_Hub.m_WorkerTargets[i]) Problem(object, "HUB.m_WorkerTargets/" + std::to_string(i) + " is empty");
    const WorldHUBCurrencyUI* label = _Hub.m_CurrencyUI.Get();
    if (!label) {
      Problem(object, "HUB.m_CurrencyUI is empty: the held units would not show");
      // The placement checks below need the label's row count, so they cannot run without it.
      return;
    }
    // One placement per row count, from none held to every row of the label in use.
    const std::size_t needed = label->m_Lines.size() + 1;
    auto checkSize = [&](std::size_t _Size, const char* _Field) {
      if (_Size < needed)
        Problem(object, std::string("HUB.") + _Field + " has " + std::to_string(_Size) + " entries; the label's " +
                            std::to_string(label->m_Lines.size()) + " rows need " + std::to_string(needed));
    };
    checkSize(_Hub.m_CurrencyUILocalPos.size(), "m_CurrencyUILocalPos");
    checkSize(_Hub.m_CurrencyUIOffsets.size(), "m_CurrencyUIOffsets");
  }

  void CheckDepot(const FoodDepot& _Depot) {
    const eng::Object& object = _Depot.GetObject();
    if (!_Depot.m_UpgradeData) Problem(object, "FoodDepot.m_UpgradeData is empty: the depot would hold nothing");
    if (_Depot.m_CurrencyTypeAccepted.empty()) Problem(object, "FoodDepot.m_CurrencyTypeAccepted is empty: nothing can be paid in");
    for (std::size_t i = 0; i < _Depot.m_CurrencyTypeAccepted.size(); ++i) {
      const FoodDepot::FoodTypeAccepted& food = _Depot.m_CurrencyTypeAccepted[i];
      const std::string field = "FoodDepot.m_CurrencyTypeAccepted/" + std::to_string(i);
      if (!food.m_CurrencyData) Problem(object, field + "/m_CurrencyData names no currency kind");
      // FoodDepot::FoodValue treats a negative value as 0, so such a unit would be used up without
      // adding food.
      if (food.m_Value <= 0) Problem(object, field + "/m_Value must be above 0 food points");
    }
  }

  void CheckHouses(const std::vector<HUB_Worker*>& _Workers, const std::vector<Revivable_HUBWorkerHouse*>& _Houses) {
    // Remembers the house that first named each worker, to find a worker claimed twice.
    std::map<const HUB_Worker*, const Revivable_HUBWorkerHouse*> houseOf;
    for (const Revivable_HUBWorkerHouse* house : _Houses) {
      const HUB_Worker* worker = house->m_Worker.Get();
      if (!worker) {
        Problem(house->GetObject(), "Revivable_HUBWorkerHouse.m_Worker is empty: a house needs its worker");
        continue;
      }
      if (const auto it = houseOf.find(worker); it != houseOf.end())
        Problem(house->GetObject(), "Revivable_HUBWorkerHouse.m_Worker is also the worker of " + it->second->GetObject().Path());
      // emplace keeps an existing entry, so a third house with the same worker is also reported
      // against the first one.
      houseOf.emplace(worker, house);
      if (house->m_WorkerCurrencies.empty())
        Problem(house->GetObject(), "Revivable_HUBWorkerHouse.m_WorkerCurrencies is empty: the worker could never be given work");
    }
    for (const HUB_Worker* worker : _Workers) {
      const eng::Object& object = worker->GetObject();
      if (worker->m_IsTemporaryRevivable)
        Problem(object, "HUB_Worker.m_IsTemporaryRevivable must be false: the player's own bubble would rescue him");
      const Revivable_HUBWorkerHouse* house = worker->m_House.Get();
      if (!house) Problem(object, "HUB_Worker.m_House is empty: a HUB worker cannot work without his house");
      else if (house->m_Worker.Get() != worker)
        Problem(object, "HUB_Worker.m_House is " + house->GetObject().Path() + ", whose m_Worker is another worker");
      // Tested apart from the house link, so a worker with both problems gets both messages.
      if (!worker->m_Stack) Problem(object, "HUB_Worker.m_Stack is empty: he could carry nothing");
    }
  }

  const eng::Object& m_Level;
  const std::string& m_File;
  eng::DataErrors& m_Errors;
  bool m_Sound = true;
};

}  // namespace

bool HubCheck::Check(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors) {
  // The errors are appended to the caller's list; the result covers only the problems found by
  // this run.
  return Checker(_Level, _File, _Errors).Run();
}

}  // namespace game
