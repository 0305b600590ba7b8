#pragma once
#include <string>

#include "engine/data/Record.h"

namespace eng {
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// One bonus as the designers describe it (records of data/records/Bonuses): the key its listeners
// compare, the pickup created for it and the texts of its button. The offer's cooldown is run-time
// state kept on the record and started afresh with every planet.
class BonusData : public eng::Record {
 public:
  std::string m_BonusKey;
  std::string m_Icon;
  const eng::Template* m_Template = nullptr;
  bool m_DestroySameBonus = false;
  bool m_HasTimeout = false;
  float m_Timeout = 0;
  float m_TitleFontSize = 36;
  float m_YOffset = 0;
  std::string m_BonusTitle;
  std::string m_BonusDescription;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_BonusKey", &BonusData::m_BonusKey);
    f("m_Icon", &BonusData::m_Icon);
    f("m_Template", &BonusData::m_Template);
    f("m_DestroySameBonus", &BonusData::m_DestroySameBonus);
    f("m_HasTimeout", &BonusData::m_HasTimeout);
    f("m_Timeout", &BonusData::m_Timeout).Range(0, 100000);
    f("m_TitleFontSize", &BonusData::m_TitleFontSize).Range(1, 400);
    f("m_YOffset", &BonusData::m_YOffset);
    f("m_BonusTitle", &BonusData::m_BonusTitle);
    f("m_BonusDescription", &BonusData::m_BonusDescription);
  }

  void SetAvailable() const;
  // Not offered for `_Delay` seconds.
  void SetWaiting(float _Delay) const;
  // Counts the cooldown down; available again once it is over.
  void WaitingLoop(float _DeltaTime) const;
  bool IsAvailable() const { return m_IsAvailable; }
  float GetRemainingTime() const { return m_RemainingTime; }
  // The kind may be offered now (its cooldown is over, and whatever the kind adds).
  virtual bool CanAppear() const { return m_IsAvailable; }

 private:
  mutable bool m_IsAvailable = true;
  mutable float m_RemainingTime = 0;
};

}  // namespace game
