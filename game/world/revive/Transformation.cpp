/*
 * Gathers the transformations of a container into a list of references, and walks such lists to
 * play or stop them. Each reference is resolved only when its turn comes, so an entry destroyed
 * earlier in the walk is skipped.
 */
#include "game/world/revive/Transformation.h"

#include "engine/core/Object.h"

namespace game {

std::vector<eng::Ref<Transformation>> Transformation::Collect(const eng::Object* _Container) {
  std::vector<eng::Ref<Transformation>> out;
  // An unset container gives an empty list, which PlayAll and StopAll accept.
  if (!_Container) return out;
  for (Transformation* t : _Container->GetComponents<Transformation>()) out.emplace_back(t);
  return out;
}

void Transformation::PlayAll(const std::vector<eng::Ref<Transformation>>& _Transfos, bool _Immediate) {
  // A play may activate objects whose own components register more transformations: walk a copy.
  for (const eng::Ref<Transformation>& r : std::vector(_Transfos))
    if (Transformation* t = r.Get()) t->Play(_Immediate);
}

void Transformation::StopAll(const std::vector<eng::Ref<Transformation>>& _Transfos) {
  for (const eng::Ref<Transformation>& r : std::vector(_Transfos))
    if (Transformation* t = r.Get()) t->Stop();
}

}  // namespace game
