#include "game/framework/feedback/markers/Target.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "game/framework/feedback/markers/ScreenMarkersManager.h"

namespace game {

ENG_COMPONENT(Target);

// Tools that load a planet alone have no markers manager: the target simply shows nothing.
void Target::OnCreate() { m_MarkersManager.Reset(ScreenMarkersManager::Instance()); }

void Target::OnBegin() {
  if (!m_MarkersManager) m_MarkersManager.Reset(ScreenMarkersManager::Instance());
  if (ScreenMarkersManager* manager = m_MarkersManager.Get()) m_Index = manager->AddMarker(GetTransform().Position());
}

void Target::OnTick() {
  if (m_Index < 0) return;
  if (ScreenMarkersManager* manager = m_MarkersManager.Get()) manager->RefreshMarker(m_Index, GetTransform().Position());
}

// Once only: the slot may already belong to another target.
void Target::OnRemove() {
  if (m_Index < 0) return;
  if (ScreenMarkersManager* manager = m_MarkersManager.Get()) manager->RemoveTarget(m_Index);
  m_Index = -1;
}

void Target::OnTeardown() { OnRemove(); }

}  // namespace game
