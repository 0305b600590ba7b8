/*
 * Fills the loading bar and, once asked to hold the screen, keeps the whole interface tree through
 * the scene change until the first phase past INITIALIZE and LOADING, then destroys it one frame
 * later.
 */
#include "game/framework/LoadingView.h"

#include "engine/data/Fields.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/ui/UiImage.h"
#include "game/framework/FSMManager.h"

namespace game {

ENG_COMPONENT(LoadingView);

void LoadingView::BindFields(eng::Fields<LoadingView>& f) {
  View<LoadingView>::BindFields(f);
  f("m_LoadingBar", &LoadingView::m_LoadingBar);
}

void LoadingView::SetProgression(float _Progression) {
  if (eng::ui::UiImage* bar = m_LoadingBar.Get()) bar->SetFillAmount(_Progression);
}

void LoadingView::HoldUntilPlanetShows() {
  // Climbs to the topmost parent, since the whole tree has to outlive the load, not just this
  // view's object.
  eng::Object* root = &GetObject();
  while (root->Parent()) root = root->Parent();
  GetWorld().KeepAcrossLoads(*root);
  eng::Ref<eng::Object> tree(root);
  m_PhaseConnection = FSMManager::onGamePhaseChanged.Connect(*this, [this, tree](GamePhase, GamePhase _New) {
    if (_New == GamePhase::INITIALIZE || _New == GamePhase::LOADING) return;
    // One phase change is enough; staying connected would start another removal at each later
    // phase.
    m_PhaseConnection.Disconnect();
    // The planet made in this frame first draws in the next one (its objects begin then).
    StartRoutine([](LoadingView* self, eng::Ref<eng::Object> screen) -> eng::Routine {
      // The view and tree come in as parameters because a coroutine copies those into its frame,
      // while lambda captures would end with the temporary lambda.
      co_await eng::NextFrame{};
      if (eng::Object* o = screen.Get()) self->GetWorld().Destroy(*o);
    }(this, tree));
  });
}

float LoadingView::GetProgression() const {
  const eng::ui::UiImage* bar = m_LoadingBar.Get();
  return bar ? bar->FillAmount() : 0.f;
}

}  // namespace game
