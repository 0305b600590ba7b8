/*
 * Runs the claim cycle from a single saved moment, the start of the filling. The wait is worked
 * out afresh from that start, the period and the device clock, so no countdown is kept between
 * ticks. Unlocking writes the start and turns generating on; OnTick then compares the wait with
 * m_IsFull and moves the button or the timer along. A claim writes a new start and hands over
 * m_QuantityGenerated, which RefreshUpgrade takes from the level's values.
 */
#include "game/economy/machines/Extractor.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/world/revive/Revivable.h"
#include "game/economy/machines/GenerateCurrencyByHour.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/device/Device.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/machines/GenerateCurrencyByHourUI.h"
#include "game/economy/machines/ProductionClock.h"
#include "game/economy/upgrades/LevelUpgradeData.h"
#include "game/framework/ShopPrompt.h"
#include "game/player/Player.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_COMPONENT(GenerateCurrencyByHour);

namespace {
eng::device::DateTime Now() { return eng::device::Device::Current().Now(); }
}  // namespace

void GenerateCurrencyByHour::BindFields(eng::Fields<GenerateCurrencyByHour>& f) {
  GenerateCurrencyBase::BindFields(f);
  f("m_GenerateCurrencyByHourUITemplate", &GenerateCurrencyByHour::m_GenerateCurrencyByHourUITemplate);
  f("m_GenerateCurrencyUILocalPos", &GenerateCurrencyByHour::m_GenerateCurrencyUILocalPos);
  f("m_GenerateCurrencyUIOffsets", &GenerateCurrencyByHour::m_GenerateCurrencyUIOffsets);
  // Up to 8760 hours, a year of 365 days; at 0 there is no wait between claims.
  f("m_NbHourToGenerate", &GenerateCurrencyByHour::m_NbHourToGenerate).Range(0, 24 * 365);
}

void GenerateCurrencyByHour::OnCreate() {
  if (m_GenerateCurrencyByHourUITemplate) {
    eng::Object* widget =
        GetWorld().Instantiate(*m_GenerateCurrencyByHourUITemplate, glm::vec3(0), glm::quat(1, 0, 0, 0), &GetObject());
    // A template without the component leaves m_UI empty; the machine still runs, since each use
    // of the widget tests it first.
    m_UI.Reset(widget ? widget->GetComponent<GenerateCurrencyByHourUI>() : nullptr);
    if (!m_UI)
      eng::Log::Error(GetObject().Path() + ": template " + m_GenerateCurrencyByHourUITemplate->Id() +
                      " has no GenerateCurrencyByHourUI on its root");
  }
  if (GenerateCurrencyByHourUI* ui = m_UI.Get()) {
    ui->Init(m_GenerateCurrencyUILocalPos, m_GenerateCurrencyUIOffsets);
    ui->onClaimButton.Connect(*this, [this] { OnClaimButton(); });
    // Hidden until SetGenerating(true) shows it, so a locked machine offers no claim.
    ui->SetEnabled(false);
  }
  GenerateCurrencyBase::OnCreate();
}

// Asked while the machine is still locked: the ring waits for the revival.
bool GenerateCurrencyByHour::WantsRingAtStart() const {
  const Revivable* revivable = m_Revivable.Get();
  return revivable && revivable->IsRevived();
}

// Brings the button and timer in line with the saved start for a machine unlocked in an earlier
// session. OnTick takes over only once m_IsGenerating is set.
void GenerateCurrencyByHour::StartUp() {
  const Revivable* revivable = m_Revivable.Get();
  if (!m_IsUnlocked || !revivable || !revivable->IsRevived()) return;
  SetFull(IsClaimable());
  if (!m_IsFull) SetTimer();
}

eng::device::TimeSpan GenerateCurrencyByHour::GetPeriod() const {
  return eng::device::TimeSpan::FromHours(m_NbHourToGenerate);
}

eng::device::TimeSpan GenerateCurrencyByHour::GetRemainingTime() const {
  SaveManager* save = Save();
  // Without a record or a save the wait is an empty span, which IsClaimable takes as full.
  if (!m_UpgradeData || !save) return {};
  return ProductionClock::RemainingTime(save->GetObjectTime(m_UpgradeData->m_SaveKey, GetObject(), false), GetPeriod(), Now());
}

bool GenerateCurrencyByHour::IsClaimable() const { return GetRemainingTime() <= eng::device::TimeSpan(); }

void GenerateCurrencyByHour::SetTimer() {
  if (GenerateCurrencyByHourUI* ui = m_UI.Get()) ui->SetGenerateCurrencyTimer(ProductionClock::FormatTimer(GetRemainingTime()));
}

void GenerateCurrencyByHour::StartFilling() {
  if (SaveManager* save = Save(); save && m_UpgradeData) save->SetObjectTime(m_UpgradeData->m_SaveKey, GetObject(), false, Now());
}

void GenerateCurrencyByHour::SetFull(bool _Full) {
  m_IsFull = _Full;
  if (GenerateCurrencyByHourUI* ui = m_UI.Get()) ui->SetButtonEnabled(_Full);
}

// The start must be saved before SetGenerating, which reads the wait back at once to set the
// button and the timer. Likewise m_IsUnlocked comes first, because RefreshUpgrade does nothing
// here while it is false.
void GenerateCurrencyByHour::OnNeedCurrencyValidated() {
  m_IsUnlocked = true;
  if (m_UpgradeData) m_UpgradeData->Unlock(GetObject());
  StartFilling();
  SetGenerating(true, false);
  ShopPrompt::SetPendingStarterPackPopUp("UnlockedExtractor");
}

void GenerateCurrencyByHour::SetGenerating(bool _Generate, bool _Immediate) {
  GenerateCurrencyBase::SetGenerating(_Generate, _Immediate);
  if (!_Generate) return;
  // The button follows the filling at once: a machine already full keeps its claim.
  SetFull(IsClaimable());
  if (GenerateCurrencyByHourUI* ui = m_UI.Get()) ui->SetEnabled(true);
  SetTimer();
}

void GenerateCurrencyByHour::RefreshUpgrade(bool _RVAvailable) {
  GenerateCurrencyBase::RefreshUpgrade(_RVAvailable);
  if (!m_IsUnlocked || !m_UpgradeData) return;
  const double spots = m_UpgradeData->GetValue(LevelUpgrade::MACHINE_SPOTS, GetObject());
  // A claim pays the value last read here, even for a wait that began before the level rose.
  m_QuantityGenerated = ProductionClock::RoundHalfEven(spots);
  if (GenerateCurrencyByHourUI* ui = m_UI.Get(); ui && m_CurrencyData)
    ui->SetCurrency(ProductionClock::DropFraction(spots), m_CurrencyData->m_Icon.empty() ? m_CurrencyData->m_SaveKey : m_CurrencyData->m_Icon);
}

void GenerateCurrencyByHour::OnTick() {
  if (!m_IsGenerating) return;
  const bool claimable = IsClaimable();
  // The button is touched only on a change, in either direction: a device clock set back can make
  // a full machine wait again.
  if (claimable != m_IsFull) SetFull(claimable);
  if (!m_IsFull) SetTimer();
}

// Clearing m_IsFull first makes a second press stop at the guard. The new start is the present, so
// time past full is not carried over: with a 4 hour period, claiming after 10 hours pays one batch
// and begins another 4 hour wait.
void GenerateCurrencyByHour::OnClaimButton() {
  if (!m_IsFull || !m_IsGenerating) return;
  SetFull(false);
  StartFilling();
  SetTimer();
  if (Player* player = m_Player.Get(); player && m_CurrencyData && m_QuantityGenerated > 0)
    player->GiveCurrency(*m_CurrencyData, m_QuantityGenerated, true, true, GetTransform().Position());
}

void GenerateCurrencyByHour::OnBonusActivated(std::string_view _BonusKey, float, bool) {
  if (_BonusKey != c_ProductionBonusKey || !m_UpgradeData) return;
  SaveManager* save = Save();
  const eng::device::TimeSpan remaining = GetRemainingTime();
  // A full machine has nothing left to halve, and its start stays as it was.
  if (!save || remaining <= eng::device::TimeSpan()) return;
  // Half of what is left: the bonus starting and ending with 4 hours to go leaves 1 hour.
  const eng::device::TimeSpan half = eng::device::TimeSpan::FromTicks(remaining.Ticks() / 2);
  // The wait cannot be stored directly, so the start is moved back instead. With a 4 hour period
  // and 3 hours left, it becomes now + 3 - 4 - 1.5, or 2.5 hours ago, which leaves 1.5 hours.
  save->SetObjectTime(m_UpgradeData->m_SaveKey, GetObject(), false, Now() + remaining - GetPeriod() - half);
}

}  // namespace game
