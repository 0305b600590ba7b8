#include "game/framework/SurveyPopup.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"

namespace game {

ENG_COMPONENT(SurveyPopup);

void SurveyPopup::BindFields(eng::Fields<SurveyPopup>& f) {
  View<SurveyPopup>::BindFields(f);
  f("m_SurveyUrl", &SurveyPopup::m_SurveyUrl);
  f("m_SurveyButton", &SurveyPopup::m_SurveyButton);
  f("m_CloseButton", &SurveyPopup::m_CloseButton);
}

void SurveyPopup::OnCreate() {
  View<SurveyPopup>::OnCreate();
  if (eng::ui::Button* b = m_SurveyButton.Get()) b->OnClick().Connect(*this, [this] { OnSurveyTap(); });
  if (eng::ui::Button* b = m_CloseButton.Get()) b->OnClick().Connect(*this, [this] { OnCloseButton(); });
}

void SurveyPopup::OnSurveyTap() {
  // The address is a setting: open it as it is, and only when it is a secure web page.
  if (m_SurveyUrl.rfind("https://", 0) == 0) eng::device::Device::Current().OpenUrl(m_SurveyUrl);
  else eng::Log::Error("[SurveyPopup] The survey address is not an https address: \"" + m_SurveyUrl + "\"");
  Hide();
}

void SurveyPopup::OnCloseButton() { Hide(); }

}  // namespace game
