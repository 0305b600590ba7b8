/*
 * Ties a fog-clearing zone to the life of a metal unit: OnCreate instantiates and initialises it,
 * OnTeardown destroys it. The zone is not a child of the unit, so m_FogClearZone is the link
 * through which teardown finds it. Its centre is taken once, at creation, and is not updated here
 * if the unit moves.
 */
#include "game/economy/currency/Currency_Metal.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/physics/TriggerVolume.h"
#include "game/economy/currency/CurrencyData.h"
#include "engine/data/Template.h"
#include "game/world/bubbles/IFogClearZone.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/world/level/Level.h"

namespace game {

ENG_COMPONENT(Currency_Metal);

void Currency_Metal::BindFields(eng::Fields<Currency_Metal>& f) {
  Currency::BindFields(f);
  f("m_FogClearZoneTemplate", &Currency_Metal::m_FogClearZoneTemplate);
  f("m_FogClearZoneRadius", &Currency_Metal::m_FogClearZoneRadius).Range(0, 1000);
  f("m_FogClearZoneThickness", &Currency_Metal::m_FogClearZoneThickness).Range(0, 1000);
}

void Currency_Metal::OnCreate() {
  Currency::OnCreate();
  m_Level.Reset(Level::Instance());
  if (!m_FogClearZoneTemplate) return;
  glm::vec3 center = GetTransform().Position();
  // The zone is centred at height 0 whatever the unit's own height: a unit at (3, 2, 5) gets the
  // centre (3, 0, 5).
  center.y = 0;
  // The zone belongs to the planet, so it lives under the level object (a root without a level).
  eng::Object* parent = m_Level ? &m_Level->GetObject() : nullptr;
  eng::Object* zone = GetWorld().Instantiate(*m_FogClearZoneTemplate, center, glm::quat(1, 0, 0, 0), parent);
  if (!zone) return;
  // Stored before the component lookup, so a zone without a fog-clearing component is still
  // removed at teardown.
  m_FogClearZone.Reset(zone);
  if (auto* clear = zone->GetComponentInChildren<IFogClearZone>(true)) {
    clear->Init(center, m_FogClearZoneRadius, m_FogClearZoneThickness);
  } else {
    eng::Log::Warning("Currency_Metal " + GetObject().Path() + ": the fog zone template " + m_FogClearZoneTemplate->Id() +
                      " has no fog-clearing component");
  }
}

void Currency_Metal::OnTeardown() {
  Currency::OnTeardown();
  // The reference is empty when there was no template or the instantiation failed.
  if (auto* zone = m_FogClearZone.Get()) GetWorld().Destroy(*zone);
  m_FogClearZone.Reset();
}

}  // namespace game
