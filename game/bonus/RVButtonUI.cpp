/*
 * Shows a rewarded button as ticket, video or loading. InitButton does the set-up that lasts, and
 * the two layout methods then switch the look. Each of them sets all three containers, so they can
 * be called in any order and nothing of the previous look remains.
 */
#include "game/bonus/RVButtonUI.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/missions/ui/ShowRef.h"

namespace game {

ENG_COMPONENT(RVButtonUI);

void RVButtonUI::BindFields(eng::Fields<RVButtonUI>& f) {
  ButtonUI::BindFields(f);
  f("m_ButtonImage", &RVButtonUI::m_ButtonImage);
  f("m_RVNormalSprite", &RVButtonUI::m_RVNormalSprite);
  f("m_RVTicketSprite", &RVButtonUI::m_RVTicketSprite);
  f("m_RVTicketContainer", &RVButtonUI::m_RVTicketContainer);
  f("m_RVNormalContainer", &RVButtonUI::m_RVNormalContainer);
  f("m_RVLoadingContainer", &RVButtonUI::m_RVLoadingContainer);
  f("m_TicketTimerImg", &RVButtonUI::m_TicketTimerImg);
  f("m_NormalTimerImg", &RVButtonUI::m_NormalTimerImg);
}

void RVButtonUI::InitButton(const std::string& _Icon, const std::string& _Title, const std::string& _Desc, float _FontSize,
                            float _YOffset, bool _IsTimed) {
  ButtonUI::InitButton(_Icon, _Title, _Desc, _FontSize);
  // With no description the ticket and video containers shift by _YOffset, while the loading one
  // stays. The offset adds to the present position, so call this once per button: with an offset
  // of 5, a height of 10 becomes 15, and a second call would make it 20.
  if (_Desc.empty())
    for (eng::Object* container : {m_RVTicketContainer.Get(), m_RVNormalContainer.Get()})
      if (container) container->GetTransform().SetPosition(container->GetTransform().Position() + glm::vec3(0, _YOffset, 0));
  // Both marks are set here because the layout methods never touch them.
  ShowRef(m_TicketTimerImg, _IsTimed);
  ShowRef(m_NormalTimerImg, _IsTimed);
}

void RVButtonUI::SetRVTicketLayout() {
  // A ticket needs no video, so availability is not asked.
  if (eng::ui::Button* button = m_Button.Get()) button->SetInteractable(true);
  if (eng::ui::UiImage* image = m_ButtonImage.Get()) image->SetSprite(m_RVTicketSprite);
  ShowRef(m_RVTicketContainer, true);
  ShowRef(m_RVNormalContainer, false);
  ShowRef(m_RVLoadingContainer, false);
}

void RVButtonUI::SetRVLayout(bool _IsRVAvailable) {
  if (eng::ui::Button* button = m_Button.Get()) button->SetInteractable(_IsRVAvailable);
  // The loading look keeps the video sprite; its container and the disabled button tell it apart.
  if (eng::ui::UiImage* image = m_ButtonImage.Get()) image->SetSprite(m_RVNormalSprite);
  ShowRef(m_RVTicketContainer, false);
  ShowRef(m_RVNormalContainer, _IsRVAvailable);
  ShowRef(m_RVLoadingContainer, !_IsRVAvailable);
}

// A missing button counts as not pressable.
bool RVButtonUI::IsInteractable() const {
  const eng::ui::Button* button = m_Button.Get();
  return button && button->IsInteractable();
}

}  // namespace game
