#pragma once
#include <string>
#include <vector>

#include "engine/data/Record.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng

namespace game {

class CurrencyData;

// One character upgrade as the designers describe it (bag size, harvesting power, speed, oxygen,
// fire power): a price and a stat per level, optionally going on for ever past the last step.
// The bought level lives in the player file under m_SaveKey, free levels under m_SaveKey +
// "BonusLevel"; free levels raise the stat but never the price. Records of data/records/Upgrades.
class UpgradeData : public eng::Record {
 public:
  struct Step {
    int m_Amount = 0;    // price of reaching this level (never read for level 0)
    float m_Value = 0;   // the stat at this level

    static void BindFields(eng::Fields<Step>& f);
  };

  static constexpr const char* c_BonusLevelSuffix = "BonusLevel";

  int m_Order = 0;
  std::string m_SaveKey;
  const CurrencyData* m_CurrencyData = nullptr;
  std::string m_Label;
  std::string m_Icon;
  std::vector<Step> m_Steps;
  std::string m_ValueFormat = "%";
  int m_ValueFormatDigitCount = 0;
  bool m_IsInfinite = false;
  int m_InfiniteValueOffset = 0;
  float m_InfinitePriceFactor = 1;
  int m_InfiniteMaxLevelPrice = 0;

  static void BindFields(eng::Fields<UpgradeData>& f);

  // The bought level, never below 0 and, for a finite upgrade, never past the last step.
  int GetLevel() const;
  // The free levels, never below 0.
  int GetBonusLevel() const;
  int GetLevelWithBonus() const;
  float GetValue() const;
  float GetValue(int _Level) const;
  // The value at the level put into m_ValueFormat in place of every "%".
  std::string GetValueFormated(int _Level) const;
  std::string GetCurrentValueFormated() const;
  std::string GetNextValueFormated() const;
  bool IsMax() const;
  // The price of the next bought level, after the saved cost multiplier: never below 0.
  void GetNextNeeds(const CurrencyData*& _Kind, int& _Amount) const;
  int GetNextPrice() const;
  bool CanUpgrade() const;
  // Sends the sink event and takes the price from the player.
  void SpendCurrencyNeeds() const;
  // Bought level + 1, only below the last step of a finite upgrade.
  void Upgrade() const;
  bool CanAddBonusLevel(int _Count) const;
  void AddBonusLevel(int _Count) const;
  // The free levels still addable; -1 for an infinite upgrade.
  int MaxBonusAddable() const;

 private:
  int LastIndex() const { return static_cast<int>(m_Steps.size()) - 1; }
};

}  // namespace game
