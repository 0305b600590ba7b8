/*
 * Binds the kind-and-amount pair for data records, declaring a range of 0 to one billion for the
 * amount.
 */
#include "game/economy/currency/CurrencyPack.h"

#include "engine/data/Fields.h"
#include "game/economy/currency/CurrencyData.h"

namespace game {

ENG_STRUCT(CurrencyPack);

void CurrencyPack::BindFields(eng::Fields<CurrencyPack>& f) {
  f("m_Data", &CurrencyPack::m_Data);
  f("m_Amount", &CurrencyPack::m_Amount).Range(0, 1'000'000'000);
}

}  // namespace game
