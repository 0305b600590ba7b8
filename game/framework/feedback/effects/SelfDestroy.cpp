/*
 * Notes the game time at creation and destroys its own object on the first tick where more than
 * m_Delay has passed.
 */
#include "game/framework/feedback/effects/SelfDestroy.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"

namespace game {

ENG_COMPONENT(SelfDestroy);

void SelfDestroy::BindFields(eng::Fields<SelfDestroy>& f) { f("m_Delay", &SelfDestroy::m_Delay).Range(0, 1e6); }

void SelfDestroy::OnCreate() { m_Time = GetTime().Now(); }

void SelfDestroy::OnTick() {
  if (GetTime().Now() - m_Time > m_Delay) GetWorld().Destroy(GetObject());
}

}  // namespace game
