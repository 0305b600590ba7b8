#include "game/world/workers/Revivable_WorkerHouse.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/device/Device.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/machines/ProductionClock.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/economy/zones/CurrencyZone.h"
#include "game/framework/ShopPrompt.h"
#include "game/framework/feedback/notifications/NotificationsManager.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_COMPONENT(Revivable_WorkerHouse);

void Revivable_WorkerHouse::BindFields(eng::Fields<Revivable_WorkerHouse>& f) {
  Revivable_Repairable::BindFields(f);
  f("m_CurrencyZone", &Revivable_WorkerHouse::m_CurrencyZone);
}

int Revivable_WorkerHouse::OfflineUnits(eng::device::TimeSpan _Absence, int _FreeSlots,
                                        std::optional<int> _HoursBeforeFirstReminder) {
  // The machines' offline rule with an empty stock and the free slots as capacity: their clock
  // counts one cycle per c_OfflineEarningsFactor seconds, so c_EarningsFrequency seconds make
  // c_EarningsFrequency / c_OfflineEarningsFactor cycles.
  return ProductionClock::OfflineStock(_Absence, c_EarningsFrequency / ProductionClock::c_OfflineEarningsFactor, 0, _FreeSlots,
                                       _HoursBeforeFirstReminder);
}

void Revivable_WorkerHouse::OnCreate() {
  Revivable_Repairable::OnCreate();
  if (!m_CurrencyZone)
    eng::Log::Error("Revivable_WorkerHouse " + GetObject().Path() + ": m_CurrencyZone names no CurrencyZone; the house takes no unit");
}

// Until the planet has read its save the house counts as not repaired: its zone stays shut.
void Revivable_WorkerHouse::OnBegin() { EnableZone(IsRepaired()); }

void Revivable_WorkerHouse::EnableZone(bool _Enabled) {
  if (CurrencyZone* zone = m_CurrencyZone.Get()) zone->SetEnabled(_Enabled);
}

void Revivable_WorkerHouse::RefreshState() {
  Revivable_Repairable::RefreshState();
  EnableZone(IsRepaired());
  if (IsRepaired()) CreditOfflineProduction();
}

void Revivable_WorkerHouse::CreditOfflineProduction() {
  if (m_OfflineCredited) return;
  m_OfflineCredited = true;
  CurrencyZone* zone = m_CurrencyZone.Get();
  SaveManager* save = SaveManager::Instance();
  if (!zone || !save) return;
  // The absence starts at the date the player file held when it was loaded: the periodic writes of
  // this run move "LastDateTime" on, so a second load never credits the same hours again.
  const eng::device::TimeSpan absence = eng::device::Device::Current().Now() - save->GetLastDateTimeAtLoad();
  std::optional<int> reminderHours;
  if (const NotificationsManager* notifications = NotificationsManager::Instance())
    reminderHours = notifications->m_NbHourBeforeFirstNotification;
  const int units = OfflineUnits(absence, zone->GetCapacity(), reminderHours);
  if (units <= 0) return;
  zone->FillSlot(units);
  eng::Log::Message(GetObject().Name() + "'s worker brought " + std::to_string(units) + " while the game was closed");
}

void Revivable_WorkerHouse::Validate() {
  // Repaired now: the absence before this run was spent without a house.
  m_OfflineCredited = true;
  Revivable_Repairable::Validate();
  EnableZone(true);
  ShopPrompt::SetPendingStarterPackPopUp(c_StarterPackTrigger);
}

glm::vec3 Revivable_WorkerHouse::GetWorkerTarget() const {
  const CurrencyZone* zone = m_CurrencyZone.Get();
  return zone ? zone->GetTransform().Position() : GetTransform().Position();
}

bool Revivable_WorkerHouse::CanAddCurrency() const {
  const CurrencyZone* zone = m_CurrencyZone.Get();
  return IsRepaired() && zone && zone->IsEnabled() && zone->CanAddCurrency();
}

bool Revivable_WorkerHouse::AddCurrency(Currency& _Unit) {
  CurrencyZone* zone = m_CurrencyZone.Get();
  if (!zone) return false;
  return zone->AddCurrency(_Unit, false);
}

}  // namespace game
