/*
 * Makes units collectable once they rest in their place, and frees the place and lowers the saved
 * count when one is collected.
 */
#include "game/economy/zones/CurrencyZone_Pickable.h"

#include "engine/data/Fields.h"
#include "game/economy/currency/Currency.h"
#include "game/economy/currency/CurrencyData.h"

namespace game {

ENG_COMPONENT(CurrencyZone_Pickable);

void CurrencyZone_Pickable::BindFields(eng::Fields<CurrencyZone_Pickable>& f) { CurrencyZone::BindFields(f); }

void CurrencyZone_Pickable::OnCurrencyPlaced(Currency& _Unit) {
  DropSpot* spot = FindSpot(_Unit);
  if (!spot) return;
  // The old subscription is dropped first, so a reused place does not react to an earlier unit.
  spot->m_Connection.Disconnect();
  spot->m_Connection = _Unit.onCollected.Connect(*this, [this](Currency& _Collected) { OnCollected(_Collected); });
  _Unit.EnableBase(false);
  _Unit.SetInteractable(true);
}

void CurrencyZone_Pickable::OnCollected(Currency& _Unit) {
  DropSpot* spot = FindSpot(_Unit);
  if (!spot) return;
  FreeSpot(_Unit, *spot);
  // Listeners find the place already freed, but GetSavedCount still returns the old number.
  onPickCurrency.Emit();
  SaveCount(GetSavedCount() - 1);
}

}  // namespace game
