#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
template <class C>
class Fields;
namespace ui {
class Button;
class Label;
class Slider;
class UiImage;
}  // namespace ui
}  // namespace eng

namespace game {

// One line of the desk's sell tab: the carried kind and how many of it the line sells, the money
// that pays, a slider choosing the amount and the sell button. The figures come from the bag
// manager; the slider and the button go back to it through the desk view.
class ShopLine : public eng::Component {
 public:
  eng::Ref<eng::ui::UiImage> m_FromCurrencyIcon;
  eng::Ref<eng::ui::Label> m_FromCurrencyAmount;
  eng::Ref<eng::ui::UiImage> m_ToCurrencyIcon;
  eng::Ref<eng::ui::Label> m_ToCurrencyAmount;
  eng::Ref<eng::Object> m_SellButtonTr;
  eng::Ref<eng::ui::Button> m_SellButton;
  eng::Ref<eng::ui::Slider> m_Slider;
  int m_Index = 0;

  static void BindFields(eng::Fields<ShopLine>& f);

  void Init(int _Index, const std::string& _FromIcon, const std::string& _ToIcon);
  void Refresh(int _FromAmount, int _ToAmount);
  glm::vec3 GetSellButtonPos() const;
  void SetSliderValue(float _Value);

 protected:
  void OnCreate() override;
};

}  // namespace game
