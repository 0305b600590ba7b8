/*
 * Turns the carried stack into sellable lines and hands the actual sales to Player. BindStack
 * subscribes to the stack's signals: a load rebuilds the list of kinds, and a change recomputes
 * the figures through Refresh, which then raises onShopRefreshed. The kinds, sell amounts, slider
 * values and lines are parallel vectors that share one index, so they are resized together in
 * OnCurrencyLoaded. The rewarded sale takes a detour through RVPayment and comes back later in
 * GrantRVSale, using the screen position stored at the click.
 */
#include "game/player/BagManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/core/Time.h"
#include "game/ads/AdManager.h"
#include "game/ads/RVPayment.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/feedback/sound/SoundManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"

namespace game {

ENG_COMPONENT(BagManager);

BagManager::BagManager() = default;
BagManager::~BagManager() = default;

void BagManager::BindFields(eng::Fields<BagManager>& f) {
  f("m_MoneyData", &BagManager::m_MoneyData);
  f("m_MinRvSellAmount", &BagManager::m_MinRvSellAmount);
}

void BagManager::OnCreate() {
  m_Player.Reset(Player::Instance());
  if (PlayerStack* stack = Stack()) BindStack(*stack);
}

void BagManager::OnBegin() {
  if (AdManager* ads = AdManager::Instance()) {
    // The current availability is read once here because the signal connected below reports later
    // changes only through OnRVAvailabilityChanged.
    m_IsRVAvailable = ads->IsRVAvailable();
    m_AdsConnection = ads->onRewardedVideoAvailable.Connect(*this, [this](bool _Available) { OnRVAvailabilityChanged(_Available); });
  }
  // The player may come with the planet, after the desk's managers.
  if (!m_Player) m_Player.Reset(Player::Instance());
  if (!m_Stack)
    if (PlayerStack* stack = Stack()) BindStack(*stack);
}

PlayerStack* BagManager::Stack() const {
  // Looks from the cheapest source to the dearest: the stack already bound, then the player's own,
  // then a search of the world. The result may still be null, so both callers test it before
  // BindStack.
  if (PlayerStack* stack = m_Stack.Get()) return stack;
  if (const Player* player = m_Player.Get())
    if (PlayerStack* stack = player->m_Stack.Get()) return stack;
  return GetWorld().FindFirst<PlayerStack>();
}

void BagManager::BindStack(PlayerStack& _Stack) {
  // Binding the same stack again is a no-op, which lets OnCreate and OnBegin both try without
  // rebuilding the lines or losing the slider positions.
  if (m_Stack.Get() == &_Stack) return;
  m_Stack.Reset(&_Stack);
  m_LoadedConnection = _Stack.onCurrencyLoaded.Connect(*this, [this] { OnCurrencyLoaded(); });
  m_ChangedConnection = _Stack.onCurrencyChanged.Connect(*this, [this] { Refresh(); });
  // A stack that already holds the planet's kinds is not loaded again.
  if (_Stack.IsCurrencyLoaded()) OnCurrencyLoaded();
}

void BagManager::OnCurrencyLoaded() {
  const PlayerStack* stack = m_Stack.Get();
  if (!stack) return;
  m_Currencies.clear();
  for (const CurrencyData* data : stack->GetCurrencyTypes()) {
    // Money and tickets are left out even if their data says they can be sold, since money is what
    // a sale pays in.
    if (data == stack->m_MoneyData || data == stack->m_RVTicketData) continue;
    if (data->m_CanBeSold) m_Currencies.push_back(data);
  }
  // The parallel vectors must match m_Currencies before Refresh runs, because IsValidIndex checks
  // an index against m_Currencies alone and RefreshCurrency then uses it on all of them.
  m_CurrencySellAmounts.assign(m_Currencies.size(), 1);
  m_CurrencySliderValues.assign(m_Currencies.size(), 0.0f);
  m_Lines.assign(m_Currencies.size(), SellLine{});
  for (std::size_t i = 0; i < m_Currencies.size(); ++i) m_Lines[i].m_Data = m_Currencies[i];
  Refresh();
}

bool BagManager::IsValidIndex(int _Index) const {
  return _Index >= 0 && static_cast<std::size_t>(_Index) < m_Currencies.size();
}

bool BagManager::RefreshCurrency(int _Index) {
  if (!IsValidIndex(_Index)) return false;
  const std::size_t i = static_cast<std::size_t>(_Index);
  const PlayerStack* stack = m_Stack.Get();
  const CurrencyData& data = *m_Currencies[i];
  const int count = stack ? stack->GetCurrencyCount(data) : 0;
  // The slider picks between one unit (left) and everything carried (right).
  const int sell = count > 0 ? std::clamp(eng::RoundHalfEvenInt(1.0 + (count - 1.0) * m_CurrencySliderValues[i]), 1, count) : 0;
  // With 11 units carried, a slider at 0 sells 1, at 0.5 sells 1 + 10 * 0.5 = 6, and at 1 sells
  // 11. With nothing carried the amount is 0 and the line is disabled.
  m_CurrencySellAmounts[i] = sell;
  SellLine& line = m_Lines[i];
  line.m_Count = count;
  line.m_SellAmount = sell;
  // The product is formed in 64 bits before clamping, so a large count times a large price stops
  // at the 32-bit maximum instead of wrapping.
  line.m_MoneyAmount = static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(sell) * data.m_SellingPrice, 0,
                                                                 std::numeric_limits<std::int32_t>::max()));
  line.m_Enabled = count > 0;
  return count > 0;
}

void BagManager::Refresh() {
  for (std::size_t i = 0; i < m_Currencies.size(); ++i) RefreshCurrency(static_cast<int>(i));
  onShopRefreshed.Emit();
}

bool BagManager::IsEmpty() const {
  return std::none_of(m_Lines.begin(), m_Lines.end(), [](const SellLine& _Line) { return _Line.m_Enabled; });
}

bool BagManager::HasRVTicket() const { return RVPayment::HasRVTicket(); }

std::int64_t BagManager::GetSellValue(int _Multiplier) const {
  const PlayerStack* stack = m_Stack.Get();
  if (!stack) return 0;
  // In double: counts, prices and the multiplier together can pass 64 bits.
  double value = 0;
  for (const CurrencyData* data : m_Currencies)
    value += static_cast<double>(stack->GetCurrencyCount(*data)) * _Multiplier * data->m_SellingPrice;
  // The 64-bit maximum becomes 2^63 as a double, which no longer fits an int64. Comparing with >=
  // therefore has to come before the cast.
  const double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max());
  return value >= limit ? std::numeric_limits<std::int64_t>::max() : value <= -limit ? -std::numeric_limits<std::int64_t>::max()
                                                                                       : static_cast<std::int64_t>(value);
}

bool BagManager::CanUseRvSell() const { return GetSellValue(c_RVSellMultiplier) >= m_MinRvSellAmount; }

void BagManager::OnDeskViewOpened() {
  std::fill(m_CurrencySliderValues.begin(), m_CurrencySliderValues.end(), 0.0f);
  Refresh();
}

void BagManager::OnSliderChanged(int _Index, float _Value) {
  if (!IsValidIndex(_Index)) return;
  // A NaN or infinite value counts as the left end, so the rounding in RefreshCurrency gets a
  // factor between 0 and 1.
  m_CurrencySliderValues[static_cast<std::size_t>(_Index)] = std::isfinite(_Value) ? eng::Clamp01(_Value) : 0.0f;
  RefreshCurrency(_Index);
  onShopRefreshed.Emit();
}

void BagManager::OnSellButton(int _Index, const glm::vec3& _FromUIPos) {
  if (!IsValidIndex(_Index)) return;
  RefreshCurrency(_Index);  // the line's amount may be older than what is carried now
  SellLineAmount(_Index, m_CurrencySellAmounts[static_cast<std::size_t>(_Index)], 1, _FromUIPos);
  Refresh();
}

void BagManager::SellLineAmount(int _Index, int _Amount, int _Multiplier, const glm::vec3& _FromUIPos) {
  // Indexes without a check, so the caller must have passed _Index through IsValidIndex as
  // OnSellButton does.
  const CurrencyData& data = *m_Currencies[static_cast<std::size_t>(_Index)];
  const PlayerStack* stack = m_Stack.Get();
  const int amount = stack ? std::min(_Amount, stack->GetCurrencyCount(data)) : 0;
  if (amount <= 0) return;
  Player* player = m_Player ? m_Player.Get() : Player::Instance();
  if (!player) {
    eng::Log::Warning("[BagManager] No player to sell " + data.m_SaveKey);
    return;
  }
  player->SellCurrency(data, amount, _Multiplier, true, false, _FromUIPos);
  PlaySellSound();
}

void BagManager::PlaySellSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX("Sell");
}

void BagManager::OnSellEverythingButton(const glm::vec3& _FromUIPos) { SellEverything(1, _FromUIPos); }

void BagManager::SellEverything(int _Multiplier, const glm::vec3& _FromUIPos) {
  Player* player = m_Player ? m_Player.Get() : Player::Instance();
  if (!player) {
    eng::Log::Warning("[BagManager] No player to sell the bag");
    return;
  }
  player->SellCurrencies(m_Currencies, _Multiplier, true, false, _FromUIPos);
  PlaySellSound();
  Refresh();
}

void BagManager::OnRVSellEverythingButton(const glm::vec3& _FromUIPos) {
  const std::uint64_t frame = GetTime().FrameCount();
  // m_LastRVClickFrame starts at the largest 64-bit value, so the first click is not mistaken for
  // a repeat.
  if (frame == m_LastRVClickFrame) return;  // two taps in one frame make one request
  m_LastRVClickFrame = frame;
  // Kept in a member because the grant arrives through a callback, after this call's arguments are
  // gone.
  m_FromUIPos = _FromUIPos;
  RVPayment::Request(
      c_RVPlacement,
      [ref = eng::Ref<BagManager>(this)](bool) {
        // The callback holds a Ref rather than this, so a manager that has gone by the time of the
        // grant is skipped.
        if (BagManager* self = ref.Get()) self->GrantRVSale();
      },
      [] {});
}

void BagManager::OnRVAvailabilityChanged(bool _Available) {
  m_IsRVAvailable = _Available;
  onShopRefreshed.Emit();
}

void BagManager::GrantRVSale() { SellEverything(c_RVSellMultiplier, m_FromUIPos); }

}  // namespace game
