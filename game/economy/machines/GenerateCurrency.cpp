/*
 * Keeps a machine's stock: restores it from the save, credits the time the game was closed, adds a
 * unit per period in OnTick and hands units out through PickCurrency. The base class drives the
 * order: its OnBegin calls RefreshUpgrade, which sets capacity and period, before StartUp, which
 * clamps the saved stock to that capacity. m_Count is the one source for the widget and the save,
 * so code that changes it also calls SaveStock and RefreshUI. m_Time and m_IsFull form the
 * production clock, and bonuses act on it as factors.
 */
#include "game/economy/machines/Extractor.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/world/revive/Revivable.h"
#include "game/economy/machines/GenerateCurrency.h"

#include <algorithm>
#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/device/Device.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/machines/GenerateCurrencyUI.h"
#include "game/economy/machines/ProductionClock.h"
#include "game/economy/upgrades/LevelUpgradeData.h"
#include "game/framework/feedback/notifications/NotificationsManager.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_COMPONENT(GenerateCurrency);

void GenerateCurrency::BindFields(eng::Fields<GenerateCurrency>& f) {
  GenerateCurrencyBase::BindFields(f);
  f("m_GenerateCurrencyUITemplate", &GenerateCurrency::m_GenerateCurrencyUITemplate);
  f("m_GenerateCurrencyUILocalPos", &GenerateCurrency::m_GenerateCurrencyUILocalPos);
  f("m_GenerateCurrencyUIOffsets", &GenerateCurrency::m_GenerateCurrencyUIOffsets);
}

// The bonuses and the widget come before the base OnCreate, because that call connects the signals
// that can lead to RefreshUpgrade and SetGenerating, which use both.
void GenerateCurrency::OnCreate() {
  LoadPermaBonuses();
  if (m_GenerateCurrencyUITemplate) {
    eng::Object* widget = GetWorld().Instantiate(*m_GenerateCurrencyUITemplate, glm::vec3(0), glm::quat(1, 0, 0, 0), &GetObject());
    m_CurrencyUI.Reset(widget ? widget->GetComponent<GenerateCurrencyUI>() : nullptr);
    if (!m_CurrencyUI)
      eng::Log::Error(GetObject().Path() + ": template " + m_GenerateCurrencyUITemplate->Id() + " has no GenerateCurrencyUI on its root");
  }
  if (GenerateCurrencyUI* ui = m_CurrencyUI.Get()) {
    ui->Init(m_GenerateCurrencyUILocalPos, m_GenerateCurrencyUIOffsets);
    if (m_CurrencyData) ui->InitCurrency(*m_CurrencyData);
    ui->SetEnabled(false);
  }
  GenerateCurrencyBase::OnCreate();
  RefreshUI();
}

void GenerateCurrency::LoadPermaBonuses() {
  SaveManager* save = Save();
  // Without a save the neutral values apply: a factor of 1 and no added places.
  m_PermaBonusFrequencyFactor = save ? save->GetExtractorFrequencyMultiplier() : 1.f;
  m_PermaBonusCapacityOffset = save ? save->GetExtractorCapacityOffset() : 0;
}

// A locked machine keeps the saved number as it is, since its capacity is still 0 and clamping
// would wipe the stock. For an unlocked one with 8 places, a saved 11 becomes 8 and is written
// back.
void GenerateCurrency::StartUp() {
  SaveManager* save = Save();
  const int saved = save ? save->GetObjectCurrencyQuantity(SaveKey(), GetObject(), false) : 0;
  m_Count = saved;
  if (m_IsUnlocked) {
    m_Count = std::clamp(saved, 0, m_MaxCapacity);
    if (m_Count != saved) {
      eng::Log::Warning(GetObject().Path() + ": the saved stock " + std::to_string(saved) + " is outside 0.." +
                        std::to_string(m_MaxCapacity) + "; it holds " + std::to_string(m_Count));
      SaveStock();
    }
    CreditOfflineProduction();
  }
  RefreshUI();
}

void GenerateCurrency::CreditOfflineProduction() {
  SaveManager* save = Save();
  if (!save) return;
  const eng::device::TimeSpan absence = eng::device::Device::Current().Now() - save->GetLastDateTimeAtLoad();
  // Without the reminders, an absence never fills the machine on its own: only the rate counts.
  std::optional<int> reminderHours;
  if (const NotificationsManager* notifications = NotificationsManager::Instance())
    reminderHours = notifications->m_NbHourBeforeFirstNotification;
  const int before = m_Count;
  // m_Frequency holds the level's period with the permanent bonus but not the timed one, so a
  // timed bonus doesn't enter the credit.
  m_Count = ProductionClock::OfflineStock(absence, m_Frequency, m_Count, m_MaxCapacity, reminderHours);
  // Saved at once: a run stopped before the next unit must not recompute the credit from a newer
  // date and lose it.
  SaveStock();
  if (m_Count != before)
    eng::Log::Message(GetObject().Name() + " produced " + std::to_string(m_Count - before) + " while the game was closed");
}

// The stock is kept under the record's key + "_CurrencyQuantity" + "_" + the machine's name.
std::string GenerateCurrency::SaveKey() const { return m_UpgradeData ? m_UpgradeData->m_SaveKey : std::string(); }

void GenerateCurrency::SaveStock() {
  if (SaveManager* save = Save()) save->SaveObjectCurrencyQuantity(SaveKey(), GetObject(), false, m_Count);
}

void GenerateCurrency::RefreshUI() {
  if (GenerateCurrencyUI* ui = m_CurrencyUI.Get()) ui->SetCurrency(m_Count, m_MaxCapacity);
}

// Both values are computed afresh from the record, so this may run on every change of the player's
// stack without bonuses piling up. A level with 6 places and an offset of 2 holds 8; a period of 4
// s with a factor of 0.5 becomes 2 s. The base call comes last and updates the upgrade widget.
void GenerateCurrency::RefreshUpgrade(bool _RVAvailable) {
  if (m_IsUnlocked && m_UpgradeData) {
    const double spots = m_UpgradeData->GetValue(LevelUpgrade::MACHINE_SPOTS, GetObject());
    m_MaxCapacity = ProductionClock::DropFraction(static_cast<double>(m_PermaBonusCapacityOffset) + ProductionClock::DropFraction(spots));
    m_Frequency = m_UpgradeData->GetValue(LevelUpgrade::MACHINE_FREQUENCY, GetObject()) * m_PermaBonusFrequencyFactor;
  }
  GenerateCurrencyBase::RefreshUpgrade(_RVAvailable);
}

// The base call runs first because it reaches RefreshUpgrade, which sets the capacity that
// RefreshUI shows. The clock starts now, so the first unit comes a whole period later.
void GenerateCurrency::SetGenerating(bool _Generate, bool _Immediate) {
  GenerateCurrencyBase::SetGenerating(_Generate, _Immediate);
  if (!_Generate) return;
  m_Time = GetTime().Now();
  RefreshUI();
  if (GenerateCurrencyUI* ui = m_CurrencyUI.Get()) ui->SetEnabled(true);
}

// Upgrade calls this after RefreshUpgrade, so the widget already gets the new level's capacity.
void GenerateCurrency::OnUpgraded() { RefreshUI(); }

// With 5 places and 5 units, the tick after the fifth unit sets m_IsFull. When the player takes
// one, the next tick clears it and restarts the clock, and the new fifth unit comes a full period
// later. A unit taken before m_IsFull is set leaves the running period alone.
void GenerateCurrency::OnTick() {
  if (!m_IsGenerating) return;
  GenerateCurrencyUI* ui = m_CurrencyUI.Get();
  if (m_IsFull) {
    if (m_Count >= m_MaxCapacity) return;
    // The next period starts when the player makes room, not when the machine filled up.
    m_IsFull = false;
    m_Time = GetTime().Now();
    if (ui) ui->SetFull(false);
    return;
  }
  if (m_Count >= m_MaxCapacity) {
    m_IsFull = true;
    if (ui) ui->SetFull(true);
    return;
  }
  // At most one unit a frame, however long the frame; a period of zero fills one unit a frame.
  if (GetTime().Now() - m_Time < GetPeriod()) return;
  // The clock restarts from this frame and not from the due time, so the overshoot is dropped:
  // with a 2 s period, a unit made at 2.1 s puts the next at 4.1 s or later.
  m_Time = GetTime().Now();
  ++m_Count;
  SaveStock();
  RefreshUI();
}

// Returns null with the stock untouched when it is empty or no proper unit can be built; the count
// drops only once the unit exists. Listeners of onPickCurrency are told last and find the new
// count already shown and passed to the save.
Currency* GenerateCurrency::PickCurrency() {
  if (m_Count <= 0 || !m_CurrencyData || !m_CurrencyData->m_Template) return nullptr;
  eng::Object* object = GetWorld().Instantiate(*m_CurrencyData->m_Template, GetTransform().Position(), glm::quat(1, 0, 0, 0),
                                               GetObject().Parent());
  Currency* unit = object ? object->GetComponent<Currency>() : nullptr;
  if (!unit) {
    eng::Log::Error(GetObject().Path() + ": the unit template of " + m_CurrencyData->Id() + " carries no Currency");
    if (object) GetWorld().Destroy(*object);
    return nullptr;
  }
  unit->m_CurrencyData = m_CurrencyData;
  unit->SetPassive();
  --m_Count;
  RefreshUI();
  SaveStock();
  onPickCurrency.Emit();
  return unit;
}

// The factor takes effect whatever _Enabled says, so switching off needs a factor of 1, as
// OnBonusActivated passes. It applies to the running period too: 5 s into a period of 8 s, a
// factor of 0.5 makes the unit due at the next tick.
void GenerateCurrency::SetGolden(bool _Enabled, float _Factor) {
  m_BonusFrequencyFactor = _Factor;
  if (GenerateCurrencyUI* ui = m_CurrencyUI.Get()) ui->SetGolden(_Enabled);
}

void GenerateCurrency::OnBonusActivated(std::string_view _BonusKey, float _ProductionSpeedFactor, bool _Enabled) {
  if (_BonusKey != c_ProductionBonusKey) return;
  SetGolden(_Enabled, _Enabled ? _ProductionSpeedFactor : 1.0f);
}

// The event carries just a key, so the totals are read again from the save, and RefreshUpgrade
// then works them into capacity and period before the widget is redrawn.
void GenerateCurrency::OnPermaBonusActivated(std::string_view _PermaBonusKey) {
  if (_PermaBonusKey != c_FrequencyPermaBonusKey && _PermaBonusKey != c_CapacityPermaBonusKey) return;
  LoadPermaBonuses();
  RefreshUpgrade(m_IsRVAvailable);
  RefreshUI();
}

}  // namespace game
