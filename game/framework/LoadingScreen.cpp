/*
 * Fills the loading bar while the game scene loads in the background, then enters that scene. One
 * coroutine does it all: it shows the view, waits a second, starts the load and eases the bar
 * forward each frame. The loop ends on the eased value, not on the loader's own, so the bar is
 * seen to fill before the scene is entered.
 */
#include "game/framework/LoadingScreen.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneLoadOperation.h"
#include "engine/core/World.h"
#include "engine/data/DataLibrary.h"
#include "engine/data/Fields.h"
#include "engine/render/RenderSettings.h"
#include "engine/routine/Routine.h"
#include "game/framework/LoadingView.h"

namespace game {

ENG_COMPONENT(LoadingScreen);

void LoadingScreen::BindFields(eng::Fields<LoadingScreen>& f) { f("m_LoadingView", &LoadingScreen::m_LoadingView); }

float LoadingScreen::NextProgression(float _Progression, float _LoaderProgress, float _DeltaTime) {
  // The step is a share of the remaining distance, and the clamp keeps a long frame from
  // overshooting. From 0.5 with the loader at 0.9 and a 0.1 s frame, the target is 1.0 and the
  // result 0.55. Such easing only creeps up on its target, so aiming 0.1 past the loader lets the
  // bar reach the loader's value.
  const float factor = std::clamp(_DeltaTime, 0.f, 1.f);
  return _Progression + (_LoaderProgress + 0.1f - _Progression) * factor;
}

void LoadingScreen::OnBegin() { StartRoutine(LoadRoutine(this)); }

eng::Routine LoadingScreen::LoadRoutine(LoadingScreen* self) {
  float p = 0;
  if (LoadingView* view = self->m_LoadingView.Get()) {
    view->Show();
    view->SetProgression(p);
  }
  co_await eng::WaitSeconds{1};
  self->m_Operation = self->GetWorld().LoadSceneInBackground("Game");
  if (!self->m_Operation) {
    eng::Log::Error("[LoadingScreen] There is no scene named \"Game\"; the game stays on the loading screen");
    co_return;
  }
  // Holds the loaded scene back until the bar is full and the last wait is over; activation is
  // allowed at the end.
  self->m_Operation->SetAllowActivation(false);
  while (p < c_DoneProgression) {
    if (self->m_Operation->Failed()) {
      eng::Log::Error("[LoadingScreen] The scene \"Game\" could not be loaded; the game stays on the loading screen");
      co_return;
    }
    p = NextProgression(p, self->m_Operation->Progress(), self->GetTime().Delta());
    // While the bar fills, the models' meshes are made one a frame: the level's first frame then
    // only places them.
    if (const eng::DataLibrary* data = eng::DataLibrary::Of(self->GetWorld()))
      eng::RenderSettings::Of(self->GetWorld()).Models().PrepareNext(*data);
    if (LoadingView* view = self->m_LoadingView.Get()) view->SetProgression(p);
    co_await eng::NextFrame{};
  }
  if (LoadingView* view = self->m_LoadingView.Get()) view->SetProgression(1);
  co_await eng::WaitSeconds{1};
  eng::Log::Message("[LoadingScreen] The game scene is loaded; entering it");
  // The full bar stays up until the planet's first frame: no empty screen in between.
  if (LoadingView* view = self->m_LoadingView.Get()) view->HoldUntilPlanetShows();
  self->m_Operation->SetAllowActivation(true);
}

}  // namespace game
