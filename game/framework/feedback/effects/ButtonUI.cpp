/*
 * Fills in the icon, title and description of a button, skipping whichever of these parts is not
 * set. The click target m_Button is bound but not touched here.
 */
#include "game/framework/feedback/effects/ButtonUI.h"

#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"

namespace game {

ENG_COMPONENT(ButtonUI);

void ButtonUI::InitButton(const std::string& _Icon, const std::string& _Title, const std::string& _Desc,
                          float _FontSize) {
  if (eng::ui::UiImage* icon = m_Icon.Get()) icon->SetSprite(_Icon);
  if (eng::ui::Label* title = m_Title.Get()) {
    title->SetText(_Title);
    // The font size applies to the title alone; the description keeps its own.
    title->SetFontSize(_FontSize);
  }
  if (eng::ui::Label* desc = m_Desc.Get()) desc->SetText(_Desc);
}

void ButtonUI::SetTitle(const std::string& _Title) {
  if (eng::ui::Label* title = m_Title.Get()) title->SetText(_Title);
}

}  // namespace game
