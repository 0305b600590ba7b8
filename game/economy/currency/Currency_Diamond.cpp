/*
 * Registers the diamond unit as a component and binds the fields inherited from the base unit,
 * adding none.
 */
#include "game/economy/currency/Currency_Diamond.h"

#include "engine/data/Fields.h"
#include "engine/physics/TriggerVolume.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/currency/CurrencyData.h"

namespace game {

ENG_COMPONENT(Currency_Diamond);

void Currency_Diamond::BindFields(eng::Fields<Currency_Diamond>& f) { Currency::BindFields(f); }

}  // namespace game
