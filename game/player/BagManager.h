#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/framework/SingletonMB.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng

namespace game {

class CurrencyData;
class Player;
class PlayerStack;

// The sell tab of the character desk: one line per sellable kind of the planet, each with a
// slider that chooses how many of the carried units to sell (1 at the left end, all at the right),
// a button that sells everything, and a rewarded sale that pays three times the price. It keeps
// the lines' figures up to date with the carried stack; the desk view shows them.
class BagManager : public SingletonMB<BagManager> {
 public:
  // One line of the tab, as the desk view shows it.
  struct SellLine {
    const CurrencyData* m_Data = nullptr;
    int m_Count = 0;        // carried
    int m_SellAmount = 0;   // what the line's button sells
    int m_MoneyAmount = 0;  // what that sale pays
    bool m_Enabled = false;  // something to sell
  };

  static constexpr const char* c_RVPlacement = "SellEverything";
  static constexpr int c_RVSellMultiplier = 3;

  const CurrencyData* m_MoneyData = nullptr;
  int m_MinRvSellAmount = 0;  // the least value for which the rewarded sale is offered

  // Raised after every refresh of the tab (the desk view redraws its lines).
  eng::Signal<> onShopRefreshed;

  BagManager();
  ~BagManager() override;

  static void BindFields(eng::Fields<BagManager>& f);

  void OnSellButton(int _Index, const glm::vec3& _FromUIPos);
  void OnSellEverythingButton(const glm::vec3& _FromUIPos);
  void OnRVSellEverythingButton(const glm::vec3& _FromUIPos);
  void OnSliderChanged(int _Index, float _Value);
  // The value of everything sellable at the rewarded multiplier reaches m_MinRvSellAmount.
  bool CanUseRvSell() const;
  void OnDeskViewOpened();

  // What the desk view shows.
  const std::vector<const CurrencyData*>& GetCurrencies() const { return m_Currencies; }
  const std::vector<SellLine>& GetLines() const { return m_Lines; }
  const std::vector<float>& GetSliderValues() const { return m_CurrencySliderValues; }
  bool IsEmpty() const;
  bool HasRVTicket() const;
  bool IsRVAvailable() const { return m_IsRVAvailable; }
  // The advert controller's rewarded-video availability changed.
  void OnRVAvailabilityChanged(bool _Available);
  // The sale value of every sellable kind at a multiplier, without selling.
  std::int64_t GetSellValue(int _Multiplier) const;

  // Follows a stack (found in the scene when the manager is created or first active).
  void BindStack(PlayerStack& _Stack);

 protected:
  void OnCreate() override;
  void OnBegin() override;

 private:
  void PlaySellSound();
  void OnCurrencyLoaded();
  void Refresh();
  bool RefreshCurrency(int _Index);
  // Sells line i's amount (at most what is carried) at a multiplier; returns the money paid.
  void SellLineAmount(int _Index, int _Amount, int _Multiplier, const glm::vec3& _FromUIPos);
  void SellEverything(int _Multiplier, const glm::vec3& _FromUIPos);
  void GrantRVSale();
  bool IsValidIndex(int _Index) const;
  PlayerStack* Stack() const;

  eng::Ref<Player> m_Player;
  eng::Ref<PlayerStack> m_Stack;
  glm::vec3 m_FromUIPos{0};
  std::vector<const CurrencyData*> m_Currencies;
  std::vector<int> m_CurrencySellAmounts;
  std::vector<float> m_CurrencySliderValues;
  std::vector<SellLine> m_Lines;
  bool m_IsRVAvailable = false;
  eng::ScopedConnection m_LoadedConnection;
  eng::ScopedConnection m_ChangedConnection;
  eng::ScopedConnection m_AdsConnection;
  std::uint64_t m_LastRVClickFrame = ~std::uint64_t{0};
};

}  // namespace game
