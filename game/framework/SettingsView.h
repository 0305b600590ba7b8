#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/framework/View.h"

namespace eng {
class Object;
namespace ui {
class Button;
class UiImage;
}  // namespace ui
}  // namespace eng

namespace game {

class SaveManager;

// The settings button in the corner of the game screen and the small menu it opens: sound and
// vibration switches, stored in the save (the restore-purchases button stays hidden).
class SettingsView : public View<SettingsView> {
 public:
  eng::Ref<eng::Object> m_MenuContainer;
  eng::Ref<eng::Object> m_RestorePurchaseButton;
  eng::Ref<eng::ui::UiImage> m_VibrationImage;
  std::string m_VibrationOnSprite;
  std::string m_VibrationOffSprite;
  eng::Ref<eng::ui::UiImage> m_SoundImage;
  std::string m_SoundOnSprite;
  std::string m_SoundOffSprite;
  // The buttons whose taps reach the handlers below.
  eng::Ref<eng::ui::Button> m_SettingsButton;
  eng::Ref<eng::ui::Button> m_VibrationButton;
  eng::Ref<eng::ui::Button> m_SoundButton;

  static void BindFields(eng::Fields<SettingsView>& f);

  void OnSettingsButton();
  void OnVibrationButton();
  void OnSoundButton();
  // The restore button stays hidden: restoring purchases is not offered.
  void OnRestoreButton() {}

  bool IsMenuOpened() const { return m_IsMenuOpened; }
  // Going back closes the open menu; OpenMenu opens it as the settings button does. Both true
  // when they did something.
  bool Back() override;
  bool OpenMenu();

 protected:
  void OnCreate() override;

 private:
  void RefreshPictures();
  void PressSettingsButton();

  bool m_IsMenuOpened = false;
  eng::Ref<SaveManager> m_SaveManager;
};

}  // namespace game
