/*
 * Writes the held amount and capacity as plain numbers and swaps the background sprite; each part
 * is skipped when its UI element is absent.
 */
#include "game/economy/hub/HUBCountUI.h"

#include "engine/data/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

namespace game {

ENG_COMPONENT(HUBCountUI);

void HUBCountUI::BindFields(eng::Fields<HUBCountUI>& f) {
  f("m_Count", &HUBCountUI::m_Count);
  f("m_Background", &HUBCountUI::m_Background);
}

void HUBCountUI::SetCount(int _Amount, int _Max) {
  if (eng::ui::Label* label = m_Count.Get()) label->SetText(std::to_string(_Amount) + "/" + std::to_string(_Max));
}

void HUBCountUI::SetBackGroundSprite(const std::string& _Sprite) {
  // An empty sprite name keeps the current background.
  if (eng::ui::UiImage* image = m_Background.Get(); image && !_Sprite.empty()) image->SetSprite(_Sprite);
}

}  // namespace game
