/*
 * Runs the settings menu and its two switches. OnCreate caches the save manager, connects the
 * three buttons and brings the pictures and the menu to their starting state. A switch writes the
 * flipped value to the save, then RefreshPictures reads it back, so the pictures follow the save
 * and not a copy kept here. The menu's open state lives in m_IsMenuOpened, which the button, Back
 * and OpenMenu all change through OnSettingsButton.
 */
#include "game/framework/SettingsView.h"

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/framework/feedback/haptics/HapticManager.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_COMPONENT(SettingsView);

void SettingsView::BindFields(eng::Fields<SettingsView>& f) {
  View<SettingsView>::BindFields(f);
  f("m_MenuContainer", &SettingsView::m_MenuContainer);
  f("m_RestorePurchaseButton", &SettingsView::m_RestorePurchaseButton);
  f("m_VibrationImage", &SettingsView::m_VibrationImage);
  f("m_VibrationOnSprite", &SettingsView::m_VibrationOnSprite);
  f("m_VibrationOffSprite", &SettingsView::m_VibrationOffSprite);
  f("m_SoundImage", &SettingsView::m_SoundImage);
  f("m_SoundOnSprite", &SettingsView::m_SoundOnSprite);
  f("m_SoundOffSprite", &SettingsView::m_SoundOffSprite);
  f("m_SettingsButton", &SettingsView::m_SettingsButton);
  f("m_VibrationButton", &SettingsView::m_VibrationButton);
  f("m_SoundButton", &SettingsView::m_SoundButton);
}

void SettingsView::OnCreate() {
  View<SettingsView>::OnCreate();
  m_SaveManager.Reset(SaveManager::Instance());
  if (eng::ui::Button* b = m_SettingsButton.Get()) b->OnClick().Connect(*this, [this] { OnSettingsButton(); });
  if (eng::ui::Button* b = m_VibrationButton.Get()) b->OnClick().Connect(*this, [this] { OnVibrationButton(); });
  if (eng::ui::Button* b = m_SoundButton.Get()) b->OnClick().Connect(*this, [this] { OnSoundButton(); });
  // Needs the save manager cached above; before that the pictures would show the defaults.
  RefreshPictures();
  // Matches m_IsMenuOpened, which starts as false, so the first press opens the menu.
  if (eng::Object* menu = m_MenuContainer.Get()) menu->SetActive(false);
  if (eng::Object* restore = m_RestorePurchaseButton.Get()) restore->SetActive(false);
}

void SettingsView::RefreshPictures() {
  SaveManager* save = m_SaveManager.Get();
  // Without a save manager both settings are shown as on.
  const bool vibration = save ? save->IsVibrationEnabled() : true;
  const bool sound = save ? save->IsSoundEnabled() : true;
  if (eng::ui::UiImage* image = m_VibrationImage.Get()) image->SetSprite(vibration ? m_VibrationOnSprite : m_VibrationOffSprite);
  if (eng::ui::UiImage* image = m_SoundImage.Get()) image->SetSprite(sound ? m_SoundOnSprite : m_SoundOffSprite);
}

void SettingsView::OnSettingsButton() {
  m_IsMenuOpened = !m_IsMenuOpened;
  if (eng::Object* menu = m_MenuContainer.Get()) menu->SetActive(m_IsMenuOpened);
}

bool SettingsView::Back() {
  // With the menu closed the base view decides what going back does.
  if (!m_IsMenuOpened) return View<SettingsView>::Back();
  PressSettingsButton();
  return true;
}

bool SettingsView::OpenMenu() {
  // Refuses when the menu is already open, because the press below is a toggle and would close it.
  if (m_IsMenuOpened || !IsVisible()) return false;
  PressSettingsButton();
  // Returns the state after the press, so the caller learns whether the menu really opened.
  return m_IsMenuOpened;
}

// Through the button when there is one, so the press is logged as a tap's is.
void SettingsView::PressSettingsButton() {
  // Click reaches OnSettingsButton through the connection made in OnCreate, so only one branch may
  // run; doing both would toggle twice and leave the menu as it was.
  if (eng::ui::Button* button = m_SettingsButton.Get(); button && button->IsInteractable()) button->Click();
  else OnSettingsButton();
}

// The sound manager hears the sound setting from the save store; the haptics manager is told here.
void SettingsView::OnVibrationButton() {
  SaveManager* save = m_SaveManager.Get();
  if (!save) return;
  save->SetVibrationEnabled(!save->IsVibrationEnabled());
  // Passes the value read back after the flip, so the haptics manager gets the new setting.
  if (HapticManager* haptics = HapticManager::Instance()) haptics->CanPlayHaptic(save->IsVibrationEnabled());
  RefreshPictures();
}

void SettingsView::OnSoundButton() {
  if (SaveManager* save = m_SaveManager.Get()) save->SetSoundEnabled(!save->IsSoundEnabled());
  RefreshPictures();
}

}  // namespace game
