/*
 * Shows one upgrade as a row and turns a press into a purchase, a ticket use or a rewarded video.
 * Init ties the row to its record, after which Refresh picks one look from the record, the tickets
 * and the video state, and ApplyLook sets every part of the row from that look. A press checks the
 * record again before acting, since things may have changed since the last Refresh. Levels are
 * always added through the desk manager, never by the row itself.
 */
#include "game/economy/desk/UpgradeButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/currency/CurrencyLine.h"
#include "game/economy/desk/DeskManager.h"
#include "game/economy/upgrades/RewardedUpgrade.h"
#include "game/economy/upgrades/UpgradeData.h"
#include "game/missions/ui/ShowRef.h"

namespace game {

ENG_COMPONENT(UpgradeButton);

namespace {

void Align(const eng::Ref<eng::ui::Label>& _Label, eng::ui::TextAlign _Align) {
  if (eng::ui::Label* label = _Label.Get()) label->m_Alignment = _Align;
}

}  // namespace

void UpgradeButton::BindFields(eng::Fields<UpgradeButton>& f) {
  f("m_Icon", &UpgradeButton::m_Icon);
  f("m_LabelText", &UpgradeButton::m_LabelText);
  f("m_CurrentValueText", &UpgradeButton::m_CurrentValueText);
  f("m_ValueArrowGo", &UpgradeButton::m_ValueArrowGo);
  f("m_NewValueText", &UpgradeButton::m_NewValueText);
  f("m_NeedsContainerTr", &UpgradeButton::m_NeedsContainerTr);
  f("m_NeedLineTemplate", &UpgradeButton::m_NeedLineTemplate);
  f("m_Button", &UpgradeButton::m_Button);
  f("m_ButtonImage", &UpgradeButton::m_ButtonImage);
  f("m_RVContainer", &UpgradeButton::m_RVContainer);
  f("m_UpgradeArrow", &UpgradeButton::m_UpgradeArrow);
  f("m_RVLoadingGo", &UpgradeButton::m_RVLoadingGo);
  f("m_BuyableSprite", &UpgradeButton::m_BuyableSprite);
  f("m_RVSprite", &UpgradeButton::m_RVSprite);
  f("m_RVVideoContainer", &UpgradeButton::m_RVVideoContainer);
  f("m_RVTicketContainer", &UpgradeButton::m_RVTicketContainer);
  f("m_RVTicketSprite", &UpgradeButton::m_RVTicketSprite);
  f("m_BuyableColor", &UpgradeButton::m_BuyableColor);
  f("m_RVColor", &UpgradeButton::m_RVColor);
  f("m_RVTicketColor", &UpgradeButton::m_RVTicketColor);
  f("m_MaxedColor", &UpgradeButton::m_MaxedColor);
}

void UpgradeButton::OnCreate() {
  if (eng::ui::Button* button = m_Button.Get()) button->OnClick().Connect(*this, [this] { OnButtonClicked(); });
}

void UpgradeButton::Init(const UpgradeData& _Data) {
  // Only the address is kept, so the record has to outlive the row. Until this is set, Refresh and
  // clicks do nothing.
  m_Data = &_Data;
  // The price line is created once; a second Init with another upgrade reuses it instead of adding
  // one more.
  if (!m_Line && m_NeedLineTemplate) {
    eng::Object* parent = m_NeedsContainerTr.Get();
    if (eng::Object* line = GetWorld().Instantiate(*m_NeedLineTemplate, parent ? parent : &GetObject()))
      m_Line.Reset(line->GetComponentInChildren<CurrencyLine>(true));
  }
  if (eng::ui::UiImage* icon = m_Icon.Get()) icon->SetSprite(_Data.m_Icon);
  if (eng::ui::Label* label = m_LabelText.Get()) label->SetText(_Data.m_Label);
  RefreshNeeds();
}

void UpgradeButton::RefreshNeeds() {
  // A maxed upgrade has no next price to ask for, so the line keeps its last content, and
  // ApplyLook hides it.
  if (!m_Data || m_Data->IsMax()) return;
  CurrencyLine* line = m_Line.Get();
  if (!line) return;
  const CurrencyData* kind = nullptr;
  int amount = 0;
  m_Data->GetNextNeeds(kind, amount);
  if (kind) line->SetIcon(kind->m_Icon.empty() ? kind->m_SaveKey : kind->m_Icon);
  line->SetCount(amount);
}

void UpgradeButton::Refresh(bool _EnableArrow, bool _IsRVAvailable) {
  if (!m_Data) return;
  ShowRef(m_CurrentValueText, true);
  if (eng::ui::Label* current = m_CurrentValueText.Get()) current->SetText(m_Data->GetCurrentValueFormated());
  if (m_Data->IsMax()) {
    // Cleared so that a stale true from an earlier level cannot lead a click into the purchase
    // branch.
    m_CanBuy = false;
    ApplyLook(Look::MAXED);
  } else {
    if (eng::ui::Label* next = m_NewValueText.Get()) next->SetText(m_Data->GetNextValueFormated());
    m_CanBuy = m_Data->CanUpgrade();
    // The order is the priority: money first, then a ticket, then a video. With too little money,
    // a ticket held and a video ready, the row shows TICKET; without the ticket it shows VIDEO,
    // and LOADING if no video is ready.
    if (m_CanBuy) ApplyLook(Look::BUYABLE);
    else if (RewardedUpgrade::HasTicket()) ApplyLook(Look::TICKET);
    else ApplyLook(_IsRVAvailable ? Look::VIDEO : Look::LOADING);
  }
  EnableArrow(_EnableArrow);
  RefreshNeeds();
}

// Which marks, sprite and price a look shows, and whether the row can be pressed.
void UpgradeButton::ApplyLook(Look _Look) {
  // Each part is set for every look, not only for the ones that show it, so nothing of the
  // previous look stays behind when a row goes from, say, LOADING to BUYABLE.
  m_Look = _Look;
  const bool maxed = _Look == Look::MAXED;
  // A maxed row shows one value, centred; otherwise the current value sits right-aligned against
  // the arrow with the next one left-aligned after it.
  Align(m_CurrentValueText, maxed ? eng::ui::TextAlign::Center : eng::ui::TextAlign::Right);
  Align(m_NewValueText, eng::ui::TextAlign::Left);
  ShowRef(m_ValueArrowGo, !maxed);
  ShowRef(m_NewValueText, !maxed);
  ShowRef(m_NeedsContainerTr, !maxed);
  // Holds the video, ticket and loading marks, so it is shown for those three looks alone.
  ShowRef(m_RVContainer, !maxed && _Look != Look::BUYABLE);
  ShowRef(m_RVVideoContainer, _Look == Look::VIDEO);
  ShowRef(m_RVTicketContainer, _Look == Look::TICKET);
  ShowRef(m_RVLoadingGo, _Look == Look::LOADING);
  // The price stays in sight while no video is ready, so the player knows what to gather; only a
  // ticket, which pays in full, hides it.
  ShowRef(m_Line, !maxed && _Look != Look::TICKET);
  if (eng::ui::UiImage* image = m_ButtonImage.Get()) {
    // A maxed row matches no branch: it keeps its last sprite and changes only its colour.
    if (_Look == Look::BUYABLE) image->SetSprite(m_BuyableSprite);
    else if (_Look == Look::TICKET) image->SetSprite(m_RVTicketSprite);
    else if (!maxed) image->SetSprite(m_RVSprite);
    image->SetColor(maxed ? m_MaxedColor
                          : _Look == Look::BUYABLE ? m_BuyableColor
                          : _Look == Look::TICKET  ? m_RVTicketColor
                                                   : m_RVColor);
  }
  // LOADING and MAXED are the two looks that cannot be pressed.
  if (eng::ui::Button* button = m_Button.Get())
    button->SetInteractable(_Look == Look::BUYABLE || _Look == Look::TICKET || _Look == Look::VIDEO);
}

void UpgradeButton::EnableArrow(bool _Enabled) { ShowRef(m_UpgradeArrow, _Enabled); }

void UpgradeButton::OnButtonClicked() {
  if (!m_Data) return;
  const std::uint64_t frame = GetTime().FrameCount();
  // A second click within the same frame is ignored, so one press cannot buy two levels or use two
  // tickets.
  if (frame == m_LastClickFrame) return;
  m_LastClickFrame = frame;
  DeskManager* desk = DeskManager::Instance();
  if (!desk) return;
  // Both must hold: the row was drawn as buyable and the price can still be paid. If money arrived
  // after the last Refresh, the click still follows the ticket or video the player saw.
  if (m_CanBuy && m_Data->CanUpgrade()) {
    desk->Upgrade(*m_Data, false);
    RefreshNeeds();
  } else if (m_Data->IsMax()) {
    return;
  } else if (RewardedUpgrade::HasTicket()) {
    // The level is given only when the ticket was really taken.
    if (RewardedUpgrade::UseTicket()) OnRewardGranted();
  } else {
    // The video ends later, when the row may have been destroyed, so the callbacks hold a
    // reference and look the row up again instead of capturing this.
    eng::Ref<UpgradeButton> self(this);
    RewardedUpgrade::ShowVideo(
        DeskManager::c_RVPlacementPrefix + m_Data->m_SaveKey,
        [self] {
          if (UpgradeButton* row = self.Get()) row->OnRewardGranted();
        },
        [self] {
          if (UpgradeButton* row = self.Get()) row->OnRVFailed();
        });
  }
}

void UpgradeButton::OnRewardGranted() {
  // Shared by ticket and video: one free level, with no price paid. The next level has another
  // price, so the needs are read again afterwards.
  if (DeskManager* desk = DeskManager::Instance(); desk && m_Data) desk->UpgradeBonus(*m_Data, 1, false);
  RefreshNeeds();
}

}  // namespace game
