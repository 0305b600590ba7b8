#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/framework/feedback/effects/ButtonUI.h"

namespace eng {
class Object;
}

namespace game {

// The button of a purchase bonus: the pack's price once the shop is initialised, a loading look
// (not pressable) until then.
class IAPButtonUI : public ButtonUI {
 public:
  eng::Ref<eng::ui::UiImage> m_ButtonImage;
  eng::Ref<eng::ui::Label> m_BonusPrice;
  std::string m_NormalSprite;
  std::string m_LoadingSprite;
  eng::Ref<eng::Object> m_NormalContainer;

  static void BindFields(eng::Fields<IAPButtonUI>& f);

  void InitButton(const std::string& _Icon, const std::string& _Title, const std::string& _Desc, float _FontSize,
                  const std::string& _Price);
  void SetIAPLayout(bool _IsShopInitialized);
};

}  // namespace game
