#pragma once
#include <optional>

#include "engine/device/TimeSpan.h"
#include "game/world/revive/Revivable_Repairable.h"

namespace game {

class Currency;
class CurrencyZone;

// The house of a rescued worker: once repaired, its collection zone takes the units the worker
// brings and the player picks them up there. While the game is closed the worker goes on at one
// unit per c_EarningsFrequency seconds, credited once when the planet loads.
class Revivable_WorkerHouse : public Revivable_Repairable {
 public:
  // Seconds of absence per unit produced while the game is closed.
  static constexpr double c_EarningsFrequency = 500.0;
  static constexpr const char* c_StarterPackTrigger = "BoughtWorkerHouse";

  eng::Ref<CurrencyZone> m_CurrencyZone;

  static void BindFields(eng::Fields<Revivable_WorkerHouse>& f);

  // Units an absence fills: one per c_EarningsFrequency seconds, up to the free slots; an absence
  // of at least the first reminder's delay (whole hours, when the reminders are known) fills every
  // free slot. A negative absence (a clock set back) counts as none.
  static int OfflineUnits(eng::device::TimeSpan _Absence, int _FreeSlots, std::optional<int> _HoursBeforeFirstReminder);

  void RefreshState() override;
  void Validate() override;

  // Where the worker stands to wait: the collection zone.
  glm::vec3 GetWorkerTarget() const;
  bool CanAddCurrency() const;
  // Gives the worker's unit to the zone; false (the unit destroyed by the zone) when it was full.
  bool AddCurrency(Currency& _Unit);
  CurrencyZone* GetCurrencyZone() const { return m_CurrencyZone.Get(); }

 protected:
  void OnCreate() override;
  void OnBegin() override;

 private:
  void EnableZone(bool _Enabled);
  void CreditOfflineProduction();

  // The absence is credited once per load, never again after a repair or a later refresh.
  bool m_OfflineCredited = false;
};

}  // namespace game
