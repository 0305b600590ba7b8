/*
 * Carries the player between two paired teleporters. Refresh runs after a repair or a state
 * refresh, puts a repaired end on the trigger layer and lights the pair when both are ready.
 * OnStopInside makes the trip and locks the far end, and that end's OnExit unlocks it.
 */
#include "game/world/structures/Revivable_Teleporter.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/player/Player.h"

namespace game {

ENG_COMPONENT(Revivable_Teleporter);

void Revivable_Teleporter::BindFields(eng::Fields<Revivable_Teleporter>& f) {
  Revivable_Repairable::BindFields(f);
  f("m_TeleporterTarget", &Revivable_Teleporter::m_TeleporterTarget);
  f("m_TeleporterActiveContainer", &Revivable_Teleporter::m_TeleporterActiveContainer);
  f("m_TeleporterFX", &Revivable_Teleporter::m_TeleporterFX);
}

void Revivable_Teleporter::OnCreate() {
  Revivable_Repairable::OnCreate();
  const Revivable_Teleporter* target = m_TeleporterTarget.Get();
  if (!target || target == this || target->m_TeleporterTarget.Get() != this)
    eng::Log::Error("Revivable_Teleporter " + GetObject().Path() +
                    ": m_TeleporterTarget must name another teleporter that names this one back; it will carry no one");
}

bool Revivable_Teleporter::IsActive() const { return GetObject().ActiveInHierarchy(); }

void Revivable_Teleporter::ShowActive() {
  if (eng::Object* active = m_TeleporterActiveContainer.Get()) active->SetActive(true);
}

void Revivable_Teleporter::RefreshActive() {
  Revivable_Teleporter* target = m_TeleporterTarget.Get();
  // The end repaired first returns here and stays dark; the second one to be repaired lights both.
  if (!target || !IsRepaired() || !target->IsRepaired()) return;
  ShowActive();
  target->ShowActive();
}

void Revivable_Teleporter::Refresh() {
  if (!IsRepaired()) return;
  GetObject().SetLayer(c_TriggerLayer);
  RefreshActive();
}

void Revivable_Teleporter::RefreshState() {
  Revivable_Repairable::RefreshState();
  Refresh();
}

void Revivable_Teleporter::Validate() {
  Revivable_Repairable::Validate();
  Refresh();
}

void Revivable_Teleporter::OnStopInside() {
  Revivable_Teleporter* target = m_TeleporterTarget.Get();
  // Needs this end unlocked, both ends repaired and a target that names this one back. A one-way
  // link carries no one.
  if (m_Locked || !IsRepaired() || !target || target->m_TeleporterTarget.Get() != this || !target->IsRepaired()) return;
  Player* player = Player::Instance();
  if (!player) return;
  // The player lands inside the target: it must not send him back before he has stepped off.
  target->m_Locked = true;
  const glm::vec3 destination = target->GetTransform().Position();
  if (m_TeleporterFX) GetWorld().Instantiate(*m_TeleporterFX, destination, glm::quat(1, 0, 0, 0));
  player->Teleport(destination);
  // Sent by the end he leaves, after he has been moved.
  onPlayerTeleportation.Emit();
}

}  // namespace game
