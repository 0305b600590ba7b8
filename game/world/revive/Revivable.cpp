#include "game/world/revive/Revivable.h"

#include "engine/core/Object.h"
#include "game/world/bubbles/CircleManager.h"
#include "game/world/revive/Transformation.h"

namespace game {

void Revivable::OnCreate() {
  m_ReviveTransfos = Transformation::Collect(m_ReviveTransfosContainer.Get());
  m_DeadTransfos = Transformation::Collect(m_DeadTransfosContainer.Get());
  // The bubble outline records where the object stands now and decides when it comes alive.
  if (CircleManager* circles = CircleManager::Instance()) circles->RegisterRevivable(*this);
}

void Revivable::Init(bool _IsRevived) {
  if (_IsRevived) Revive(true);
}

void Revivable::Revive(bool _Immediate) {
  m_IsRevived = true;
  if (m_IsTemporaryRevived) {
    // The player's bubble already played the revival: only the state becomes final.
    m_IsTemporaryRevived = false;
  } else {
    Transformation::StopAll(m_DeadTransfos);
    Transformation::PlayAll(m_ReviveTransfos, _Immediate);
  }
  onRevived.Emit(true, _Immediate);
}

void Revivable::ReviveTemporary(bool _Revive, bool _Immediate) {
  m_IsTemporaryRevived = _Revive;
  if (_Revive) {
    Transformation::StopAll(m_DeadTransfos);
    Transformation::PlayAll(m_ReviveTransfos, _Immediate);
  } else {
    Transformation::StopAll(m_ReviveTransfos);
    Transformation::PlayAll(m_DeadTransfos, _Immediate);
  }
  onRevived.Emit(_Revive, _Immediate);
}

}  // namespace game
