#include "game/framework/UIBinding.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/data/Fields.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Keys.h"
#include "game/ads/AdScreen.h"
#include "game/framework/DVR.h"
#include "game/framework/DebugView.h"
#include "game/framework/FSMManager.h"
#include "game/framework/IView.h"
#include "game/framework/MainMenuView.h"
#include "game/framework/SettingsView.h"
#include "game/map/MetaView.h"
#include "game/missions/ui/ProgressionView.h"
#include "game/player/input/TutorialJoystickView.h"
#include "game/framework/feedback/effects/BonusFeedbacksView.h"
#include "game/save/SaveManager.h"
#include "game/world/level/Level.h"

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
  eng::Input* input = GetWorld().GetSystem<eng::Input>();
  if (!input) return;
  if (input->KeyPressed(eng::keys::Escape)) {
    // An advert on the screen takes the key as its close button; the views under it never see it.
    AdScreen* advert = AdScreen::Current();
    if (advert && advert->IsShowing()) advert->OnCloseButton();
    else GoBack();
  }
  if (DebugView::c_Reachable && input->KeyPressed(DebugView::c_ToggleKey))
    if (DebugView* debug = DebugView::Instance()) debug->Toggle();
}

bool UIBinding::GoBack() {
  const int top = TopVisibleLayer();
  if (top == -1) return false;
  for (auto it = m_Views.rbegin(); it != m_Views.rend(); ++it)
    if (IView* view = it->Get(); view && view->IsVisible() && view->GetLayerIndex() == top && view->Back()) return true;
  SettingsView* settings = SettingsView::Instance();
  return settings && settings->GetLayerIndex() == top && settings->OpenMenu();
}

std::vector<IView*> UIBinding::GetViews() const {
  std::vector<IView*> out;
  for (const eng::Ref<IView>& view : m_Views)
    if (IView* v = view.Get()) out.push_back(v);
  return out;
}

// Shows the joystick tutorial a second into play, once no mission camera move is running.
eng::Routine UIBinding::TutorialJoystick() {
  co_await eng::WaitSeconds{1};
  co_await eng::WaitUntil{[] {
    const Level* level = Level::Instance();
    return !level || !level->HasPendingTransition();
  }};
  if (TutorialJoystickView* tuto = TutorialJoystickView::Instance()) tuto->Show();
}

// Hidden while a view that hides it is shown, and once the planet is over: from the walk to the
// spaceship on there is nothing to steer.
void UIBinding::RefreshJoystick() {
  const bool planetOver = m_Phase == GamePhase::WAITING_TO_LAUNCH || m_Phase == GamePhase::LAUNCH || m_Phase == GamePhase::META_VIEW;
  const bool hidden = planetOver || std::any_of(m_Views.begin(), m_Views.end(), [](const eng::Ref<IView>& ref) {
    const IView* view = ref.Get();
    return view && view->IsVisible() && view->HidesJoystick();
  });
  if (hidden == m_IsJoystickHidden) return;
  m_IsJoystickHidden = hidden;
  onJoystickHidden.Emit(hidden);
}

int UIBinding::TopVisibleLayer() const {
  int top = -1;
  for (const eng::Ref<IView>& ref : m_Views)
    if (IView* view = ref.Get(); view && view->IsVisible()) top = std::max(top, view->GetLayerIndex());
  return top;
}

void UIBinding::RefreshRaycasters() {
  RefreshJoystick();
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

// Views follow the phases; the map of planets has its own view from META_VIEW until the next planet.
void UIBinding::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
  m_Phase = _NewPhase;
  RefreshJoystick();
  if (_OldPhase == GamePhase::MAIN_MENU)
    if (MainMenuView* menu = MainMenuView::Instance()) menu->Hide();
  if (_OldPhase == GamePhase::META_VIEW)
    if (MetaView* meta = MetaView::Instance()) meta->Hide();
  switch (_NewPhase) {
    case GamePhase::LOADING:
      if (SaveManager* save = SaveManager::Instance()) m_LevelIndex = save->GetLevel();
      break;
    case GamePhase::MAIN_MENU:
      if (MainMenuView* menu = MainMenuView::Instance()) menu->Show(m_LevelIndex);
      break;
    case GamePhase::GAME:
      if (DVR::NEW_TUTO_V31) {
        StopRoutine(m_TutorialJoystickRoutine);
        m_TutorialJoystickRoutine = StartRoutine(TutorialJoystick());
      }
      if (SettingsView* settings = SettingsView::Instance()) settings->Show();
      if (ProgressionView* bar = ProgressionView::Instance()) bar->Show();
      if (BonusFeedbacksView* feedbacks = BonusFeedbacksView::Instance()) feedbacks->Show();
      break;
    case GamePhase::WAITING_TO_LAUNCH:
      if (ProgressionView* bar = ProgressionView::Instance()) bar->EnableRaycaster(false);
      break;
    case GamePhase::LAUNCH:
      if (ProgressionView* bar = ProgressionView::Instance()) bar->Hide();
      break;
    case GamePhase::META_VIEW:
      // Shown clear over the map of planets (it darkens only for the loading), so the map's
      // screen has its own view: nothing under it takes touches, and the joystick is put away.
      if (MetaView* meta = MetaView::Instance()) meta->Show();
      break;
    default:
      break;
  }
}

}  // namespace game
