#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "game/bonus/BonusData.h"

namespace game {

// A bonus paid with a rewarded video (or a ticket). A timed one lasts GetDuration() seconds once
// taken: its record's duration times the remote multiplier of its key.
class RVBonusData : public BonusData {
 public:
  std::string m_RVName;
  bool m_IsTimed = false;
  glm::vec2 m_TimedIconLocalPos{0};
  glm::vec2 m_TimedIconSize{48, 48};
  float m_TimedDuration = 0;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    BonusData::BindFields(f);
    f("m_RVName", &RVBonusData::m_RVName);
    f("m_IsTimed", &RVBonusData::m_IsTimed);
    f("m_TimedIconLocalPos", &RVBonusData::m_TimedIconLocalPos);
    f("m_TimedIconSize", &RVBonusData::m_TimedIconSize);
    f("m_TimedDuration", &RVBonusData::m_TimedDuration).Range(0, 100000);
  }

  void Activate() const { m_IsTimedActive = true; }
  void Deactivate() const { m_IsTimedActive = false; }
  bool IsTimeActive() const { return m_IsTimedActive; }
  float GetDuration() const;

 private:
  mutable bool m_IsTimedActive = false;
};

}  // namespace game
