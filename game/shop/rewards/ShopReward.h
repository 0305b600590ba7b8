#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/data/Record.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng

namespace game {

// One thing a shop pack or a daily reward gives (records of data/records/Shop/Rewards): which slot
// of a pack's card shows it, its icon and how its amount is written. The kinds say what granting
// it does, what a restore does, and the row that flies when it is received.
class ShopReward : public eng::Record {
 public:
  std::string m_UIKey;
  std::string m_Icon;
  bool m_ChangeSize = false;
  glm::vec2 m_IconSize{0};
  bool m_ChangePos = false;
  glm::vec2 m_IconPos{0};
  bool m_FormatAmount = false;
  std::string m_ValuePrefix;
  std::string m_ValueSufix;
  bool m_UseMorvelCompact = false;
  std::string m_MorvelCompactKey;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_UIKey", &ShopReward::m_UIKey);
    f("m_Icon", &ShopReward::m_Icon);
    f("m_ChangeSize", &ShopReward::m_ChangeSize);
    f("m_IconSize", &ShopReward::m_IconSize);
    f("m_ChangePos", &ShopReward::m_ChangePos);
    f("m_IconPos", &ShopReward::m_IconPos);
    f("m_FormatAmount", &ShopReward::m_FormatAmount);
    f("m_ValuePrefix", &ShopReward::m_ValuePrefix);
    f("m_ValueSufix", &ShopReward::m_ValueSufix);
    f("m_UseMorvelCompact", &ShopReward::m_UseMorvelCompact);
    f("m_MorvelCompactKey", &ShopReward::m_MorvelCompactKey);
  }

  virtual bool CanBeGiven() const = 0;
  virtual void RestoreReward() const = 0;
  virtual void GiveReward() const = 0;
  // A daily subscription reward given for `_Days` days at once (amounts saturate); others once.
  virtual void GiveRewardTimes(int _Days) const;
  virtual int GetValue() const = 0;
  virtual std::string GetFormatedValue() const = 0;
  virtual bool HasAnimation() const = 0;
  virtual void PlayAnimation() const {}
  // A subscription reward granted once per subscribed day.
  virtual bool IsRewardDaily() const { return false; }

  // The remote amount for the keys "DailyReward_1" to "DailyReward_7"; 0 for any other key.
  int GetMorvelCompactValue() const;
  // Compact or plain decimal, between the prefix and the suffix.
  std::string FormatValue(int _Value) const;

 protected:
  // The reward row from where the astronaut stands: "+" and the value beside `_Icon`.
  static void PlayRow(const std::string& _Icon, int _Value);
};

}  // namespace game
