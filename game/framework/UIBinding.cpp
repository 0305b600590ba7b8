#include "game/framework/UIBinding.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/framework/DebugView.h"
#include "game/framework/FSMManager.h"
#include "game/framework/IView.h"
#include "game/framework/MainMenuView.h"
#include "game/framework/SettingsView.h"
#include "game/framework/feedback/effects/BonusFeedbacksView.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_COMPONENT(UIBinding);

void UIBinding::OnCreate() {
  m_Views.clear();
  for (IView* view : GetObject().GetComponentsInChildren<IView>(true))
    if (view->GetLayerIndex() != -1) m_Views.emplace_back(view);
  std::stable_sort(m_Views.begin(), m_Views.end(), [](const eng::Ref<IView>& a, const eng::Ref<IView>& b) {
    return a.Get()->GetLayerIndex() < b.Get()->GetLayerIndex();
  });
  FSMManager::onGamePhaseChanged.Connect(*this, [this](GamePhase o, GamePhase n) { OnGamePhaseChanged(o, n); });
}

void UIBinding::OnTick() {
  if (!DebugView::c_Reachable) return;
  if (eng::Input* input = GetWorld().GetSystem<eng::Input>(); input && input->KeyPressed(DebugView::c_ToggleKey))
    if (DebugView* debug = DebugView::Instance()) debug->Toggle();
}

std::vector<IView*> UIBinding::GetViews() const {
  std::vector<IView*> out;
  for (const eng::Ref<IView>& view : m_Views)
    if (IView* v = view.Get()) out.push_back(v);
  return out;
}

int UIBinding::TopVisibleLayer() const {
  int top = -1;
  for (const eng::Ref<IView>& ref : m_Views)
    if (IView* view = ref.Get(); view && view->IsVisible()) top = std::max(top, view->GetLayerIndex());
  return top;
}

void UIBinding::RefreshRaycasters() {
  const int top = TopVisibleLayer();
  if (top == -1) return;  // nothing shown: the canvases are off anyway
  for (const eng::Ref<IView>& ref : m_Views)
    if (IView* view = ref.Get()) view->EnableRaycaster(view->IsVisible() && view->GetLayerIndex() == top);
}

bool UIBinding::CanMovePlayerFromUIPos(glm::vec2 _ScreenPos) {
  const int top = TopVisibleLayer();
  if (top == -1) return false;
  for (const eng::Ref<IView>& ref : m_Views) {
    IView* view = ref.Get();
    if (view && !view->IsIgnoredForMovements() && view->IsVisible() && view->GetLayerIndex() == top &&
        view->IsOverUI(_ScreenPos))
      return true;
  }
  return false;
}

// The views of the map of planets, the mission progression and the joystick tutorial join this
// table with their components.
void UIBinding::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
  if (_OldPhase == GamePhase::MAIN_MENU)
    if (MainMenuView* menu = MainMenuView::Instance()) menu->Hide();
  switch (_NewPhase) {
    case GamePhase::LOADING:
      if (SaveManager* save = SaveManager::Instance()) m_LevelIndex = save->GetLevel();
      break;
    case GamePhase::MAIN_MENU:
      if (MainMenuView* menu = MainMenuView::Instance()) menu->Show(m_LevelIndex);
      break;
    case GamePhase::GAME:
      if (SettingsView* settings = SettingsView::Instance()) settings->Show();
      if (BonusFeedbacksView* feedbacks = BonusFeedbacksView::Instance()) feedbacks->Show();
      break;
    default:
      break;
  }
}

}  // namespace game
