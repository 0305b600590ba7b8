/*
 * Carries a circle's centre, radius and flags to the circle manager, which Init has to find before
 * Refresh or SetActive can mark anything dirty there.
 */
#include "game/world/bubbles/Circle.h"

#include "engine/data/Fields.h"
#include "game/world/bubbles/CircleManager.h"

namespace game {

void Circle::BindFields(eng::Fields<Circle>&) {}
ENG_COMPONENT(Circle);

void Circle::Init(bool _IsPlayer, bool _IsPassive) {
  m_CircleManager.Reset(CircleManager::Instance());
  m_IsPlayer = _IsPlayer;
  m_IsPassive = _IsPassive;
  m_IsActive = true;
  m_IsDirty = true;
  CircleManager* manager = m_CircleManager.Get();
  if (!manager) return;
  if (m_IsPlayer) manager->SetPlayerCircle(*this);
  else manager->RegisterCircle(*this);
}

void Circle::Refresh(float _Radius) {
  m_IsDirty = true;
  m_Position = GetTransform().Position();
  m_Radius = _Radius;
  MarkManagerDirty();
}

void Circle::SetActive(bool _IsActive) {
  m_IsActive = _IsActive;
  MarkManagerDirty();
}

void Circle::MarkManagerDirty() {
  CircleManager* manager = m_CircleManager.Get();
  // Without a manager the circle still keeps its new values, but no redraw is requested.
  if (!manager) return;
  if (m_IsPlayer) manager->SetPlayerDirty();
  else manager->SetDirty();
}

void Circle::OnTeardown() {
  // The manager holds the player circle in a slot of its own, so there is no list entry to remove.
  if (m_IsPlayer) return;
  if (CircleManager* manager = m_CircleManager.Get()) manager->UnregisterCircle(*this);
}

}  // namespace game
