#pragma once
#include "game/economy/currency/Currency.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng

namespace game {

// A diamond unit: behaves as any unit; a type of its own so that diamond templates are told apart.
class Currency_Diamond : public Currency {
 public:
  static void BindFields(eng::Fields<Currency_Diamond>& f);
};

}  // namespace game
