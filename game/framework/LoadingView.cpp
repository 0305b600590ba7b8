#include "game/framework/LoadingView.h"

#include "engine/data/Fields.h"
#include "engine/ui/UiImage.h"

namespace game {

ENG_COMPONENT(LoadingView);

void LoadingView::BindFields(eng::Fields<LoadingView>& f) {
  View<LoadingView>::BindFields(f);
  f("m_LoadingBar", &LoadingView::m_LoadingBar);
}

void LoadingView::SetProgression(float _Progression) {
  if (eng::ui::UiImage* bar = m_LoadingBar.Get()) bar->SetFillAmount(_Progression);
}

float LoadingView::GetProgression() const {
  const eng::ui::UiImage* bar = m_LoadingBar.Get();
  return bar ? bar->FillAmount() : 0.f;
}

}  // namespace game
