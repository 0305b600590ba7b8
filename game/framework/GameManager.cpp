#include "game/framework/GameManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/render/RenderSettings.h"
#include "engine/routine/Routine.h"
#include "game/framework/DVR.h"
#include "game/framework/FSMManager.h"
#include "game/framework/LevelData.h"
#include "game/framework/MainMenuView.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_COMPONENT(GameManager);

void GameManager::BindFields(eng::Fields<GameManager>& f) {
  f("m_RateDelay", &GameManager::m_RateDelay).Range(0, 1e9);
  f("m_AdManagerTemplate", &GameManager::m_AdManagerTemplate);
  f("m_NotificationsManagerTemplate", &GameManager::m_NotificationsManagerTemplate);
  f("m_Levels", &GameManager::m_Levels);
  f("m_FakePlanetNames", &GameManager::m_FakePlanetNames);
  f("m_MetaPlanetXOffset", &GameManager::m_MetaPlanetXOffset);
  f("m_MetaPlanetNameXOffset", &GameManager::m_MetaPlanetNameXOffset);
  f("m_MetaSpaceshipStartZOffset", &GameManager::m_MetaSpaceshipStartZOffset);
  f("m_MetaCameraStartZOffset", &GameManager::m_MetaCameraStartZOffset);
  f("m_MetaPlanetZOffset", &GameManager::m_MetaPlanetZOffset);
  f("m_MetaPlanetRadius", &GameManager::m_MetaPlanetRadius);
  f("m_MetaSpaceShip", &GameManager::m_MetaSpaceShip);
  f("m_MetaPlanetLink", &GameManager::m_MetaPlanetLink);
  f("m_MetaPlanetInfos", &GameManager::m_MetaPlanetInfos);
  f("m_MetaTransitionDuration", &GameManager::m_MetaTransitionDuration);
  f("m_MetaTransitionCurve", &GameManager::m_MetaTransitionCurve);
  f("m_InGameFogRange", &GameManager::m_InGameFogRange);
  f("m_MetaFogRange", &GameManager::m_MetaFogRange);
}

void GameManager::OnCreate() {
  if (m_Levels.empty()) eng::Log::Error("[GameManager] m_Levels is empty: no planet can be loaded");
  if (m_FakePlanetNames.empty()) eng::Log::Error("[GameManager] m_FakePlanetNames is empty: planets have no names");
  FSMManager::onGamePhaseChanged.Connect(*this, [this](GamePhase o, GamePhase n) { OnGamePhaseChanged(o, n); });
}

std::string GameManager::GetPlanetName(int _LevelIndex) const {
  if (m_FakePlanetNames.empty()) return {};
  const int n = static_cast<int>(m_FakePlanetNames.size());
  return m_FakePlanetNames[static_cast<std::size_t>(((_LevelIndex % n) + n) % n)];
}

const LevelData* GameManager::GetLevelDataFor(int _Level) const {
  if (m_Levels.empty()) return nullptr;
  const int n = static_cast<int>(m_Levels.size());
  return m_Levels[static_cast<std::size_t>((((_Level - 1) % n) + n) % n)];
}

int GameManager::GetGoalStepStartIndex(int _Level) const {
  if (m_Levels.empty()) return 0;
  long long sum = 0;
  for (int i = 0; i <= _Level - 2; ++i) {
    const LevelData* data = m_Levels[static_cast<std::size_t>(i) % m_Levels.size()];
    if (data && data->m_LevelTemplate && m_GoalStepCounter) sum += m_GoalStepCounter(*data->m_LevelTemplate);
  }
  return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

std::string GameManager::GetMusicLoopName(int _Level) {
  return "MainLoop_" + std::to_string((((_Level - 1) % 2) + 2) % 2 + 1);
}

void GameManager::LoadLevel() {
  if (SaveManager* save = SaveManager::Instance(); save && !save->IsGameplayStarted()) save->SetGameplayStarted();
  GetWorld().LoadScene("Game");
}

void GameManager::SetTutoDone() {
  if (SaveManager* save = SaveManager::Instance()) save->SetTutoDone();
  onTutoDone.Emit();
}

void GameManager::SetFog(glm::vec2 range) {
  eng::Fog& fog = eng::RenderSettings::Of(GetWorld()).fog;
  fog.start = range.x;
  fog.end = range.y;
}

void GameManager::OnGamePhaseChanged(GamePhase, GamePhase _NewPhase) {
  switch (_NewPhase) {
    case GamePhase::LOADING:
      GetTime().SetTargetFrameRate(DVR::TARGET_FRAMERATE);
      StartLevelLoad();
      break;
    case GamePhase::MAIN_MENU:
      ShowMainMenu();
      break;
    case GamePhase::GAME:
      m_IsPlaying = true;
      break;
    case GamePhase::WAITING_TO_LAUNCH:
      m_IsPlaying = false;
      if (SaveManager* save = SaveManager::Instance()) save->GoToNextLevel();
      break;
    case GamePhase::META_VIEW:
      if (eng::Object* level = m_CurrentLevel.Get()) GetWorld().Destroy(*level);
      SetFog(m_MetaFogRange);
      // The map of planets is not built yet: fly straight to the next planet.
      eng::Log::Message("[GameManager] The map of planets is not available yet; loading the next planet directly");
      LoadLevel();
      break;
    default:
      break;
  }
}

// The level's worker count comes with the Level component; until then no save goal is shown.
void GameManager::ShowMainMenu() {
  MainMenuView* menu = MainMenuView::Instance();
  SaveManager* save = SaveManager::Instance();
  if (!menu || !save) return;
  menu->SetPlanetName(GetPlanetName(save->GetLevel() - 1));
  menu->EnableEscapeGoal(true);
  const int workers = 0;
  menu->EnableSaveGoal(workers > 0, workers);
  if (m_CurrentLevelData) menu->SetPlanetIcon(m_CurrentLevelData->m_PlanetIcon);
}

void GameManager::StartLevelLoad() {
  StartRoutine([](GameManager* self) -> eng::Routine {
    co_await eng::NextFrame{};
    self->LoadCurrentLevel();
  }(this));
}

void GameManager::LoadCurrentLevel() {
  SaveManager* save = SaveManager::Instance();
  FSMManager* fsm = FSMManager::Instance();
  if (!save || !fsm) {
    eng::Log::Error("[GameManager] The scene lacks its SaveManager or FSMManager; the planet is not loaded");
    return;
  }
  const bool initialMetaMap = DVR::INITIAL_META_MAP;
  eng::Log::Message(std::string("[Morvel] Check initial metamap status : ") + (initialMetaMap ? "True" : "False"));
  if (!initialMetaMap && !save->IsGameplayStarted()) save->SetGameplayStarted();
  const int level = save->GetLevel();
  if (!save->IsGameplayStarted()) {
    fsm->ChangePhase(GamePhase::META_VIEW);
    return;
  }
  m_CurrentLevelData = GetLevelDataFor(level);
  if (!m_CurrentLevelData || !m_CurrentLevelData->m_LevelTemplate) {
    eng::Log::Error("[GameManager] No level template for planet " + std::to_string(level) + "; the game stays here");
    return;
  }
  m_GoalStepStartIndex = GetGoalStepStartIndex(level);
  m_CurrentLevel.Reset(GetWorld().Instantiate(*m_CurrentLevelData->m_LevelTemplate, glm::vec3(0), glm::quat(1, 0, 0, 0)));
  if (eng::Object* instance = m_CurrentLevel.Get()) save->SetLevelName(instance->Name());
  m_PopUpDisplayed = save->HasRatingPopupAlreadyBeenSeen();
  m_LevelDuration = save->GetGameplayDuration();
  SetFog(m_InGameFogRange);
  fsm->ChangePhase(GamePhase::START_TRANSITION);
}

void GameManager::SaveLevelDuration() {
  if (SaveManager* save = SaveManager::Instance()) save->SetGameplayDuration(static_cast<float>(m_LevelDuration));
}

void GameManager::OnAppPause(bool _Paused) {
  if (_Paused && m_IsPlaying) SaveLevelDuration();
}

void GameManager::OnAppQuit() {
  SingletonMB<GameManager>::OnAppQuit();
  if (m_IsPlaying) SaveLevelDuration();
}

void GameManager::OnTick() {
  if (!m_IsPlaying) return;
  const float dt = GetTime().Delta();
  if (dt < 0.5f) m_LevelDuration += dt;  // longer frames (after a pause) are not play
  const double now = GetTime().Now();
  if (now - m_LastDurationSaveTime > c_LevelDurationRefreshFrequency) {
    m_LastDurationSaveTime = now;
    SaveLevelDuration();
  }
  if (!m_PopUpDisplayed && m_LevelDuration >= m_RateDelay) {
    m_PopUpDisplayed = true;
    onRatePopUpRequested.Emit();
    if (SaveManager* save = SaveManager::Instance()) save->SetRatingPopupAlreadySeen();
  }
}

}  // namespace game
