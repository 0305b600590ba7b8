/*
 * Walks the level's object tree twice, over the workers and then over the houses, and records an
 * error for each link that is missing or does not match. The worker pass comes first because it
 * gathers the set of houses the second pass is tested against. A finding does not end the walk, so
 * one run can report several.
 */
#include "game/world/workers/WorkerCheck.h"

#include <set>

#include "engine/core/Object.h"
#include "engine/data/DataError.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/grinding/GrindCurrency.h"
#include "game/economy/zones/CurrencyZone.h"
#include "game/world/workers/Revivable_Worker.h"
#include "game/world/workers/Revivable_WorkerHouse.h"

namespace game {

namespace {

class Checker {
 public:
  Checker(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors)
      : m_Level(_Level), m_File(_File), m_Errors(_Errors) {}

  bool Run() {
    std::set<const Revivable_WorkerHouse*> served;
    for (const Revivable_Worker* worker : m_Level.GetComponentsInChildren<Revivable_Worker>(true)) {
      CheckWorker(*worker);
      // A worker without a house puts null in the set, which matches no house below. Workers
      // sharing a house leave a single entry, and sharing is not reported.
      served.insert(worker->m_House.Get());
    }
    for (const Revivable_WorkerHouse* house : m_Level.GetComponentsInChildren<Revivable_WorkerHouse>(true)) {
      if (!house->m_CurrencyZone)
        Problem(house->GetObject(), "Revivable_WorkerHouse.m_CurrencyZone is empty: the house has nowhere to keep units");
      if (!served.count(house)) Problem(house->GetObject(), "no Revivable_Worker names this house in m_House: nobody would fill it");
    }
    return m_Sound;
  }

 private:
  // Nothing sets m_Sound back to true, so a single problem decides the result of the whole run.
  void Problem(const eng::Object& _Object, const std::string& _Message) {
    m_Errors.Add(m_File, _Object.Path(), _Message);
    m_Sound = false;
  }

  void CheckWorker(const Revivable_Worker& _Worker) {
    const eng::Object& object = _Worker.GetObject();
    if (_Worker.m_IsTemporaryRevivable)
      Problem(object, "Revivable_Worker.m_IsTemporaryRevivable must be false: the player's own bubble would rescue him");
    const GrindCurrency* resource = _Worker.m_Grindable.Get();
    const CurrencyData* kind = resource ? resource->GetCurrencyData() : nullptr;
    if (!resource) Problem(object, "Revivable_Worker.m_Grindable is empty: the worker has no resource to harvest");
    else if (!kind) Problem(object, "Revivable_Worker.m_Grindable names " + resource->GetObject().Path() + ", which has no currency kind");
    const Revivable_WorkerHouse* house = _Worker.m_House.Get();
    if (!house) {
      Problem(object, "Revivable_Worker.m_House is empty: the worker has no house to bring units to");
      return;
    }
    const CurrencyZone* zone = house->m_CurrencyZone.Get();
    // Compared only when both sides are known: a missing kind is reported above, and an empty zone
    // is left to the house pass. A zone without a kind of its own counts as a mismatch and is
    // printed as "no kind".
    if (zone && kind && zone->m_CurrencyType != kind)
      Problem(object, "Revivable_Worker.m_House is " + house->GetObject().Path() + ", whose zone takes " +
                          (zone->m_CurrencyType ? zone->m_CurrencyType->m_SaveKey : std::string("no kind")) + " but the worker harvests " +
                          kind->m_SaveKey);
  }

  // Borrowed from the caller, so a Checker must not outlive the arguments of Check.
  const eng::Object& m_Level;
  const std::string& m_File;
  eng::DataErrors& m_Errors;
  bool m_Sound = true;
};

}  // namespace

bool WorkerCheck::Check(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors) {
  return Checker(_Level, _File, _Errors).Run();
}

}  // namespace game
