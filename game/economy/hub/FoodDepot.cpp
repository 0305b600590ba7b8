/*
 * Keeps a stock of food points that payments raise and meals lower, and mirrors it in a count
 * widget, a row of fill levels and the save. OnCreate builds the upgrade widget; OnBegin then
 * reads the saved stock and runs the first RefreshUpgrade, which sets the capacity that payments
 * are compared with. A payment changes and saves the stock before its unit flies, and OnUnitLanded
 * changes only what is shown. m_FoodPerStep ties the stock to the fill levels, so it is recomputed
 * together with the capacity.
 */
#include "game/economy/hub/FoodDepot.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/data/TypeRegistry.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/hub/HUBCurrencyUI.h"
#include "game/economy/upgrades/LevelUpgradeData.h"
#include "game/ads/RVPayment.h"
#include "game/economy/upgrades/WorldUpgradeUI.h"
#include "game/framework/feedback/sound/SoundManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_COMPONENT(FoodDepot);

namespace {
// The constant exists only for its initialiser, which registers the nested struct during static
// initialisation; the struct is no component, so ENG_COMPONENT does not cover it.
const bool kFoodTypeRegistered = [] {
  eng::TypeRegistry::Get().RegisterStruct<FoodDepot::FoodTypeAccepted>("FoodTypeAccepted");
  return true;
}();
}  // namespace

void FoodDepot::FoodTypeAccepted::BindFields(eng::Fields<FoodTypeAccepted>& f) {
  f("m_CurrencyData", &FoodTypeAccepted::m_CurrencyData);
  f("m_Value", &FoodTypeAccepted::m_Value);
}

void FoodDepot::BindFields(eng::Fields<FoodDepot>& f) {
  f("m_FillStep", &FoodDepot::m_FillStep);
  f("m_CurrencyTypeAccepted", &FoodDepot::m_CurrencyTypeAccepted);
  // A negative meal would make TakeFood add food, hence the lower bound of 0.
  f("m_FoodQuantityTakenPerWorker", &FoodDepot::m_FoodQuantityTakenPerWorker).Range(0, 1000000);
  f("m_UpgradeData", &FoodDepot::m_UpgradeData);
  f("m_UpgradeUITemplate", &FoodDepot::m_UpgradeUITemplate);
  f("m_UpgradeUILocalPos", &FoodDepot::m_UpgradeUILocalPos);
  f("m_UpgradeUIOffsets", &FoodDepot::m_UpgradeUIOffsets);
  f("m_UI", &FoodDepot::m_UI);
  f("m_UpgradeText", &FoodDepot::m_UpgradeText);
}

void FoodDepot::OnCreate() {
  if (!m_UpgradeData || !m_UpgradeUITemplate) return;
  if (WorldUpgradeUI* ui = WorldUpgradeUI::Create(m_UpgradeUITemplate, GetObject(), m_UpgradeUILocalPos, m_UpgradeUIOffsets)) {
    ui->InitStatTexts(m_UpgradeText);
    ui->Bind(*m_UpgradeData, GetObject(), c_RVPlacement);
    // The widget grants the level itself before this signal, so the handler only refreshes and
    // plays the sound.
    ui->onUpgraded.Connect(*this, [this](int, bool) { OnUpgraded(); });
    m_UpgradeUI.Reset(ui);
  }
}

void FoodDepot::OnBegin() {
  SaveManager* save = SaveManager::Instance();
  // A missing save manager or a negative saved count both start the depot empty.
  m_FoodStocked = std::max(0, save ? save->GetFoodQuantity() : 0);
  Player* player = Player::Instance();
  if (PlayerStack* stack = player ? player->m_Stack.Get() : nullptr)
    m_StackConnection = stack->onCurrencyChanged.Connect(*this, [this] { RefreshUpgrade(RVPayment::IsRVAvailable()); });
  if (!m_UpgradeData) eng::Log::Error("FoodDepot " + GetObject().Path() + ": no m_UpgradeData; its capacity stays 0");
  RefreshUpgrade(RVPayment::IsRVAvailable());
}

void FoodDepot::OnDestroySpecific() { m_StackConnection.Disconnect(); }

void FoodDepot::RefreshUpgrade(bool _RVAvailable) {
  m_IsRVAvailable = _RVAvailable;
  if (m_UpgradeData) m_MaxFoodAmount = m_UpgradeData->GetWholeValue(LevelUpgrade::HUB_FOOD_DEPOT_CAPACITY, GetObject());
  // The widget exists only if OnCreate found m_UpgradeData, which is why the pointer is used below
  // without a check.
  if (WorldUpgradeUI* ui = m_UpgradeUI.Get()) {
    // Nothing is offered while the record is locked: the price would buy nothing.
    if (m_UpgradeData->IsUnlocked(GetObject())) ui->Refresh(_RVAvailable);
    else ui->SetEnabled(false);
  }
  RefreshWidget();
  // Without fill levels there is nothing to show (and nothing to divide by).
  m_FoodPerStep = m_FillStep.empty() ? 0 : m_MaxFoodAmount / static_cast<int>(m_FillStep.size());
  // Both divisions round down: with capacity 100 and 3 levels a step is 33 points, so a stock of
  // 70 shows 2 levels. With capacity 5 a step is 1 point and a full depot gives 5, which
  // SetFillStep clamps to 3.
  SetFillStep(m_FoodPerStep == 0 ? 0 : m_FoodStocked / m_FoodPerStep);
}

void FoodDepot::Upgrade() {
  if (!m_UpgradeData || !m_UpgradeData->IsUnlocked(GetObject()) || m_UpgradeData->IsMax(GetObject())) return;
  m_UpgradeData->Upgrade(GetObject());
  if (WorldUpgradeUI* ui = m_UpgradeUI.Get()) ui->LaunchUpgradeAnimation();
  OnUpgraded();
}

void FoodDepot::OnUpgraded() {
  RefreshUpgrade(RVPayment::IsRVAvailable());
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX("LevelUpgrade");
}

// `_Step` is a number of levels, not an index: 2 shows levels 0 and 1. Empty references are
// skipped but still count as a level.
void FoodDepot::SetFillStep(int _Step) {
  _Step = std::clamp(_Step, 0, static_cast<int>(m_FillStep.size()));
  for (std::size_t i = 0; i < m_FillStep.size(); ++i)
    if (eng::Object* level = m_FillStep[i].Get()) level->SetActive(static_cast<int>(i) < _Step);
  m_CurrentStep = _Step;
}

void FoodDepot::RefreshWidget() {
  if (HUBCurrencyUI* widget = m_UI.Get()) widget->SetCount(m_FoodStocked, m_MaxFoodAmount);
}

void FoodDepot::SaveStock() {
  if (SaveManager* save = SaveManager::Instance()) save->SetFoodDepotQuantity(m_FoodStocked);
}

void FoodDepot::TakeFood() {
  // A meal larger than the stock empties it instead of driving it negative; callers that need a
  // full meal ask CanFeedHimself first.
  m_FoodStocked = std::max(0, m_FoodStocked - m_FoodQuantityTakenPerWorker);
  RefreshWidget();
  SaveStock();
}

const FoodDepot::FoodTypeAccepted* FoodDepot::Accepted(const CurrencyData& _Kind) const {
  for (const FoodTypeAccepted& food : m_CurrencyTypeAccepted)
    if (food.m_CurrencyData == &_Kind) return &food;
  return nullptr;
}

int FoodDepot::FoodValue(const CurrencyData& _Kind) const {
  const FoodTypeAccepted* food = Accepted(_Kind);
  return food ? std::max(0, food->m_Value) : 0;
}

bool FoodDepot::CanGiveCurrency(const CurrencyData& _Kind) const { return Accepted(_Kind) && CanGiveCurrency(); }

bool FoodDepot::CanGiveCurrency(const CurrencyData& _Kind, int _Amount) const {
  // 0LL and 1LL widen the sum and the product to 64 bits before they are computed, so a large
  // amount cannot overflow int.
  return Accepted(_Kind) && 0LL + m_FoodStocked + 1LL * _Amount * FoodValue(_Kind) < m_MaxFoodAmount;
}

int FoodDepot::GetCurrencyNeededAmount(const CurrencyData& _Kind) const {
  const int value = FoodValue(_Kind);
  if (value <= 0) return 0;
  // Rounds down to whole units that fit: capacity 100, stock 85 and 10 points a unit give 1. The
  // early return above also keeps a zero value out of the division.
  return std::max(0, m_MaxFoodAmount - m_FoodStocked) / value;
}

void FoodDepot::GiveCurrency(Currency& _Unit, int _Amount) {
  const CurrencyData* kind = _Unit.m_CurrencyData;
  if (kind && _Amount > 0)
    m_FoodStocked = static_cast<int>(std::min<long long>(m_MaxFoodAmount, 0LL + m_FoodStocked + 1LL * _Amount * FoodValue(*kind)));
  SaveStock();  // at once, so a game closed mid-flight keeps what was paid
  eng::Ref<FoodDepot> self(this);
  // The weak reference lets the depot disappear during the flight; the landing then just destroys
  // the unit.
  _Unit.MoveTo(GetTransform().Position(), [self](Currency& _Landed) {
    if (FoodDepot* depot = self.Get()) depot->OnUnitLanded(_Landed);
    else _Landed.Destroy();
  });
  onFoodAdded.Emit();
}

void FoodDepot::OnUnitLanded(Currency& _Unit) {
  _Unit.Destroy();
  const int last = static_cast<int>(m_FillStep.size());
  const int step = m_FoodPerStep <= 0 ? last : m_FoodStocked / m_FoodPerStep;
  // Only a higher step is applied, so a landing after a meal never lowers the fill levels.
  if (step > m_CurrentStep) SetFillStep(step);
  RefreshWidget();
}

}  // namespace game
