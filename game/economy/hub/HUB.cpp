/*
 * Stores units per currency kind under one shared capacity, takes deliveries in and hands units
 * back one at a time. The list of held kinds, its total and the saved amounts change together in
 * AddCurrency and PickCurrency, while the label catches up when a delivered unit lands. A kind
 * stays in the list only while its amount is above 0, and the length of the list decides where the
 * label and the upgrade widget stand. OnCreate restores the saved amounts; the capacity is first
 * read in OnBegin.
 */
#include "game/economy/hub/HUB.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/currency/WorldHUBCurrencyUI.h"
#include "game/economy/grinding/GrindableManager.h"
#include "game/economy/hub/HUBCountUI.h"
#include "game/economy/upgrades/LevelUpgradeData.h"
#include "game/ads/RVPayment.h"
#include "game/economy/upgrades/WorldUpgradeUI.h"
#include "game/framework/feedback/sound/SoundManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/save/SaveManager.h"
#include "game/world/level/Level.h"

namespace game {

ENG_COMPONENT(HUB);

void HUB::BindFields(eng::Fields<HUB>& f) {
  f("m_UpgradeData", &HUB::m_UpgradeData);
  f("m_WorkerTargets", &HUB::m_WorkerTargets);
  f("m_UpgradeUITemplate", &HUB::m_UpgradeUITemplate);
  f("m_UpgradeUILocalPos", &HUB::m_UpgradeUILocalPos);
  f("m_UpgradeUIOffsets", &HUB::m_UpgradeUIOffsets);
  f("m_HubEmptyBackGround", &HUB::m_HubEmptyBackGround);
  f("m_HubNotEmptyBackGround", &HUB::m_HubNotEmptyBackGround);
  f("m_CurrencyUI", &HUB::m_CurrencyUI);
  f("m_CurrencyUILocalPos", &HUB::m_CurrencyUILocalPos);
  f("m_CurrencyUIOffsets", &HUB::m_CurrencyUIOffsets);
  f("m_UI", &HUB::m_UI);
  f("m_UpgradeText", &HUB::m_UpgradeText);
}

void HUB::CurrencyInfo::UpdateUI(WorldHUBCurrencyUI* _Label) const {
  if (_Label && m_Data) _Label->SetCurrency(m_Data->Id(), m_Amount);
}

void HUB::OnCreate() {
  m_CurrenciesHolded.clear();
  // Set before LoadCurrencyHolded below, whose SetUIPos divides by it; at least 1 to keep that
  // division valid.
  if (WorldHUBCurrencyUI* label = m_CurrencyUI.Get()) m_CurrencyPerLine = std::max(1, label->m_LimitBeforeNextLine);
  // One lock per waiting spot, matched by index. LockWorkerTarget walks the locks and indexes
  // m_WorkerTargets with the same number, so the targets must not shrink after this.
  m_WorkerTargetLocks.assign(m_WorkerTargets.size(), false);
  if (GrindableManager* grindables = GrindableManager::Instance()) grindables->RegisterHub(GetObject());
  if (!m_UpgradeData) eng::Log::Error("HUB " + GetObject().Path() + ": no m_UpgradeData; its capacity stays 0");
  if (m_UpgradeData && m_UpgradeUITemplate)
    if (WorldUpgradeUI* ui = WorldUpgradeUI::Create(m_UpgradeUITemplate, GetObject(), glm::vec3(0), glm::vec2(0))) {
      ui->InitStatTexts(m_UpgradeText);
      ui->Bind(*m_UpgradeData, GetObject(), c_RVPlacement);
      ui->onUpgraded.Connect(*this, [this](int, bool) { OnUpgraded(); });
      m_UpgradeUI.Reset(ui);
    }
  // Comes last because it ends in SetUIPos, which gives the widget created above its real place;
  // until then it sits at the zero position passed to Create.
  LoadCurrencyHolded();
}

void HUB::OnBegin() {
  Player* player = Player::Instance();
  if (PlayerStack* stack = player ? player->m_Stack.Get() : nullptr) {
    m_PlayerStack.Reset(stack);
    m_StackConnection = stack->onCurrencyChanged.Connect(*this, [this] { RefreshUpgrade(RVPayment::IsRVAvailable()); });
  }
  RefreshUpgrade(RVPayment::IsRVAvailable());
}

void HUB::OnDestroySpecific() { m_StackConnection.Disconnect(); }

void HUB::LoadCurrencyHolded() {
  m_TotalCurrencyAmountHolded = 0;
  SaveManager* save = SaveManager::Instance();
  const Level* level = Level::Instance();
  if (save && level)
    for (const CurrencyData* kind : level->m_LevelCurrencies) {
      if (!kind) continue;
      // The key must be built exactly as in SaveAmount, or stored amounts would not be found
      // again.
      const int saved = save->GetObjectCurrencyQuantity(std::string(c_SaveKey) + "_" + kind->m_SaveKey, GetObject(), false);
      // Kinds with nothing stored are not registered, so they take no label space and no turn in
      // PickCurrency.
      if (saved <= 0) continue;
      CurrencyInfo& info = Register(*kind);
      info.m_Amount = saved;
      // Saturating: a corrupt file cannot wrap the total round.
      m_TotalCurrencyAmountHolded = static_cast<int>(std::min<long long>(2147483647LL, 0LL + m_TotalCurrencyAmountHolded + saved));
      info.UpdateUI(m_CurrencyUI.Get());
    }
  RefreshCounter();
  SetUIPos();
}

// Kinds are compared by address, not by content. The pointer returned is valid only until
// m_CurrenciesHolded grows or loses an entry.
HUB::CurrencyInfo* HUB::Find(const CurrencyData& _Kind) {
  for (CurrencyInfo& info : m_CurrenciesHolded)
    if (info.m_Data == &_Kind) return &info;
  return nullptr;
}

// Adds the kind with amount 0, so the caller must raise the amount at once to keep empty kinds out
// of the list. It does not look for duplicates: call Find first, as AddCurrency does. The
// reference is invalidated by the next Register.
HUB::CurrencyInfo& HUB::Register(const CurrencyData& _Kind) {
  m_CurrenciesHolded.push_back({&_Kind, 0});
  if (WorldHUBCurrencyUI* label = m_CurrencyUI.Get()) label->RegisterCurrency(&_Kind);
  return m_CurrenciesHolded.back();
}

void HUB::SaveAmount(const CurrencyData& _Kind, int _Amount) {
  if (SaveManager* save = SaveManager::Instance())
    save->SaveObjectCurrencyQuantity(std::string(c_SaveKey) + "_" + _Kind.m_SaveKey, GetObject(), false, _Amount);
}

void HUB::RefreshCounter() {
  HUBCountUI* counter = m_UI.Get();
  if (!counter) return;
  counter->SetCount(m_TotalCurrencyAmountHolded, m_StorageCapacity);
  // The second sprite appears from two kinds on, however many units are held: 50 units of one kind
  // still use m_HubEmptyBackGround.
  counter->SetBackGroundSprite(m_CurrenciesHolded.size() > 1 ? m_HubNotEmptyBackGround : m_HubEmptyBackGround);
}

// ---------------------------------------------------------------------------------------------
// Upgrades

void HUB::RefreshUpgrade(bool _RVAvailable) {
  m_IsRVAvailable = _RVAvailable;
  // Read again at each refresh, because the value depends on the level this object has reached.
  if (m_UpgradeData) m_StorageCapacity = m_UpgradeData->GetWholeValue(LevelUpgrade::HUB_CAPACITY, GetObject());
  if (WorldUpgradeUI* ui = m_UpgradeUI.Get()) {
    // Nothing is offered while the record is locked: the price would buy nothing.
    if (m_UpgradeData->IsUnlocked(GetObject())) ui->Refresh(_RVAvailable);
    else ui->SetEnabled(false);
  }
  RefreshCounter();
}

void HUB::Upgrade() {
  if (!m_UpgradeData || !m_UpgradeData->IsUnlocked(GetObject()) || m_UpgradeData->IsMax(GetObject())) return;
  m_UpgradeData->Upgrade(GetObject());
  if (WorldUpgradeUI* ui = m_UpgradeUI.Get()) ui->LaunchUpgradeAnimation();
  // Must follow the level change above, since it reads the new capacity from the record.
  OnUpgraded();
}

void HUB::OnUpgraded() {
  RefreshUpgrade(RVPayment::IsRVAvailable());
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX("LevelUpgrade");
}

// ---------------------------------------------------------------------------------------------
// Deliveries and collection

bool HUB::CanGiveCurrency(int _Amount) const {
  // Filling the HUB exactly is allowed: with 18 of 20 held, 2 more fit and 3 do not. The sum is
  // 64-bit, so it cannot overflow.
  return 0LL + m_TotalCurrencyAmountHolded + _Amount <= m_StorageCapacity;
}

int HUB::GetCurrencyAmount(const CurrencyData& _Kind) const {
  for (const CurrencyInfo& info : m_CurrenciesHolded)
    if (info.m_Data == &_Kind) return info.m_Amount;
  return 0;
}

// Does not check the capacity, so a caller must ask CanGiveCurrency beforehand.
void HUB::AddCurrency(const CurrencyData& _Kind, int _Amount) {
  if (_Amount <= 0) return;
  CurrencyInfo* info = Find(_Kind);
  if (!info) {
    info = &Register(_Kind);
    // The number of rows can grow only when a kind is added, so a further delivery of a held kind
    // moves nothing.
    SetUIPos();
  }
  info->m_Amount += _Amount;
  m_TotalCurrencyAmountHolded += _Amount;
  SaveAmount(_Kind, info->m_Amount);
}

void HUB::GiveCurrency(Currency& _Unit, int _Amount) {
  const CurrencyData* kind = _Unit.m_CurrencyData;
  if (!kind || _Amount <= 0) {
    _Unit.Destroy();
    return;
  }
  // Counted before the flight, so room taken by units still in the air is already used up for the
  // next CanGiveCurrency.
  AddCurrency(*kind, _Amount);
  // The HUB may be gone by the time the unit lands: the landing then only removes the unit.
  eng::Ref<HUB> self(this);
  _Unit.MoveTo(GetTransform().Position(), [self, kind](Currency& _Landed) {
    if (HUB* hub = self.Get()) hub->OnUnitLanded(_Landed, kind);
    else _Landed.Destroy();
  });
}

void HUB::OnUnitLanded(Currency& _Unit, const CurrencyData* _Kind) {
  // The player may have taken the last unit of this kind during the flight; Find then returns
  // nullptr and only the counter is refreshed.
  if (const CurrencyInfo* info = _Kind ? Find(*_Kind) : nullptr) info->UpdateUI(m_CurrencyUI.Get());
  RefreshCounter();
  _Unit.Destroy();
}

Currency* HUB::PickCurrency() {
  if (m_TotalCurrencyAmountHolded <= 0 || m_CurrenciesHolded.empty()) return nullptr;
  // The index survives between calls while the list may have shrunk or been emptied and refilled,
  // so it is brought back into range first.
  if (m_CurrCurrencyReturned < 0 || m_CurrCurrencyReturned >= static_cast<int>(m_CurrenciesHolded.size()))
    m_CurrCurrencyReturned = 0;
  const std::size_t index = static_cast<std::size_t>(m_CurrCurrencyReturned);
  CurrencyInfo& info = m_CurrenciesHolded[index];
  const CurrencyData* kind = info.m_Data;
  Currency* unit = Currency::CreatePassiveUnit(GetWorld(), *kind, GetTransform().Position(), "[HUB]");
  if (!unit) return nullptr;  // nothing handed over, nothing taken
  // The amount, the total and the save go down together, and only once a unit exists to hand over.
  --info.m_Amount;
  --m_TotalCurrencyAmountHolded;
  SaveAmount(*kind, info.m_Amount);
  info.UpdateUI(m_CurrencyUI.Get());
  // `info` refers into the vector, so it must not be used after the erase. Removing the kind can
  // free a label row, hence the new placement.
  if (info.m_Amount <= 0) {
    m_CurrenciesHolded.erase(m_CurrenciesHolded.begin() + static_cast<std::ptrdiff_t>(index));
    if (WorldHUBCurrencyUI* label = m_CurrencyUI.Get()) label->ReorganisateList();
    SetUIPos();
  }
  if (!m_CurrenciesHolded.empty())
    m_CurrCurrencyReturned = (m_CurrCurrencyReturned + 1) % static_cast<int>(m_CurrenciesHolded.size());
  // Runs after the erase because the background depends on how many kinds remain.
  RefreshCounter();
  // Raised last, so listeners read amounts that already exclude this unit.
  onCurrencyCollected.Emit();
  return unit;
}

// ---------------------------------------------------------------------------------------------
// Waiting spots and placement

int HUB::LockWorkerTarget(glm::vec3& _Position) {
  for (std::size_t i = 0; i < m_WorkerTargetLocks.size(); ++i) {
    if (m_WorkerTargetLocks[i]) continue;
    const eng::Object* spot = m_WorkerTargets[i].Get();
    // A spot whose object is gone is passed over without being locked.
    if (!spot) continue;
    m_WorkerTargetLocks[i] = true;
    _Position = spot->GetTransform().Position();
    return static_cast<int>(i);
  }
  _Position = glm::vec3(0);
  return -1;
}

void HUB::FreeWorkerTarget(int _Index) {
  if (_Index >= 0 && _Index < static_cast<int>(m_WorkerTargetLocks.size()))
    m_WorkerTargetLocks[static_cast<std::size_t>(_Index)] = false;
}

int HUB::RowCount(int _KindsHeld, int _CurrencyPerLine) {
  if (_KindsHeld <= 0) return 0;
  // Rounds up: with 3 kinds per line, 3 kinds give (3-1)/3+1 = 1 row and 4 kinds give (4-1)/3+1 =
  // 2.
  return (_KindsHeld - 1) / std::max(1, _CurrencyPerLine) + 1;
}

void HUB::SetUIPos() {
  const int rows = RowCount(static_cast<int>(m_CurrenciesHolded.size()), m_CurrencyPerLine);
  // The row count is itself the index, entry 0 being the placement with nothing held; more rows
  // than entries reuse the last one. An empty list would give index -1, so both callers below test
  // for that first.
  auto pick = [rows](const auto& _List) { return _List[static_cast<std::size_t>(std::min<int>(rows, static_cast<int>(_List.size()) - 1))]; };
  if (WorldHUBCurrencyUI* label = m_CurrencyUI.Get(); label && !m_CurrencyUILocalPos.empty() && !m_CurrencyUIOffsets.empty())
    label->Init(pick(m_CurrencyUILocalPos), pick(m_CurrencyUIOffsets));
  if (WorldUpgradeUI* ui = m_UpgradeUI.Get(); ui && !m_UpgradeUILocalPos.empty() && !m_UpgradeUIOffsets.empty())
    ui->Init(pick(m_UpgradeUILocalPos), pick(m_UpgradeUIOffsets));
}

}  // namespace game
