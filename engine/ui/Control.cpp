/*
 * Decides whether a control may react, from its own state and the faders above it.
 */
#include "engine/ui/Control.h"

#include "engine/ui/Fader.h"

namespace eng::ui {

bool Control::IsInteractable() const {
  if (!m_Interactable || !IsActiveAndEnabled()) return false;
  // Starts at the control's own object; disabled faders are passed over.
  for (const Object* o = &GetObject(); o; o = o->Parent())
    for (Fader* f : o->GetComponents<Fader>())
      if (f->Enabled() && !f->m_Interactable) return false;
  return true;
}

}  // namespace eng::ui
