#pragma once
#include "game/bonus/perma/PermaBonusData.h"

namespace game {

// A permanent bonus that adds `m_Offset` to a saved count and is offered only while the count is
// below `m_MaxOffset`.
class PermaBonusData_Offset : public PermaBonusData {
 public:
  int m_Offset = 1;
  int m_MaxOffset = 5;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    PermaBonusData::BindFields(f);
    f("m_Offset", &PermaBonusData_Offset::m_Offset).Range(-1000000, 1000000);
    f("m_MaxOffset", &PermaBonusData_Offset::m_MaxOffset).Range(-1000000, 1000000);
  }

  bool CanAppear() const override;
  void Apply() const override;

  // The saved count (0 until a bonus moved it).
  virtual int GetValue() const = 0;

 protected:
  virtual void SetValue(int _Value) const = 0;
};

}  // namespace game
