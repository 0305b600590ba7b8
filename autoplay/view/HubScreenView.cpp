/*
 * Fills the hub part of a Sight from the live game objects. Look copies the HUB's counter and the
 * depot's stock from their singletons, then goes through the worker houses and has LookAtPanel add
 * each one's assignment buttons. A HUB or depot that is missing or inactive is passed over, its
 * fields untouched, so readers check present and depot first. Lists are appended to, never
 * cleared, so the Sight must come in fresh.
 */
#include "autoplay/view/HubScreenView.h"

#include "autoplay/view/IScreenView.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/hub/FoodDepot.h"
#include "game/economy/hub/HUB.h"
#include "game/world/workers/AffectationButton.h"
#include "game/world/workers/AffectationUI.h"
#include "game/world/workers/HUB_Worker.h"
#include "game/world/workers/Revivable_HUBWorkerHouse.h"

namespace autoplay {

namespace {

// Leaves choices empty while the panel is hidden; otherwise adds only buttons that can be pressed
// now.
void LookAtPanel(const game::Revivable_HUBWorkerHouse& _House, const IScreenView& _Screen, HubHouseSight& _Sight) {
  const game::AffectationUI* panel = _House.GetAffectationUI();
  if (!panel || !panel->IsShown()) return;
  const auto& kinds = _House.GetAffectationCurrencies();
  for (const auto& ref : panel->GetButtons()) {
    const game::AffectationButton* choice = ref.Get();
    const eng::ui::Button* button = choice ? choice->m_Button.Get() : nullptr;
    if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) continue;
    const eng::ui::UiRect* rect = button->GetObject().GetComponent<eng::ui::UiRect>();
    const int index = choice->GetIndex();
    // The button's index selects its kind in the house's list, so it is checked before use: with
    // two kinds, index 2 is skipped.
    if (!rect || index < 0 || index >= static_cast<int>(kinds.size()) || !kinds[static_cast<std::size_t>(index)]) continue;
    const auto corners = rect->WorldCorners();
    // Half the sum of two opposite corners is the centre: (0,0,0) and (2,4,0) give (1,2,0).
    const glm::vec3 middle = (corners[0] + corners[2]) * 0.5f;  // a world-space canvas over the house
    _Sight.choices.emplace_back(kinds[static_cast<std::size_t>(index)]->m_SaveKey,
                                ButtonSight{button->GetObject().Path(), _Screen.ToScreen(middle)});
  }
}

}  // namespace

void HubScreenView::Look(const eng::World& _World, const IScreenView& _Screen, Sight& _Sight) {
  HubSight& hub = _Sight.hub;
  if (const game::HUB* h = game::HUB::Instance(); h && h->GetObject().ActiveInHierarchy()) {
    hub.present = true;
    hub.position = h->GetTransform().Position();
    hub.held = h->GetTotalAmount();
    hub.capacity = h->m_StorageCapacity;
    // An entry without currency data has no key to report, so it is dropped here, though held is
    // read separately.
    for (const game::HUB::CurrencyInfo& info : h->GetCurrenciesHolded())
      if (info.m_Data) hub.heldKinds.emplace_back(info.m_Data->m_SaveKey, info.m_Amount);
  }
  if (const game::FoodDepot* d = game::FoodDepot::Instance(); d && d->GetObject().ActiveInHierarchy()) {
    hub.depot = true;
    hub.depotPosition = d->GetTransform().Position();
    hub.food = d->FoodQuantityStocked();
    hub.foodCapacity = d->GetMaxFoodAmount();
    for (const auto& food : d->m_CurrencyTypeAccepted)
      if (food.m_CurrencyData) hub.foods.push_back(food.m_CurrencyData->m_SaveKey);
  }
  for (const game::Revivable_HUBWorkerHouse* house : _World.FindAll<game::Revivable_HUBWorkerHouse>(false)) {
    HubHouseSight h;
    h.id = house->GetObject().Path();
    h.position = house->GetWorkerTarget();
    h.repaired = house->IsRepaired();
    const game::HUB_Worker* worker = house->m_Worker.Get();
    // Stays false for a house with no worker.
    h.workerWaits = worker && worker->GetState() == game::HUB_Worker::State::WAITING_ASSIGNATION;
    LookAtPanel(*house, _Screen, h);
    hub.houses.push_back(std::move(h));
  }
}

}  // namespace autoplay
