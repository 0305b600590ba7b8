/*
 * Draws an upgrade offer and carries out the purchase behind its button. What is shown goes
 * through RefreshUpgrade and ApplyLook, and the look chosen there decides, together with
 * m_IsPlayerBlocked, whether a press counts. When the widget is bound, a press runs from
 * OnButtonClicked through Purchase to Grant, which raises the level, redraws and tells the owner.
 * Purchase and Grant read the owner and its level afresh, since both may change between drawing
 * and pressing or during a video.
 */
#include "game/economy/upgrades/WorldUpgradeUI.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Template.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/upgrades/LevelUpgradeData.h"
#include "game/economy/upgrades/RewardedUpgrade.h"
#include "game/economy/upgrades/StatUpgradeUI.h"
#include "game/missions/ui/ShowRef.h"
#include "game/player/Player.h"
#include "game/player/camera/MainCamera.h"

namespace game {

ENG_COMPONENT(WorldUpgradeUI);

WorldUpgradeUI* WorldUpgradeUI::Create(const eng::Template* _Template, eng::Object& _Parent, const glm::vec3& _LocalPos,
                                       const glm::vec2& _UIOffsets) {
  if (!_Template) {
    eng::Log::Error(_Parent.Path() + ": m_UpgradeUITemplate is missing");
    return nullptr;
  }
  eng::Object* object = _Parent.GetWorld().Instantiate(*_Template, &_Parent);
  WorldUpgradeUI* ui = object ? object->GetComponent<WorldUpgradeUI>() : nullptr;
  if (!ui) {
    eng::Log::Error(_Parent.Path() + ": the template " + _Template->Id() + " has no WorldUpgradeUI");
    // The object is already in the world at this point, so it is destroyed rather than left under
    // the parent without a widget.
    if (object) _Parent.GetWorld().Destroy(*object);
    return nullptr;
  }
  ui->Init(_LocalPos, _UIOffsets);
  ui->SetEnabled(false);
  return ui;
}

void WorldUpgradeUI::OnCreate() {
  FollowCamera::OnCreate();
  m_BaseScale = GetTransform().LocalScale();
  if (eng::ui::Canvas* canvas = m_Canvas.Get()) {
    if (MainCamera* main = MainCamera::Instance(); main && main->m_Camera) canvas->SetEventCamera(main->m_Camera.Get());
  }
  if (Player* player = Player::Instance()) {
    m_IsPlayerBlocked = player->IsBlocked();
    m_BlockedConnection = player->onPlayerBlocked.Connect(*this, [this](bool _Blocked) { OnPlayerBlocked(_Blocked); });
  }
  if (eng::ui::Button* button = m_Button.Get()) button->OnClick().Connect(*this, [this] { OnButtonClicked(); });
  ApplyLook(m_Look);
}

void WorldUpgradeUI::OnTeardown() { m_BlockedConnection.Disconnect(); }

void WorldUpgradeUI::OnCameraZoomFactorChanged(float _ZoomFactor) {
  FollowCamera::OnCameraZoomFactorChanged(_ZoomFactor);
  // Scaled from the stored base, not from the current scale, so successive zooms do not multiply:
  // a base of 0.5 gives 1 at factor 2, then 0.75 at factor 1.5.
  GetTransform().SetLocalScale(m_BaseScale * _ZoomFactor);
}

void WorldUpgradeUI::SetEnabled(bool _Enabled) { ShowRef(m_Container, _Enabled); }

// Without a container the widget counts as disabled, and OnButtonClicked then drops every press.
bool WorldUpgradeUI::IsEnabled() const {
  const eng::Object* container = m_Container.Get();
  return container && container->ActiveSelf();
}

void WorldUpgradeUI::RefreshUpgrade(int _Level, const std::string& _Icon, int _Price, bool _Buyable,
                                    bool _IsRVAvailable) {
  if (eng::ui::Label* level = m_Level.Get()) level->SetText("LVL " + std::to_string(_Level));
  if (eng::ui::UiImage* icon = m_CurrencyIcon.Get()) icon->SetSprite(_Icon);
  if (eng::ui::Label* price = m_CurrencyPrice.Get()) price->SetText(std::to_string(_Price));
  if (_Buyable) ApplyLook(Look::BUYABLE);
  else if (RewardedUpgrade::HasTicket()) ApplyLook(Look::TICKET);
  else ApplyLook(_IsRVAvailable ? Look::VIDEO : Look::LOADING);
}

// Which marks, sprite and price a look shows.
void WorldUpgradeUI::ApplyLook(Look _Look) {
  m_Look = _Look;
  ShowRef(m_RVVideoContainer, _Look == Look::VIDEO || _Look == Look::LOADING);
  ShowRef(m_RVTicketContainer, _Look == Look::TICKET);
  ShowRef(m_RVLoadingGo, _Look == Look::LOADING);
  // The price stays in sight while no video is ready, so the player knows what to gather; only a
  // ticket, which pays in full, hides it.
  ShowRef(m_CurrencyPrice, _Look != Look::TICKET);
  ShowRef(m_CurrencyIcon, _Look != Look::TICKET);
  // LOADING falls through to the video sprite and tint; the loading mark and the dead button tell
  // the two apart.
  if (eng::ui::UiImage* image = m_ButtonImage.Get()) {
    image->SetSprite(_Look == Look::BUYABLE ? m_NormalButtonSprite
                     : _Look == Look::TICKET ? m_RVTicketSprite
                                             : m_RVButtonSprite);
    image->SetColor(_Look == Look::BUYABLE ? m_NormalButtonColor
                    : _Look == Look::TICKET ? m_RVTicketColor
                                            : m_RVButtonColor);
  }
  ApplyInteractable();
}

bool WorldUpgradeUI::IsInteractable() const { return m_Look != Look::LOADING && !m_IsPlayerBlocked; }

void WorldUpgradeUI::ApplyInteractable() {
  if (eng::ui::Button* button = m_Button.Get()) button->SetInteractable(IsInteractable());
}

void WorldUpgradeUI::OnPlayerBlocked(bool _Blocked) {
  m_IsPlayerBlocked = _Blocked;
  ApplyInteractable();
}

// _Data is kept as a plain pointer, so the record must outlive the widget's use of it. The owner
// is held through a Ref, and once it is gone Refresh, Purchase and Grant do nothing.
void WorldUpgradeUI::Bind(const LevelUpgradeData& _Data, const eng::Object& _Owner, std::string _RVPlacement) {
  m_Data = &_Data;
  m_Owner.Reset(&_Owner);
  m_RVPlacement = std::move(_RVPlacement);
  Refresh();
}

void WorldUpgradeUI::Refresh() { Refresh(RewardedUpgrade::IsVideoAvailable()); }

void WorldUpgradeUI::Refresh(bool _IsRVAvailable) {
  const eng::Object* owner = m_Owner.Get();
  if (!m_Data || !owner) return;
  if (m_Data->IsMax(*owner)) {
    SetEnabled(false);
    return;
  }
  SetEnabled(true);
  const LevelUpgradeData::CurrencyNeed need = m_Data->GetNextNeed(*owner);
  std::string icon;
  if (need.m_Data) icon = need.m_Data->m_Icon.empty() ? need.m_Data->m_SaveKey : need.m_Data->m_Icon;
  // The label names the level on offer, not the one owned: when GetLevel gives 2, it reads "LVL
  // 3".
  RefreshUpgrade(m_Data->GetLevel(*owner) + 1, icon, need.m_Amount, m_Data->CanUpgrade(*owner), _IsRVAvailable);
}

void WorldUpgradeUI::InitStatTexts(const std::vector<std::string>& _Texts) {
  if (StatUpgradeUI* stats = m_StatUpgradeUI.Get()) stats->InitText(_Texts);
}

void WorldUpgradeUI::LaunchUpgradeAnimation() {
  if (StatUpgradeUI* stats = m_StatUpgradeUI.Get()) stats->LaunchUpgradeAnimation();
}

void WorldUpgradeUI::OnButtonClicked() {
  const std::uint64_t frame = GetTime().FrameCount();
  // m_LastClickFrame starts at UINT64_MAX, so the first press passes. An ignored press returns
  // before the frame is stored and does not use it up.
  if (frame == m_LastClickFrame || !IsInteractable() || !IsEnabled()) return;
  m_LastClickFrame = frame;
  onUpgradeButton.Emit();
  if (m_Data) Purchase();
}

void WorldUpgradeUI::Purchase() {
  const eng::Object* owner = m_Owner.Get();
  if (!owner || m_Data->IsMax(*owner)) return;
  // A level bought for an object that cannot take it yet would be money for nothing.
  if (!m_Data->IsUnlocked(*owner)) {
    eng::Log::Warning("WorldUpgradeUI " + GetObject().Path() + ": " + owner->Name() + " is not unlocked for upgrades");
    return;
  }
  // The means of payment follows the present state, not m_Look: a widget drawn as VIDEO takes
  // money if the player can pay by now. Payment comes before Grant, because Grant moves on to the
  // next level.
  if (m_Data->CanUpgrade(*owner)) {
    m_Data->SpendCurrencyNeeds(*owner);
    Grant(true);
  } else if (RewardedUpgrade::HasTicket()) {
    if (RewardedUpgrade::UseTicket()) Grant(false);
  } else {
    // The video ends later, when the widget may be gone, so the callbacks hold a Ref and check it.
    // The first grants the level; the second only redraws the offer.
    eng::Ref<WorldUpgradeUI> self(this);
    RewardedUpgrade::ShowVideo(
        m_RVPlacement,
        [self] {
          if (WorldUpgradeUI* ui = self.Get()) ui->Grant(false);
        },
        [self] {
          if (WorldUpgradeUI* ui = self.Get()) ui->Refresh();
        });
  }
}

void WorldUpgradeUI::Grant(bool _Paid) {
  const eng::Object* owner = m_Owner.Get();
  // Checked again because the last level may have been reached while a video was playing.
  if (!m_Data || !owner || m_Data->IsMax(*owner)) return;
  m_Data->Upgrade(*owner);
  LaunchUpgradeAnimation();
  // Redrawn before onUpgraded, so listeners find the widget already showing the next offer, or
  // hidden at the last level.
  Refresh();
  onUpgraded.Emit(m_Data->GetLevel(*owner), _Paid);
}

}  // namespace game
