#pragma once
#include "game/bonus/perma/PermaBonusData.h"

namespace game {

class UpgradeData;

// Free levels of a character upgrade: `m_BonusLevelCount` bonus levels of `m_UpgradeData` through the
// desk, offered while the upgrade can take that many more.
class PermaBonusData_UpgradeCharacter : public PermaBonusData {
 public:
  const UpgradeData* m_UpgradeData = nullptr;
  int m_BonusLevelCount = 1;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    PermaBonusData::BindFields(f);
    f("m_UpgradeData", &PermaBonusData_UpgradeCharacter::m_UpgradeData);
    f("m_BonusLevelCount", &PermaBonusData_UpgradeCharacter::m_BonusLevelCount).Range(1, 1000);
  }

  bool CanAppear() const override;
  void Apply() const override;
};

}  // namespace game
