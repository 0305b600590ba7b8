/*
 * Shows one running timed bonus: Init places and fills in the icon from the record, and SetFill
 * then moves the time display.
 */
#include "game/bonus/BonusLine.h"

#include "engine/data/Fields.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/bonus/RVBonusData.h"

namespace game {

ENG_COMPONENT(BonusLine);

void BonusLine::BindFields(eng::Fields<BonusLine>& f) {
  f("m_IconTr", &BonusLine::m_IconTr);
  f("m_Icon", &BonusLine::m_Icon);
  f("m_Fill", &BonusLine::m_Fill);
}

void BonusLine::Init(const RVBonusData& _Data) {
  // Only the address is kept, so the record must outlive the line.
  m_Data = &_Data;
  if (eng::ui::UiRect* rect = m_IconTr.Get()) {
    rect->SetAnchoredPosition(_Data.m_TimedIconLocalPos);
    rect->SetSize(_Data.m_TimedIconSize);
  }
  if (eng::ui::UiImage* icon = m_Icon.Get()) icon->SetSprite(_Data.m_Icon);
  // A new line starts full, since no time has passed yet.
  SetFill(1);
}

void BonusLine::SetFill(float _Fill) {
  if (eng::ui::UiImage* fill = m_Fill.Get()) fill->SetFillAmount(_Fill);
}

float BonusLine::GetFill() const {
  const eng::ui::UiImage* fill = m_Fill.Get();
  // Reads as empty when no fill image is bound.
  return fill ? fill->FillAmount() : 0.f;
}

}  // namespace game
