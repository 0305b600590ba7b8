#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng
namespace eng::ui {
class Label;
class UiImage;
}  // namespace eng::ui

namespace game {

// An interface row of an icon and a count ("[wood] 1.2K"). Either label may be absent: the count
// goes to whichever exists (a plain one and a rich one with inline icons).
class CurrencyLine : public eng::Component {
 public:
  eng::Ref<eng::ui::UiImage> m_Icon;
  eng::Ref<eng::ui::Label> m_CountText;  // plain text
  eng::Ref<eng::ui::Label> m_CountTmp;   // rich text

  static void BindFields(eng::Fields<CurrencyLine>& f);

  // The sprite name of the icon.
  void SetIcon(const std::string& _Sprite);
  // The amount in the short counter format.
  void SetCount(int _Count);
  // The text as it is.
  void SetCount(const std::string& _Text);
  void SetColor(const glm::vec4& _Color);
};

}  // namespace game
