/*
 * Binds the layout settings to their field names and gives both enums text names in the order of
 * their enumerators. No child is moved here; the component only carries settings.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/data/Fields.h"

namespace eng::ui {

ENG_ENUM_NAMES(LayoutAxis, "horizontal", "vertical");
ENG_ENUM_NAMES(LayoutAlign, "start", "center", "end");

void LayoutGroup::BindFields(Fields<LayoutGroup>& f) {
  f("m_Axis", &LayoutGroup::m_Axis);
  f("m_Spacing", &LayoutGroup::m_Spacing);
  f("m_Padding", &LayoutGroup::m_Padding);
  f("m_Align", &LayoutGroup::m_Align);
  f("m_CrossAlign", &LayoutGroup::m_CrossAlign);
  f("m_FitContent", &LayoutGroup::m_FitContent);
}
ENG_COMPONENT(LayoutGroup);

}  // namespace eng::ui
