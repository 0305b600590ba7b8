/*
 * Shows one bonus record as a card and reports taps on it. Init fills in the fixed parts, the
 * title, description and icon, and remembers the record; Refresh then sets what changes during the
 * choice, and can be called again whenever the state does. A tap carries the remembered record to
 * PermaBonusView, which passes it on, so the card itself never applies a bonus. Widgets that are
 * not set are skipped.
 */
#include "game/bonus/perma/PermaChoiceButton.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/bonus/perma/PermaBonusData.h"
#include "game/bonus/perma/PermaBonusView.h"
#include "game/missions/ui/ShowRef.h"

namespace game {

ENG_COMPONENT(PermaChoiceButton);

void PermaChoiceButton::BindFields(eng::Fields<PermaChoiceButton>& f) {
  f("m_TitleText", &PermaChoiceButton::m_TitleText);
  f("m_HeaderImage", &PermaChoiceButton::m_HeaderImage);
  f("m_NormalHeaderColor", &PermaChoiceButton::m_NormalHeaderColor);
  f("m_RVHeaderColor", &PermaChoiceButton::m_RVHeaderColor);
  f("m_TicketHeaderColor", &PermaChoiceButton::m_TicketHeaderColor);
  f("m_ChosenHeaderColor", &PermaChoiceButton::m_ChosenHeaderColor);
  f("m_Button", &PermaChoiceButton::m_Button);
  f("m_ButtonImage", &PermaChoiceButton::m_ButtonImage);
  f("m_NormalButtonSprite", &PermaChoiceButton::m_NormalButtonSprite);
  f("m_RVButtonSprite", &PermaChoiceButton::m_RVButtonSprite);
  f("m_TicketButtonSprite", &PermaChoiceButton::m_TicketButtonSprite);
  f("m_ChosenButtonSprite", &PermaChoiceButton::m_ChosenButtonSprite);
  f("m_BonusIcon", &PermaChoiceButton::m_BonusIcon);
  f("m_DescText", &PermaChoiceButton::m_DescText);
  f("m_RVIconGo", &PermaChoiceButton::m_RVIconGo);
  f("m_TicketIconGo", &PermaChoiceButton::m_TicketIconGo);
  f("m_CheckmarkIconGo", &PermaChoiceButton::m_CheckmarkIconGo);
}

void PermaChoiceButton::OnCreate() {
  if (eng::ui::Button* button = m_Button.Get()) button->OnClick().Connect(*this, [this] { OnButtonTaped(); });
}

// Keeps a pointer to the record for later taps, so the record must outlive the card. The look and
// availability are left alone until Refresh.
void PermaChoiceButton::Init(const PermaBonusData& _Data) {
  m_Data = &_Data;
  if (eng::ui::Label* title = m_TitleText.Get()) title->SetText(_Data.m_Title);
  if (eng::ui::Label* desc = m_DescText.Get()) desc->SetText(_Data.m_Desc);
  if (eng::ui::UiImage* icon = m_BonusIcon.Get()) icon->SetSprite(_Data.m_Icon);
}

// The chosen look wins over the ticket look, which wins over the video look.
void PermaChoiceButton::Refresh(bool _Available, bool _Chosen, bool _RVMode, bool _TicketMode) {
  // With _Chosen false and both modes true, this gives TICKET.
  m_Look = _Chosen ? Look::CHOSEN : _TicketMode ? Look::TICKET : _RVMode ? Look::RV : Look::NORMAL;
  // Availability is independent of the look: a chosen card stays tappable if the caller passes
  // true.
  if (eng::ui::Button* button = m_Button.Get()) button->SetInteractable(_Available);
  if (eng::ui::UiImage* header = m_HeaderImage.Get())
    header->SetColor(m_Look == Look::CHOSEN   ? m_ChosenHeaderColor
                     : m_Look == Look::TICKET ? m_TicketHeaderColor
                     : m_Look == Look::RV     ? m_RVHeaderColor
                                              : m_NormalHeaderColor);
  if (eng::ui::UiImage* image = m_ButtonImage.Get())
    image->SetSprite(m_Look == Look::CHOSEN   ? m_ChosenButtonSprite
                     : m_Look == Look::TICKET ? m_TicketButtonSprite
                     : m_Look == Look::RV     ? m_RVButtonSprite
                                              : m_NormalButtonSprite);
  // The icons follow the raw flags, not m_Look, so a caller that passes both _Chosen and _RVMode
  // gets the checkmark and the video icon together.
  ShowRef(m_CheckmarkIconGo, _Chosen);
  ShowRef(m_RVIconGo, _RVMode);
  ShowRef(m_TicketIconGo, _TicketMode);
}

// Reads the state back from the button itself; a card without a button is never available.
bool PermaChoiceButton::IsAvailable() const {
  const eng::ui::Button* button = m_Button.Get();
  return button && button->IsInteractable();
}

void PermaChoiceButton::OnButtonTaped() {
  // A tap before Init has no record to report.
  if (!m_Data) return;
  if (PermaBonusView* view = PermaBonusView::Instance()) view->OnChoiceButton(*m_Data);
}

}  // namespace game
