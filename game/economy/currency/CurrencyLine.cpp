/*
 * Fills an interface row by passing each value to whichever of its widgets are set, skipping the
 * absent ones without a log.
 */
#include "game/economy/currency/CurrencyLine.h"

#include "engine/data/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/framework/helpers/CurrencyStr.h"

namespace game {

ENG_COMPONENT(CurrencyLine);

void CurrencyLine::BindFields(eng::Fields<CurrencyLine>& f) {
  f("m_Icon", &CurrencyLine::m_Icon);
  f("m_CountText", &CurrencyLine::m_CountText);
  f("m_CountTmp", &CurrencyLine::m_CountTmp);
}

void CurrencyLine::SetIcon(const std::string& _Sprite) {
  if (auto* icon = m_Icon.Get()) icon->SetSprite(_Sprite);
}

// Formats first and then takes the text overload, so both labels receive the same string.
void CurrencyLine::SetCount(int _Count) { SetCount(CurrencyStr::Format(_Count)); }

void CurrencyLine::SetCount(const std::string& _Text) {
  if (auto* text = m_CountText.Get()) text->SetText(_Text);
  if (auto* tmp = m_CountTmp.Get()) tmp->SetText(_Text);
}

// Colours the count labels only; the icon keeps its own colour.
void CurrencyLine::SetColor(const glm::vec4& _Color) {
  if (auto* text = m_CountText.Get()) text->SetColor(_Color);
  if (auto* tmp = m_CountTmp.Get()) tmp->SetColor(_Color);
}

}  // namespace game
