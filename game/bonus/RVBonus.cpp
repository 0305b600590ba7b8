/*
 * Runs a pickup paid with a ticket or a video. OnButton hands RVPayment two callbacks; the paid
 * one goes through Grant, which sends a living pickup to OnRewardGranted and otherwise activates
 * the bonus from its data alone. m_IsRVAvailable is read in OnBegin, then kept up to date by the
 * ad signal, which also repaints the button.
 */
#include "game/bonus/RVBonus.h"

#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/ui/Fader.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Button.h"
#include "game/framework/feedback/effects/ButtonUI.h"
#include "game/framework/feedback/effects/Pulse.h"
#include "game/ads/AdManager.h"
#include "game/ads/IShop.h"
#include "game/ads/RVPayment.h"
#include "game/bonus/BonusManager.h"
#include "game/bonus/RVBonusData.h"
#include "game/bonus/RVButtonUI.h"
#include "game/framework/feedback/tracking/TrackerManager.h"

namespace game {

ENG_COMPONENT(RVBonus);

namespace {

// What a paid video grants, whether or not the pickup is still there.
void Grant(const eng::Ref<RVBonus>& _Pickup, const BonusData& _Data, bool _FromRVTicket) {
  // A pickup already being destroyed counts as gone, so the data path below pays instead and the
  // return keeps the reward from being given twice.
  if (RVBonus* pickup = _Pickup.Get(); pickup && !pickup->IsDestroying()) {
    pickup->OnRewardGranted(_FromRVTicket);
    return;
  }
  // The prompt follows videos only, not tickets, for a key containing "Chest". OnRewardGranted
  // holds the same rule; change both together.
  if (!_FromRVTicket && _Data.m_BonusKey.find("Chest") != std::string::npos)
    if (IShop* shop = IShop::Find()) shop->SetPendingStarterPackPopUp(RVBonus::c_StarterPackTrigger);
  if (BonusManager* manager = BonusManager::Instance()) manager->ActivateBonus(_Data);
}

}  // namespace

const RVBonusData* RVBonus::GetRVData() const { return dynamic_cast<const RVBonusData*>(m_Data); }
RVButtonUI* RVBonus::GetRVButton() const { return dynamic_cast<RVButtonUI*>(m_Button.Get()); }

void RVBonus::OnBegin() {
  Bonus::OnBegin();
  if (const RVBonusData* data = GetRVData(); data && GetRVButton())
    GetRVButton()->InitButton(data->m_Icon, data->m_BonusTitle, data->m_BonusDescription, data->m_TitleFontSize,
                              data->m_YOffset, data->m_IsTimed);
  if (AdManager* ads = AdManager::Instance()) {
    // Without this first read the button would show the loading look until the signal fires.
    m_IsRVAvailable = ads->IsRVAvailable();
    m_AdsConnection = ads->onRewardedVideoAvailable.Connect(*this, [this](bool _Available) {
      m_IsRVAvailable = _Available;
      RefreshButton();
    });
  }
  RefreshButton();
}

void RVBonus::RefreshButton() {
  RVButtonUI* button = GetRVButton();
  if (!button) return;
  // A ticket wins over the video's state, so the button stays pressable with no video available.
  if (RVPayment::HasRVTicket()) button->SetRVTicketLayout();
  else button->SetRVLayout(m_IsRVAvailable);
}

void RVBonus::OnEnter() {
  Bonus::OnEnter();
  // Nothing here listens for tickets, so one gained or spent since the last refresh shows only
  // now.
  RefreshButton();
  if (const RVBonusData* data = GetRVData())
    if (TrackerManager* tracker = TrackerManager::Instance()) tracker->SuggestRV(data->m_RVName);
}

void RVBonus::OnButton() {
  const RVBonusData* data = GetRVData();
  if (!data) return;
  // The pickup may go before the answer comes, hence references instead of this. The data is held
  // by plain pointer and must outlive the request.
  RVPayment::Request(
      data->m_RVName, [pickup = eng::Ref<RVBonus>(this), data](bool _FromTicket) { Grant(pickup, *data, _FromTicket); },
      [pickup = eng::Ref<RVBonus>(this)] {
        if (RVBonus* self = pickup.Get()) self->OnRVFailed();
      });
}

void RVBonus::OnRewardGranted(bool _FromRVTicket) {
  if (!_FromRVTicket && m_Data && m_Data->m_BonusKey.find("Chest") != std::string::npos)
    if (IShop* shop = IShop::Find()) shop->SetPendingStarterPackPopUp(c_StarterPackTrigger);
  // The manager works on this pickup, so it is called before the pickup is destroyed.
  if (BonusManager* manager = BonusManager::Instance()) manager->ActivateBonus(*this);
  GetWorld().Destroy(GetObject());
}

}  // namespace game
