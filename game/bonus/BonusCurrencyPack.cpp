/*
 * Flies a tappable reward pack past the camera and pays it out. Play places it under its parent
 * and starts the flight, OnTick moves it, ends it when its time is over and looks for taps, and a
 * tap stops the flight and asks RVPayment for a ticket or a video. The grant callback gives the
 * resource and destroys the object. Refresh derives the tappable state from the ticket and the
 * last known video availability, and OnTick relies on that stored result.
 */
#include "game/bonus/BonusCurrencyPack.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/input/Input.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/render/Camera.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/ads/AdManager.h"
#include "game/ads/RVPayment.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/feedback/tracking/TrackerManager.h"
#include "game/missions/ui/ShowRef.h"
#include "game/player/Player.h"
#include "game/player/camera/MainCamera.h"

namespace game {

ENG_COMPONENT(BonusCurrencyPack);
using Anchor = BonusCurrencyPack::Anchor;
ENG_STRUCT(Anchor);

void BonusCurrencyPack::Anchor::BindFields(eng::Fields<Anchor>& f) {
  f("m_Offset", &Anchor::m_Offset);
  f("m_Direction", &Anchor::m_Direction);
}

void BonusCurrencyPack::BindFields(eng::Fields<BonusCurrencyPack>& f) {
  f("m_TicketContainer", &BonusCurrencyPack::m_TicketContainer);
  f("m_RVContainer", &BonusCurrencyPack::m_RVContainer);
  f("m_LoadingContainer", &BonusCurrencyPack::m_LoadingContainer);
  f("m_AsteroidIcon", &BonusCurrencyPack::m_AsteroidIcon);
  f("m_FXTr", &BonusCurrencyPack::m_FXTr);
  f("m_CurrencyAmountText", &BonusCurrencyPack::m_CurrencyAmountText);
  f("m_CurrencyIcon", &BonusCurrencyPack::m_CurrencyIcon);
  f("m_Anchors", &BonusCurrencyPack::m_Anchors);
  f("m_TouchTrigger", &BonusCurrencyPack::m_TouchTrigger);
  f("m_AvailabilityDuration", &BonusCurrencyPack::m_AvailabilityDuration).Range(0, 3600);
  f("m_InactiveColor", &BonusCurrencyPack::m_InactiveColor);
}

void BonusCurrencyPack::OnBegin() {
  if (AdManager* ads = AdManager::Instance()) {
    // The current state is read once here because the signal only brings later reports.
    m_IsRVAvailable = ads->IsRVAvailable();
    m_AdsConnection = ads->onRewardedVideoAvailable.Connect(*this, [this](bool _Available) {
      m_IsRVAvailable = _Available;
      Refresh();
    });
  }
  Refresh();
}

void BonusCurrencyPack::Refresh() {
  const bool ticket = RVPayment::HasRVTicket();
  m_IsInteractable = ticket || m_IsRVAvailable;
  if (eng::ui::UiImage* icon = m_AsteroidIcon.Get()) icon->SetColor(m_IsInteractable ? glm::vec4(1) : m_InactiveColor);
  // The ticket view and the video view exclude each other; the loading view appears together with
  // the video view when neither can pay.
  ShowRef(m_TicketContainer, ticket);
  ShowRef(m_RVContainer, !ticket);
  ShowRef(m_LoadingContainer, !m_IsInteractable);
}

void BonusCurrencyPack::Play(const std::string& _RVName, const CurrencyData& _CurrencyType, int _CurrencyAmount,
                             eng::Object& _Parent) {
  m_IsPlaying = true;
  m_IsTravelling = true;
  m_T = 0;
  // This points into m_Anchors, so that list must not be changed while the pack is in use.
  m_PickedAnchor = m_Anchors.empty()
                       ? nullptr
                       : &m_Anchors[static_cast<std::size_t>(GetWorld().GetRandom().Range(0, static_cast<int>(m_Anchors.size())))];
  GetObject().SetParent(&_Parent, false);
  // Without anchors the pack sits 10 units along the parent's local z axis and does not move.
  GetTransform().SetLocalPosition(m_PickedAnchor ? m_PickedAnchor->m_Offset : glm::vec3(0, 0, 10));
  GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  m_RVName = _RVName;
  m_CurrencyType = &_CurrencyType;
  m_CurrencyAmount = _CurrencyAmount;
  if (eng::ui::UiImage* icon = m_CurrencyIcon.Get()) icon->SetSprite(_CurrencyType.m_Icon);
  if (eng::ui::Label* text = m_CurrencyAmountText.Get()) text->SetText("+" + std::to_string(_CurrencyAmount));
  Refresh();
  eng::Log::Message("[BonusCurrencyPack] Asteroid " + _RVName + " with " + std::to_string(_CurrencyAmount) + " " +
                    _CurrencyType.m_SaveKey);
}

void BonusCurrencyPack::OnTick() {
  if (!m_IsPlaying) return;
  const float dt = GetTime().Delta();
  if (m_IsTravelling) {
    // Tested before the time is advanced, so the step that reaches 1 is still shown and the pack
    // goes on the next tick.
    if (m_T >= 1) {
      GetWorld().Destroy(GetObject());
      m_IsPlaying = false;
      return;
    }
    // With a duration of 10 s a frame of 0.05 s adds 0.005. A duration of 0 fills the time in one
    // step instead of dividing by zero.
    m_T += m_AvailabilityDuration > 0 ? dt / m_AvailabilityDuration : 1.f;
    GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (m_PickedAnchor) {
      // The direction is a velocity and is not normalised, so its length sets the speed.
      GetTransform().SetLocalPosition(GetTransform().LocalPosition() + m_PickedAnchor->m_Direction * dt);
      // Normalising a zero-length direction would give an invalid forward vector, hence the length
      // test.
      if (eng::Object* fx = m_FXTr.Get(); fx && glm::length(m_PickedAnchor->m_Direction) > 1e-5f)
        fx->GetTransform().SetForward(GetTransform().Rotation() * glm::normalize(m_PickedAnchor->m_Direction));
    }
  }
  // Taps are read outside the travelling branch, so a pack that was stopped by an earlier tap can
  // be tapped again.
  if (!m_IsInteractable) return;
  eng::Input& input = eng::Input::Of(GetWorld());
  if (!input.Pressed()) return;
  const MainCamera* main = MainCamera::Instance();
  const eng::Camera* camera = main ? main->m_Camera.Get() : nullptr;
  const eng::TriggerVolume* trigger = m_TouchTrigger.Get();
  if (!camera || !trigger) return;
  if (trigger->Raycast(camera->ScreenPointToRay(input.Position()), c_TapDistance)) OnTapped();
}

void BonusCurrencyPack::OnTapped() {
  m_IsTravelling = false;  // it waits where it was tapped
  // A video can end long after this call, when the pack may be gone; the callbacks go through the
  // reference and do nothing if it is empty.
  eng::Ref<BonusCurrencyPack> self(this);
  // With a ticket the grant runs inside this call and destroys the pack, so nothing may use the
  // members after it.
  RVPayment::Request(
      m_RVName,
      [self](bool) {
        if (BonusCurrencyPack* pack = self.Get()) pack->OnRewardGranted();
      },
      [self] {
        if (BonusCurrencyPack* pack = self.Get()) pack->OnRVFailed();
      });
}

void BonusCurrencyPack::OnRewardGranted() {
  // Only Play sets the resource, so a grant without a Play pays nothing.
  if (!m_CurrencyType) return;
  if (TrackerManager* tracker = TrackerManager::Instance())
    tracker->SendResourceEvent(services::ResourceFlowType::Source, "Resource", m_CurrencyAmount, "RV", m_CurrencyType->m_SaveKey);
  if (Player* player = Player::Instance())
    player->GiveCurrency(*m_CurrencyType, m_CurrencyAmount, true, true, GetTransform().Position());
  // Clearing the flag makes any further OnTick return at once.
  m_IsPlaying = false;
  GetWorld().Destroy(GetObject());
}

}  // namespace game
