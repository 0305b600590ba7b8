/*
 * Fills the title screen and moves the game on to START_TRANSITION. Show(level) reads the remote
 * setting and picks one of two ways there: the play button, whose click is connected in OnCreate,
 * or the AutoLaunch routine, which waits first. Both end in the same ChangePhase call. The
 * remaining setters only write to the bound interface elements and skip those that are not set.
 */
#include "game/framework/MainMenuView.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/framework/DVR.h"
#include "game/framework/FSMManager.h"

namespace game {

ENG_COMPONENT(MainMenuView);

void MainMenuView::BindFields(eng::Fields<MainMenuView>& f) {
  View<MainMenuView>::BindFields(f);
  f("m_PlanetIcon", &MainMenuView::m_PlanetIcon);
  f("m_PlanetName", &MainMenuView::m_PlanetName);
  f("m_LevelText", &MainMenuView::m_LevelText);
  f("m_EscapeGoalContainer", &MainMenuView::m_EscapeGoalContainer);
  f("m_SaveGoalContainer", &MainMenuView::m_SaveGoalContainer);
  f("m_SaveGoalText", &MainMenuView::m_SaveGoalText);
  f("m_PlayButton", &MainMenuView::m_PlayButton);
}

void MainMenuView::OnCreate() {
  View<MainMenuView>::OnCreate();
  if (eng::ui::Button* play = m_PlayButton.Get()) play->OnClick().Connect(*this, [this] { OnPlayButton(); });
}

void MainMenuView::Show(int _Level) {
  // The overload without arguments comes from the base view through the using-declaration in the
  // header.
  Show();
  const int display = DVR::SPLASHSCREEN_DISPLAY_PLAYBUTTON;
  eng::Log::Message("[Morvel] Check display play button status : " + std::to_string(display));
  eng::ui::Button* play = m_PlayButton.Get();
  // A value of 1 hides the button and starts the game by itself; any other value shows the button
  // again, which matters if an earlier Show hid it.
  if (display == 1) {
    if (play) play->GetObject().SetActive(false);
    StartRoutine(AutoLaunch());
  } else if (play) {
    play->GetObject().SetActive(true);
  }
  if (eng::ui::Label* text = m_LevelText.Get()) text->SetText("LEVEL " + std::to_string(_Level));
}

eng::Routine MainMenuView::AutoLaunch() {
  co_await eng::WaitSeconds{c_AutoLaunchDelay};
  // Looked up after the wait rather than before it, so no pointer to the manager is held across
  // the 1.5 seconds.
  if (FSMManager* fsm = FSMManager::Instance()) fsm->ChangePhase(GamePhase::START_TRANSITION);
}

void MainMenuView::OnPlayButton() {
  if (FSMManager* fsm = FSMManager::Instance()) fsm->ChangePhase(GamePhase::START_TRANSITION);
}

void MainMenuView::SetPlanetName(const std::string& _Name) {
  if (eng::ui::Label* name = m_PlanetName.Get()) name->SetText(_Name);
}

void MainMenuView::SetPlanetIcon(const std::string& _Icon) {
  if (eng::ui::UiImage* icon = m_PlanetIcon.Get()) icon->SetSprite(_Icon);
}

void MainMenuView::EnableEscapeGoal(bool _Enable) {
  if (eng::Object* line = m_EscapeGoalContainer.Get()) line->SetActive(_Enable);
}

void MainMenuView::EnableSaveGoal(bool _Enable, int _WorkerCount) {
  if (eng::Object* line = m_SaveGoalContainer.Get()) line->SetActive(_Enable);
  // The text is written even when the line is being switched off. The plural starts at two: 1
  // gives "Save 1 Astronaut", 3 gives "Save 3 Astronauts".
  if (eng::ui::Label* text = m_SaveGoalText.Get())
    text->SetText("Save " + std::to_string(_WorkerCount) + " Astronaut" + (_WorkerCount >= 2 ? "s" : ""));
}

}  // namespace game
