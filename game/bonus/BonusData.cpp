/*
 * Keeps a bonus record's cooldown in mutable fields, so code holding a const record can start it
 * and count it down.
 */
#include "game/bonus/BonusData.h"

namespace game {

void BonusData::SetAvailable() const {
  m_IsAvailable = true;
  m_RemainingTime = 0;
}

void BonusData::SetWaiting(float _Delay) const {
  m_IsAvailable = false;
  m_RemainingTime = _Delay;
}

void BonusData::WaitingLoop(float _DeltaTime) const {
  if (m_IsAvailable) return;
  m_RemainingTime -= _DeltaTime;
  if (m_RemainingTime <= 0) SetAvailable();
}

}  // namespace game
