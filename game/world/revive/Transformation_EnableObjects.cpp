#include "game/world/revive/Transformation_EnableObjects.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"

namespace game {

ENG_COMPONENT(Transformation_EnableObjects);

void Transformation_EnableObjects::BindFields(eng::Fields<Transformation_EnableObjects>& f) {
  Transformation::BindFields(f);
  f("m_NewObjects", &Transformation_EnableObjects::m_NewObjects);
}

void Transformation_EnableObjects::Play(bool) {
  // Activating runs creation hooks that may touch this list's objects: walk a copy.
  for (const eng::Ref<eng::Object>& o : std::vector(m_NewObjects))
    if (o) o->SetActive(true);
}

}  // namespace game
