/*
 * Switches a list of objects off in one step, whatever the immediate flag says.
 */
#include "game/world/revive/Transformation_DisableObjects.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"

namespace game {

ENG_COMPONENT(Transformation_DisableObjects);

void Transformation_DisableObjects::BindFields(eng::Fields<Transformation_DisableObjects>& f) {
  Transformation::BindFields(f);
  f("m_Objects", &Transformation_DisableObjects::m_Objects);
}

void Transformation_DisableObjects::Play(bool) {
  // Walks a copy, so the loop stays valid if a deactivation leads to a change of m_Objects.
  for (const eng::Ref<eng::Object>& o : std::vector(m_Objects))
    if (o) o->SetActive(false);
}

}  // namespace game
