#pragma once
#include "game/bonus/perma/PermaBonusData.h"

namespace game {

// A permanent bonus that moves a saved multiplier by `m_PercentOffset` (negative to lower it) and is
// offered only while the multiplier stays above `m_MinPercent`. A multiplier never goes below 0,
// whatever the offset: a negative price or respawn time would break the rules it feeds.
class PermaBonusData_Multiplier : public PermaBonusData {
 public:
  float m_PercentOffset = -0.1f;
  float m_MinPercent = 0.5f;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    PermaBonusData::BindFields(f);
    f("m_PercentOffset", &PermaBonusData_Multiplier::m_PercentOffset).Range(-1000, 1000);
    f("m_MinPercent", &PermaBonusData_Multiplier::m_MinPercent).Range(0, 1000);
  }

  bool CanAppear() const override;
  void Apply() const override;

  // The saved multiplier (1 until a bonus moved it).
  virtual float GetValue() const = 0;

 protected:
  virtual void SetValue(float _Value) const = 0;
};

}  // namespace game
