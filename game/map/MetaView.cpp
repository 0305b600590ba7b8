/*
 * Plays the end of the map as one routine: fade to black, show the loading text, wait briefly,
 * then ask the GameManager for the level. Init hides the background and the text, and PlayLoading
 * shows the view before starting the routine. Both widgets are optional; without them the timing
 * and the load stay the same.
 */
#include "game/map/MetaView.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/framework/GameManager.h"
#include "game/framework/helpers/TimedProgress.h"

namespace game {

ENG_COMPONENT(MetaView);

void MetaView::BindFields(eng::Fields<MetaView>& f) {
  View<MetaView>::BindFields(f);
  f("m_LoadingBackground", &MetaView::m_LoadingBackground);
  f("m_LoadingText", &MetaView::m_LoadingText);
  f("m_LoadingDuration", &MetaView::m_LoadingDuration).Range(0, 60);
}

void MetaView::Init() {
  View<MetaView>::Init();
  if (eng::ui::UiImage* background = m_LoadingBackground.Get()) background->GetObject().SetActive(false);
  if (eng::ui::Label* text = m_LoadingText.Get()) text->GetObject().SetActive(false);
}

void MetaView::PlayLoading() {
  Show();
  StartRoutine(LoadingRoutine(this));
}

eng::Routine MetaView::LoadingRoutine(MetaView* _Self) {
  eng::ui::UiImage* background = _Self->m_LoadingBackground.Get();
  if (background) {
    background->GetObject().SetActive(true);
    // Made transparent right after activation, so a colour left from before does not flash up.
    background->SetColor(glm::vec4(0, 0, 0, 0));
  }
  float t = 0;
  while (t < 1) {
    if (background) background->SetColor(glm::vec4(0, 0, 0, TimedProgress::Clamp01(t)));
    co_await eng::NextFrame{};
    // Unscaled time keeps the fade running when the game's time is slowed or stopped; the wait
    // below uses real seconds likewise.
    t = TimedProgress::Advance(t, _Self->GetTime().UnscaledDelta(), _Self->m_LoadingDuration);
  }
  // The loop ends before drawing t = 1, so full black is set here, ahead of the text.
  if (background) background->SetColor(glm::vec4(0, 0, 0, 1));
  if (eng::ui::Label* text = _Self->m_LoadingText.Get()) text->GetObject().SetActive(true);
  co_await eng::WaitRealSeconds{0.5f};
  if (GameManager* manager = GameManager::Instance()) manager->LoadLevel();
  else eng::Log::Error("[MetaView] There is no GameManager in the scene; the next planet cannot be loaded");
}

}  // namespace game
