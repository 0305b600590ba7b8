#pragma once
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/economy/machines/GenerateCurrencyBase.h"
#include "game/economy/zones/ICollectCurrency.h"

namespace game {

class GenerateCurrencyUI;

// An extractor: once unlocked it produces one unit of its kind every period until it holds its
// capacity, and the player takes the units by standing next to it. Each level sets the period and
// the capacity; permanent bonuses shorten the period and add places, a timed production bonus
// shortens it while it runs. While the game is closed it goes on at a fiftieth of its rate. The
// stock is saved after every change.
class GenerateCurrency : public GenerateCurrencyBase, public ICollectCurrency {
 public:
  // The player took a unit.
  eng::Signal<> onPickCurrency;

  const eng::Template* m_GenerateCurrencyUITemplate = nullptr;  // its root carries a GenerateCurrencyUI
  glm::vec3 m_GenerateCurrencyUILocalPos{0};
  glm::vec2 m_GenerateCurrencyUIOffsets{0};

  static void BindFields(eng::Fields<GenerateCurrency>& f);

  void SetGenerating(bool _Generate, bool _Immediate) override;
  void RefreshUpgrade(bool _RVAvailable) override;
  void SetGolden(bool _Enabled, float _Factor = 1.0f);
  void OnBonusActivated(std::string_view _BonusKey, float _ProductionSpeedFactor, bool _Enabled) override;
  void OnPermaBonusActivated(std::string_view _PermaBonusKey) override;

  bool HasCurrency() const override { return m_Count > 0; }
  Currency* PickCurrency() override;

  int GetCount() const { return m_Count; }
  int GetMaxCapacity() const { return m_MaxCapacity; }
  bool IsFull() const { return m_IsFull; }
  // Seconds per unit now, with every bonus.
  double GetPeriod() const { return m_Frequency * m_BonusFrequencyFactor; }
  float GetFrequency() const { return m_Frequency; }
  float GetBonusFrequencyFactor() const { return m_BonusFrequencyFactor; }
  GenerateCurrencyUI* GetCurrencyUI() const { return m_CurrencyUI.Get(); }

 protected:
  void OnCreate() override;
  void StartUp() override;
  void OnTick() override;
  void OnUpgraded() override;

 private:
  void LoadPermaBonuses();
  void CreditOfflineProduction();
  std::string SaveKey() const;
  void SaveStock();
  void RefreshUI();

  eng::Ref<GenerateCurrencyUI> m_CurrencyUI;
  bool m_IsFull = false;
  double m_Time = 0;  // game time of the last unit (or of the start)
  float m_Frequency = 0;
  float m_PermaBonusFrequencyFactor = 1;
  float m_BonusFrequencyFactor = 1;
  int m_Count = 0;
  int m_MaxCapacity = 0;
  int m_PermaBonusCapacityOffset = 0;
};

}  // namespace game
