/*
 * Binds the fader's settings to their field names, with alpha ranged 0 to 1.
 */
#include "engine/ui/Fader.h"

#include "engine/data/Fields.h"

namespace eng::ui {

void Fader::BindFields(Fields<Fader>& f) {
  f("m_Alpha", &Fader::m_Alpha).Range(0, 1);
  f("m_Interactable", &Fader::m_Interactable);
  f("m_BlocksTouches", &Fader::m_BlocksTouches);
}
ENG_COMPONENT(Fader);

}  // namespace eng::ui
