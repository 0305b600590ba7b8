#pragma once

namespace eng {
template <class C>
class Fields;
}  // namespace eng

namespace game {

class CurrencyData;

// A kind and an amount: the rewards of enemies, chests and shop packs are lists of these.
struct CurrencyPack {
  const CurrencyData* m_Data = nullptr;
  int m_Amount = 0;

  static void BindFields(eng::Fields<CurrencyPack>& f);
};

}  // namespace game
