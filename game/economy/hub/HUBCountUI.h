#pragma once
#include <string>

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

// The HUB's counter: units held out of its capacity ("12/20") on a background that changes once
// several kinds are held.
class HUBCountUI : public eng::Component {
 public:
  eng::Ref<eng::ui::Label> m_Count;
  eng::Ref<eng::ui::UiImage> m_Background;

  static void BindFields(eng::Fields<HUBCountUI>& f);

  void SetCount(int _Amount, int _Max);
  void SetBackGroundSprite(const std::string& _Sprite);
};

}  // namespace game
