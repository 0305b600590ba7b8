/*
 * Opens the subscription pop-up when the entry's button is clicked, and shows either a usable
 * button or a loading mark.
 */
#include "game/shop/ui/Shop_Subscription.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "game/shop/ui/IAPPopUpView.h"

namespace game {

ENG_COMPONENT(Shop_Subscription);

void Shop_Subscription::BindFields(eng::Fields<Shop_Subscription>& f) {
  f("m_Loading", &Shop_Subscription::m_Loading);
  f("m_VIPPackButton", &Shop_Subscription::m_VIPPackButton);
}

void Shop_Subscription::OnCreate() {
  if (eng::ui::Button* button = m_VIPPackButton.Get()) button->OnClick().Connect(*this, [this] { OnClick(); });
}

void Shop_Subscription::OnClick() {
  if (IAPPopUpView* popUp = IAPPopUpView::Instance()) popUp->DisplayVIPPopUp();
}

// The two states are opposites: disabling the entry blocks the button and shows the loading mark,
// and enabling it reverses both. Either reference may be empty.
void Shop_Subscription::ChangeShopPackUIEnableState(bool _Enabled) {
  if (eng::ui::Button* button = m_VIPPackButton.Get()) button->SetInteractable(_Enabled);
  if (eng::Object* loading = m_Loading.Get()) loading->SetActive(!_Enabled);
}

}  // namespace game
