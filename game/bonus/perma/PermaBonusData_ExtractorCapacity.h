#pragma once
#include "game/bonus/perma/PermaBonusData_Offset.h"

namespace game {

// Extra places of every extractor ("ExtractorCapacityOffset"); the machines hear "PermaBonus_ExtractorCapacity".
class PermaBonusData_ExtractorCapacity : public PermaBonusData_Offset {
 public:
  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    PermaBonusData_Offset::BindFields(f);
  }

  int GetValue() const override;

 protected:
  void SetValue(int _Value) const override;
};

}  // namespace game
