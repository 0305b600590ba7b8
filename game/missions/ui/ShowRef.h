#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace game {

// Shows or hides the object behind a designer reference (an object, or a component's object);
// nothing when the reference is empty.
inline void ShowRef(const eng::Ref<eng::Object>& _Object, bool _Shown) {
  if (eng::Object* object = _Object.Get()) object->SetActive(_Shown);
}
template <class C>
void ShowRef(const eng::Ref<C>& _Component, bool _Shown) {
  if (C* component = _Component.Get()) component->GetObject().SetActive(_Shown);
}

}  // namespace game
