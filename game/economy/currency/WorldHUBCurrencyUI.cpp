/*
 * Spreads the label's lines over row containers, finding a row by dividing a line's position by
 * the per-row limit. Registration places a new line by the number of kinds already present. An
 * amount of 0 removes the line, and the remaining active ones are then dealt out again from the
 * first row.
 */
#include "game/economy/currency/WorldHUBCurrencyUI.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Canvas.h"
#include "game/player/camera/MainCamera.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/currency/CurrencyLine.h"

namespace game {

ENG_COMPONENT(WorldHUBCurrencyUI);

void WorldHUBCurrencyUI::BindFields(eng::Fields<WorldHUBCurrencyUI>& f) {
  WorldCurrencyUI::BindFields(f);
  f("m_LimitBeforeNextLine", &WorldHUBCurrencyUI::m_LimitBeforeNextLine);
  f("m_Lines", &WorldHUBCurrencyUI::m_Lines);
}

void WorldHUBCurrencyUI::OnCreate() {
  WorldCurrencyUI::OnCreate();
  if (m_LimitBeforeNextLine <= 0)
    eng::Log::Error("WorldHUBCurrencyUI " + GetObject().Path() + ": m_LimitBeforeNextLine must be at least 1; 1 is used");
  // Lines registered before this call keep their rows and background visible.
  if (m_Currencies.empty()) {
    EnableBackground(false);
    HideRows();
  }
}

void WorldHUBCurrencyUI::HideRows() {
  for (auto& row : m_Lines)
    if (auto* object = row.Get()) object->SetActive(false);
}

void WorldHUBCurrencyUI::ShowRow(std::size_t _Row) {
  if (_Row < m_Lines.size())
    if (auto* object = m_Lines[_Row].Get()) object->SetActive(true);
}

void WorldHUBCurrencyUI::RegisterCurrency(const CurrencyData* _Data) {
  if (!_Data) {
    eng::Log::Error("Currency Data Missing for register");
    return;
  }
  if (HasCurrency(_Data->Id())) return;
  // With a limit of 3, the first three kinds see sizes 0 to 2 and get row 0; the fourth sees 3 and
  // gets row 1.
  const std::size_t row = m_Currencies.size() / static_cast<std::size_t>(Limit());
  if (row >= m_Lines.size() || !m_Lines[row]) {
    eng::Log::Error("WorldHUBCurrencyUI " + GetObject().Path() + ": no row left for the currency " + _Data->Id());
    return;
  }
  EnableBackground(true);
  if (m_Currencies.empty()) HideRows();
  if (AddLine(*_Data, m_Lines[row].Get())) ShowRow(row);
}

void WorldHUBCurrencyUI::SetCurrency(const std::string& _Name, int _Value) {
  if (_Value != 0) {
    WorldCurrencyUI::SetCurrency(_Name, _Value);
    return;
  }
  if (!HasCurrency(_Name)) {
    Find(_Name, "SetCurrency");  // logs the unknown name
    return;
  }
  // The removal comes first so that the name has left m_Order before the rows are refilled and the
  // empty check sees the final count.
  RemoveLine(_Name);
  ReorganisateList();
  if (m_Currencies.empty()) EnableBackground(false);
}

// Inactive lines keep their parent and take no place: with a limit of 2 and the order A, B
// (hidden), C, D, row 0 receives A and C and row 1 receives D.
void WorldHUBCurrencyUI::ReorganisateList() {
  HideRows();
  std::size_t moved = 0;
  for (const std::string& name : m_Order) {
    CurrencyLine* line = GetLine(name);
    // The line's own active flag is what counts here, since HideRows has just switched off the
    // rows that hold the lines.
    if (!line || !line->GetObject().ActiveSelf()) continue;
    const std::size_t row = moved / static_cast<std::size_t>(Limit());
    if (row >= m_Lines.size() || !m_Lines[row]) break;
    line->GetObject().SetParent(m_Lines[row].Get(), false);
    ShowRow(row);
    ++moved;
  }
}

}  // namespace game
