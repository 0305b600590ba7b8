#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/framework/feedback/effects/ButtonUI.h"

namespace eng {
class Object;
}

namespace game {

// The button of a rewarded bonus: pays with a ticket (ticket look), a video (video look) or, while
// no video can be shown, waits (loading look, not pressable). Timed bonuses show a timer mark.
class RVButtonUI : public ButtonUI {
 public:
  eng::Ref<eng::ui::UiImage> m_ButtonImage;
  std::string m_RVNormalSprite;
  std::string m_RVTicketSprite;
  eng::Ref<eng::Object> m_RVTicketContainer;
  eng::Ref<eng::Object> m_RVNormalContainer;
  eng::Ref<eng::Object> m_RVLoadingContainer;
  eng::Ref<eng::Object> m_TicketTimerImg;
  eng::Ref<eng::Object> m_NormalTimerImg;

  static void BindFields(eng::Fields<RVButtonUI>& f);

  void InitButton(const std::string& _Icon, const std::string& _Title, const std::string& _Desc, float _FontSize,
                  float _YOffset, bool _IsTimed);
  void SetRVTicketLayout();
  void SetRVLayout(bool _IsRVAvailable);
  bool IsInteractable() const;
};

}  // namespace game
