/*
 * Shows one sell line and reports its slider and button to the desk view under the index given by
 * Init. It computes nothing: amounts arrive through Refresh, and input leaves through DeskView to
 * the bag manager.
 */
#include "game/economy/desk/ShopLine.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "game/economy/desk/DeskView.h"

namespace game {

ENG_COMPONENT(ShopLine);

void ShopLine::BindFields(eng::Fields<ShopLine>& f) {
  f("m_FromCurrencyIcon", &ShopLine::m_FromCurrencyIcon);
  f("m_FromCurrencyAmount", &ShopLine::m_FromCurrencyAmount);
  f("m_ToCurrencyIcon", &ShopLine::m_ToCurrencyIcon);
  f("m_ToCurrencyAmount", &ShopLine::m_ToCurrencyAmount);
  f("m_SellButtonTr", &ShopLine::m_SellButtonTr);
  f("m_SellButton", &ShopLine::m_SellButton);
  f("m_Slider", &ShopLine::m_Slider);
  f("m_Index", &ShopLine::m_Index);
}

void ShopLine::OnCreate() {
  // The lambdas read m_Index when they fire, not when they are connected, so Init may set the
  // index after this has run. Input is dropped while no desk view exists.
  if (eng::ui::Slider* slider = m_Slider.Get())
    slider->onValueChanged.Connect(*this, [this](float _Value) {
      if (DeskView* view = DeskView::Instance()) view->OnShopSliderChanged(m_Index, _Value);
    });
  if (eng::ui::Button* button = m_SellButton.Get())
    button->OnClick().Connect(*this, [this] {
      if (DeskView* view = DeskView::Instance()) view->OnSellButtonClicked(m_Index);
    });
}

void ShopLine::Init(int _Index, const std::string& _FromIcon, const std::string& _ToIcon) {
  m_Index = _Index;
  if (eng::ui::UiImage* icon = m_FromCurrencyIcon.Get()) icon->SetSprite(_FromIcon);
  if (eng::ui::UiImage* icon = m_ToCurrencyIcon.Get()) icon->SetSprite(_ToIcon);
}

void ShopLine::Refresh(int _FromAmount, int _ToAmount) {
  if (eng::ui::Label* label = m_FromCurrencyAmount.Get()) label->SetText(std::to_string(_FromAmount));
  if (eng::ui::Label* label = m_ToCurrencyAmount.Get()) label->SetText(std::to_string(_ToAmount));
}

glm::vec3 ShopLine::GetSellButtonPos() const {
  const eng::Object* tr = m_SellButtonTr.Get();
  // Without a marker object the line's own position is used.
  return tr ? tr->GetTransform().Position() : GetTransform().Position();
}

void ShopLine::SetSliderValue(float _Value) {
  // Set silently, because this value comes from the bag manager; raising onValueChanged would send
  // it straight back there through the desk view.
  if (eng::ui::Slider* slider = m_Slider.Get()) slider->SetValueSilently(_Value);
}

}  // namespace game
