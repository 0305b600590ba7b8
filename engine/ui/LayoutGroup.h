#pragma once
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace eng {
template <class C>
class Fields;
}

namespace eng::ui {

enum class LayoutAxis { Horizontal, Vertical };
enum class LayoutAlign { Start, Center, End };

// Places the active children of its object in a row (left to right) or a column (top to bottom),
// each at its own size, with spacing and padding (left, right, top, bottom), the block aligned
// along the row and each child across it. Inactive children take no room, so the row reflows when
// children are added, removed, shown or hidden. With fit content the object's own length along
// the row follows its children.
class LayoutGroup : public Component {
 public:
  static void BindFields(Fields<LayoutGroup>& f);

  LayoutAxis m_Axis = LayoutAxis::Horizontal;
  float m_Spacing = 8;
  glm::vec4 m_Padding{0};  // left, right, top, bottom
  LayoutAlign m_Align = LayoutAlign::Start;
  LayoutAlign m_CrossAlign = LayoutAlign::Center;
  bool m_FitContent = false;
};

}  // namespace eng::ui
