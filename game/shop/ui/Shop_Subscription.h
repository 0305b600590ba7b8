#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Object;
template <class C>
class Fields;
namespace ui {
class Button;
}
}  // namespace eng

namespace game {

// The subscription's entry on the shop screen: it only opens the subscription pop-up.
class Shop_Subscription : public eng::Component {
 public:
  eng::Ref<eng::Object> m_Loading;
  eng::Ref<eng::ui::Button> m_VIPPackButton;

  static void BindFields(eng::Fields<Shop_Subscription>& f);
  void OnClick();
  void ChangeShopPackUIEnableState(bool _Enabled);

 protected:
  void OnCreate() override;
};

}  // namespace game
