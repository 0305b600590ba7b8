#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/economy/currency/WorldCurrencyUI.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng

namespace game {

// The HUB's label: its lines wrap over several rows, m_LimitBeforeNextLine per row, and a line
// whose amount falls to 0 is removed (the rows close up behind it). It shows nothing, not even its
// background, while no kind is registered.
class WorldHUBCurrencyUI : public WorldCurrencyUI {
 public:
  int m_LimitBeforeNextLine = 3;
  std::vector<eng::Ref<eng::Object>> m_Lines;  // row containers, top to bottom

  static void BindFields(eng::Fields<WorldHUBCurrencyUI>& f);

  // Adds the kind's line to the first row with room; refused (logged) when every row is full.
  void RegisterCurrency(const CurrencyData* _Data) override;
  // 0 removes the line (register the kind again to show it later); other values show as usual.
  void SetCurrency(const std::string& _Name, int _Value) override;
  using WorldCurrencyUI::SetCurrency;
  // Moves the remaining active lines, in registration order, into the rows from the top.
  void ReorganisateList();

 protected:
  void OnCreate() override;

 private:
  int Limit() const { return m_LimitBeforeNextLine > 0 ? m_LimitBeforeNextLine : 1; }
  void HideRows();
  void ShowRow(std::size_t _Row);
};

}  // namespace game
