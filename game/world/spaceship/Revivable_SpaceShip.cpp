/*
 * Adds a launch and a fog-clearing zone to a ship whose repair is handled by its base class.
 * Creation places the zone and listens for the LAUNCH phase, which starts the shared take-off
 * routine. Both finishing the repair and walking into the repaired ship lead to CheckValidation,
 * which passes on to the shared launch check.
 */
#include "game/world/spaceship/Revivable_SpaceShip.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/framework/FSMManager.h"
#include "game/world/bubbles/IFogClearZone.h"
#include "game/world/level/Level.h"

namespace game {

ENG_COMPONENT(Revivable_SpaceShip);

void Revivable_SpaceShip::BindFields(eng::Fields<Revivable_SpaceShip>& f) {
  Revivable_Repairable::BindFields(f);
  SpaceshipLaunch::BindLaunchFields<Revivable_SpaceShip>(f);
  f("m_FogClearZoneTemplate", &Revivable_SpaceShip::m_FogClearZoneTemplate);
  f("m_FogClearZoneRadius", &Revivable_SpaceShip::m_FogClearZoneRadius).Range(0, 10000);
  f("m_FogClearZoneThickness", &Revivable_SpaceShip::m_FogClearZoneThickness).Range(0, 10000);
}

void Revivable_SpaceShip::OnCreate() {
  Revivable_Repairable::OnCreate();
  CreateFogClearZone();
  m_PhaseConnection = FSMManager::onGamePhaseChanged.Connect(*this, [this](GamePhase, GamePhase _New) {
    if (_New == GamePhase::LAUNCH) StartRoutine(SpaceshipLaunch::Takeoff(this, this));
  });
}

void Revivable_SpaceShip::OnTeardown() {
  Revivable_Repairable::OnTeardown();
  // The phase handler captures this ship, so it must not stay connected after teardown.
  m_PhaseConnection.Disconnect();
}

// The zone lives under the level, on the ground at the ship's feet.
void Revivable_SpaceShip::CreateFogClearZone() {
  if (!m_FogClearZoneTemplate) return;
  glm::vec3 centre = GetObject().GetTransform().Position();
  // Only the height is dropped: a ship at (12, 3, -5) gets its zone at (12, 0, -5).
  centre.y = 0;
  Level* level = Level::Instance();
  // Without a level the zone goes beside the ship, under the ship's own parent.
  eng::Object* parent = level ? &level->GetObject() : GetObject().Parent();
  eng::Object* zone = GetWorld().Instantiate(*m_FogClearZoneTemplate, centre, glm::quat(1, 0, 0, 0), parent);
  if (!zone) return;
  m_FogClearZone.Reset(zone);
  // The clearing component may sit on a child of the template, and it needs the same centre the
  // zone was placed at, along with the radius and thickness.
  if (IFogClearZone* clear = zone->GetComponentInChildren<IFogClearZone>(true))
    clear->Init(centre, m_FogClearZoneRadius, m_FogClearZoneThickness);
  else
    eng::Log::Error("Revivable_SpaceShip " + GetObject().Path() + ": the fog zone template " + m_FogClearZoneTemplate->Id() +
                    " has no fog zone");
}

// A ship saved as repaired must be walkable into after a reload, or the planet could never be left.
void Revivable_SpaceShip::RefreshState() {
  Revivable_Repairable::RefreshState();
  if (IsRepaired()) GetObject().SetLayer("Trigger");
}

void Revivable_SpaceShip::Validate() {
  Revivable_Repairable::Validate();
  // When the workers are already rescued, the launch check succeeds and no trigger is needed.
  // Otherwise the layer change lets the player walk in later and ask again.
  if (!CheckValidation()) GetObject().SetLayer("Trigger");
}

bool Revivable_SpaceShip::CheckValidation() {
  // Before the repair this returns without calling CheckLaunch, so no reminder about workers is
  // played.
  if (!IsRepaired()) return false;
  return SpaceshipLaunch::CheckLaunch();
}

bool Revivable_SpaceShip::IsActive() const { return GetObject().ActiveInHierarchy(); }

void Revivable_SpaceShip::OnEnter() {
  if (IsRepaired()) CheckValidation();
}

}  // namespace game
