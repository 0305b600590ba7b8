/*
 * Takes the player from loading a planet, through play, to the map of planets and on to the next
 * load. The phase signal chooses the step: LOADING leads one frame later to LoadCurrentLevel,
 * which enters play or the map. On the map, the camera scroll, the spaceship's flight and the
 * scene reload follow each other through callbacks. The level number held by SaveManager links the
 * steps: WAITING_TO_LAUNCH advances it, so the map and the next load both read the new planet.
 */
#include "game/framework/GameManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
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
#include "game/ads/AdManager.h"
#include "game/framework/feedback/notifications/NotificationsManager.h"
#include "game/framework/feedback/sound/SoundManager.h"
#include "game/world/bubbles/CircleManager.h"
#include "game/player/camera/MainCamera.h"
#include "game/world/level/Level.h"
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
  // FSMManager announces its first phase from its own OnBegin and does not repeat it, so this
  // connection has to exist by then.
  FSMManager::onGamePhaseChanged.Connect(*this, [this](GamePhase o, GamePhase n) { OnGamePhaseChanged(o, n); });
  CreateNotificationsManager();
  CreateAdManager();
}

namespace {

// The managers that outlive the scene: the first game scene of a run creates them from their
// template, later ones find them.
template <class T>
void CreateRunManager(eng::World& _World, const eng::Template* _Template, const char* _Field, const char* _Without) {
  if (T::Instance()) return;
  if (!_Template) {
    eng::Log::Warning(std::string("[GameManager] ") + _Field + " is empty: " + _Without);
    return;
  }
  eng::Object* object = _World.Instantiate(*_Template, nullptr);
  // An instance without its manager is destroyed. T::Instance() would stay null, so otherwise each
  // new game scene would leave one more useless object behind.
  if (object && !object->GetComponent<T>()) {
    eng::Log::Error("[GameManager] The template '" + _Template->Id() + "' of " + _Field + " lacks its manager: " + _Without);
    _World.Destroy(*object);
  }
}

}  // namespace

void GameManager::CreateNotificationsManager() {
  CreateRunManager<NotificationsManager>(GetWorld(), m_NotificationsManagerTemplate, "m_NotificationsManagerTemplate",
                                         "no return reminders are scheduled");
}

void GameManager::CreateAdManager() {
  CreateRunManager<AdManager>(GetWorld(), m_AdManagerTemplate, "m_AdManagerTemplate", "no adverts are shown");
}

std::string GameManager::GetPlanetName(int _LevelIndex) const {
  if (m_FakePlanetNames.empty()) return {};
  const int n = static_cast<int>(m_FakePlanetNames.size());
  // The remainder of a negative number is negative in C++, hence the second round: with 5 names,
  // index 7 gives 2, and index -1 gives -1, then 4.
  return m_FakePlanetNames[static_cast<std::size_t>(((_LevelIndex % n) + n) % n)];
}

const LevelData* GameManager::GetLevelDataFor(int _Level) const {
  if (m_Levels.empty()) return nullptr;
  const int n = static_cast<int>(m_Levels.size());
  // Planets count from 1 and entries from 0: with 3 entries, planet 4 plays entry 0 again.
  return m_Levels[static_cast<std::size_t>((((_Level - 1) % n) + n) % n)];
}

int GameManager::GetGoalStepStartIndex(int _Level) const {
  if (m_Levels.empty()) return 0;
  // The planets before this one: whole rounds of the planet list, then the start of the next round.
  // Counted per list entry, so a large planet number costs no more than a small one.
  const long long before = std::max(0, _Level - 1);
  // Sums are kept in 64 bits and cut to the int range at the end, so a very large planet number
  // cannot overflow the result.
  const long long n = static_cast<long long>(m_Levels.size());
  long long sum = 0;
  // Stops at `before` when that is below the list size, so entries not yet reached are not
  // counted; planet 1 has none before it and yields 0.
  for (long long i = 0; i < std::min(before, n); ++i) {
    const LevelData* data = m_Levels[static_cast<std::size_t>(i)];
    if (!data || !data->m_LevelTemplate) continue;
    const long long steps =
        m_GoalStepCounter ? m_GoalStepCounter(*data->m_LevelTemplate) : Level::CountGoalSteps(*data->m_LevelTemplate);
    // Whole rounds, plus one for entries the unfinished round has reached. Planet 9 with 3 entries
    // has 8 planets before it: entries 0 and 1 count 3 times, entry 2 counts twice, 8 in all.
    const long long times = before / n + (i < before % n ? 1 : 0);
    sum += steps * times;
    if (sum >= std::numeric_limits<int>::max()) break;
  }
  return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

std::string GameManager::GetMusicLoopName(int _Level) {
  // Planet 4 gives 3 % 2 = 1, so loop 2; planet 5 gives 0, so loop 1. Adding 2 keeps the remainder
  // from going negative for levels below 1.
  return "MainLoop_" + std::to_string((((_Level - 1) % 2) + 2) % 2 + 1);
}

void GameManager::LoadLevel() {
  // The mark must be set before the reload: when the initial map is enabled, LoadCurrentLevel
  // sends an unstarted save to META_VIEW, and the game would return to the map each time.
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
      // Advanced here, before the map is built, so CreateMetaView already lays the map out for the
      // planet the ship flies to.
      if (SaveManager* save = SaveManager::Instance()) save->GoToNextLevel();
      break;
    case GamePhase::META_VIEW:
      // The map is built in this same scene, so the bubbles and the old level are removed first.
      // When the map opens on an unstarted save, no level has been created and that step is
      // skipped.
      if (CircleManager* circles = CircleManager::Instance()) circles->Clear();
      if (eng::Object* level = m_CurrentLevel.Get()) GetWorld().Destroy(*level);
      SetFog(m_MetaFogRange);
      CreateMetaView();
      break;
    default:
      break;
  }
}

void GameManager::ShowMainMenu() {
  MainMenuView* menu = MainMenuView::Instance();
  SaveManager* save = SaveManager::Instance();
  if (!menu || !save) return;
  // GetLevel counts from 1 and GetPlanetName from 0, so planet 3 asks for index 2.
  menu->SetPlanetName(GetPlanetName(save->GetLevel() - 1));
  menu->EnableEscapeGoal(true);
  const Level* level = m_CurrentLevel ? m_CurrentLevel->GetComponent<Level>() : nullptr;
  const int workers = level ? level->GetWorkerCount() : 0;
  menu->EnableSaveGoal(workers > 0, workers);
  if (m_CurrentLevelData) menu->SetPlanetIcon(m_CurrentLevelData->m_PlanetIcon);
}

void GameManager::StartLevelLoad() {
  // The object is passed as a parameter, not captured: the coroutine keeps its own copy of a
  // parameter, whereas a capture would die with this temporary lambda at the first wait.
  StartRoutine([](GameManager* self) -> eng::Routine {
    // The LOADING handler runs inside FSMManager::ChangePhase, before LOADING is stored. Loading
    // at once would change the phase from within that call, and LOADING would then overwrite the
    // newer phase.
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
  // With the initial map disabled, a new save counts as started at once, so the test below sends a
  // player to the map only when that map is enabled.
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
  bool skipStartTransition = false;
  if (eng::Object* instance = m_CurrentLevel.Get()) {
    if (Level* levelComponent = instance->GetComponent<Level>()) {
      levelComponent->Init(m_GoalStepStartIndex);
      skipStartTransition = levelComponent->m_SkipStartTransition;
    } else {
      eng::Log::Warning("[GameManager] The level template of planet " + std::to_string(level) + " has no Level");
    }
    save->SetLevelName(instance->Name());
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayMusicLoop(GetMusicLoopName(level));
  // The saved state is restored before the phase change because GAME lets OnTick count. Starting
  // from zero, it would save a total that is too small and could request a rating again.
  m_PopUpDisplayed = save->HasRatingPopupAlreadyBeenSeen();
  m_LevelDuration = save->GetGameplayDuration();
  SetFog(m_InGameFogRange);
  fsm->ChangePhase(skipStartTransition ? GamePhase::GAME : GamePhase::START_TRANSITION);
}

std::string GameManager::MissingMetaPieces(int _Level) const {
  // CreateMetaView uses these templates, the camera and the planet entries without testing them
  // again, so a new piece it depends on needs its check here.
  if (!m_MetaPlanetInfos) return "no planet label template";
  if (!m_MetaPlanetLink) return "no planet link template";
  if (!m_MetaSpaceShip) return "no map spaceship template";
  if (!MainCamera::Instance()) return "no main camera";
  // Planets 1 .. _Level + the planets ahead, which repeat the list: each list entry once is enough.
  const long long shown = static_cast<long long>(_Level) + MetaMapLayout::kPlanetsAhead;
  // With 5 entries and 7 planets shown, 5 checks cover them all. The lower bound of 1 makes an
  // empty list go through the loop once, so that it is reported as missing.
  const long long distinct = std::min<long long>(shown, std::max<long long>(1, static_cast<long long>(m_Levels.size())));
  for (long long i = 1; i <= distinct; ++i) {
    const LevelData* data = GetLevelDataFor(static_cast<int>(i));
    if (!data) return "no planet list";
    if (!data->m_MetaPlanetTemplate) return "no map planet template for " + data->m_LevelName;
  }
  return {};
}

void GameManager::CreateMetaView() {
  SaveManager* save = SaveManager::Instance();
  const int level = save ? save->GetLevel() : 1;
  if (const std::string missing = MissingMetaPieces(level); !missing.empty()) {
    eng::Log::Message("[GameManager] The map of planets cannot be shown (" + missing +
                      "); loading the next planet directly");
    LoadLevel();
    return;
  }
  MetaMapLayout::Settings settings;
  settings.planetXOffset = m_MetaPlanetXOffset;
  settings.planetNameXOffset = m_MetaPlanetNameXOffset;
  settings.planetZOffset = m_MetaPlanetZOffset;
  settings.cameraStartZOffset = m_MetaCameraStartZOffset;
  settings.spaceshipStartZOffset = m_MetaSpaceshipStartZOffset;
  const MetaMapLayout layout = MetaMapLayout::Build(level, settings);
  const glm::quat identity(1, 0, 0, 0);
  eng::World& world = GetWorld();

  m_MetaPlanets.clear();
  // Emptied because only a just finished planet fills it below; a reference from an earlier map
  // must not be lit by mistake.
  m_FromMetaPlanet.Reset();
  for (const MetaMapLayout::Planet& planet : layout.planets) {
    if (eng::Object* label = world.Instantiate(*m_MetaPlanetInfos, planet.namePosition, identity)) {
      if (auto* infos = label->GetComponent<IMetaPlanetInfos>()) infos->SetName(planet.number, GetPlanetName(planet.number - 1));
    }
    eng::Object* object = world.Instantiate(*GetLevelDataFor(planet.number)->m_MetaPlanetTemplate, planet.position, identity);
    if (!object) continue;
    if (auto* metaPlanet = object->GetComponent<IMetaPlanet>()) {
      metaPlanet->SetActive(planet.state == MetaMapLayout::PlanetState::Finished, true);
      // The planet just finished starts inactive and is remembered here; OnMetaTransitionDone
      // activates it once the camera has scrolled.
      if (planet.state == MetaMapLayout::PlanetState::JustFinished) m_FromMetaPlanet.Reset(metaPlanet);
    }
    m_MetaPlanets.emplace_back(object);
  }
  for (const MetaMapLayout::Link& link : layout.links) {
    const glm::vec3 from = layout.planets[static_cast<std::size_t>(link.from)].position;
    const glm::vec3 to = layout.planets[static_cast<std::size_t>(link.to)].position;
    if (eng::Object* object = world.Instantiate(*m_MetaPlanetLink, from, identity)) {
      if (auto* metaLink = object->GetComponent<IMetaPlanetLink>()) metaLink->Init(from, to, link.active);
    }
  }
  // Planets are created from templates and may fail to appear, so the index is tested first;
  // without a target the flight still runs, with a null destination planet.
  eng::Object* target = m_MetaPlanets.size() > static_cast<std::size_t>(layout.toPlanet)
                            ? m_MetaPlanets[static_cast<std::size_t>(layout.toPlanet)].Get()
                            : nullptr;
  m_ToMetaPlanet.Reset(target ? target->GetComponent<IMetaPlanet>() : nullptr);
  // Both positions and the destination are stored before the scroll starts, since
  // OnMetaTransitionDone reads them when it ends.
  m_MetaPlanetToPos = layout.toPos;
  m_MetaPlanetFromPos = layout.fromPos;
  MainCamera::Instance()->PlayMetaScrolling(layout.cameraStartZ, layout.cameraTargetZ, 1.f, m_MetaTransitionDuration,
                                            m_MetaTransitionCurve, [this] { OnMetaTransitionDone(); });
}

void GameManager::OnMetaTransitionDone() {
  if (IMetaPlanet* from = m_FromMetaPlanet.Get()) from->SetActive(true, false);
  MainCamera* camera = MainCamera::Instance();
  // The camera is tested again because this runs as a later callback. Each failure here goes on to
  // OnSpaceshipMoved; a plain return would leave the player stuck on the map.
  if (!camera || !m_MetaSpaceShip) {
    OnSpaceshipMoved();
    return;
  }
  const MetaFlight flight = MetaFlight::Build(camera->GetObject().GetTransform().Position(), m_MetaPlanetFromPos,
                                              m_MetaPlanetToPos, m_MetaPlanetRadius);
  const glm::quat facing = eng::LookRotation(flight.forward);
  eng::Object* object = GetWorld().Instantiate(*m_MetaSpaceShip, flight.fromPos, facing);
  IMetaSpaceShip* ship = object ? object->GetComponent<IMetaSpaceShip>() : nullptr;
  if (!ship) {
    eng::Log::Warning("[GameManager] The map spaceship template has no spaceship; loading the next planet");
    OnSpaceshipMoved();
    return;
  }
  ship->Play(m_ToMetaPlanet.Get(), flight.fromPos, flight.toPos, flight.fromDir, flight.toDir,
             [this] { OnSpaceshipMoved(); });
}

void GameManager::OnSpaceshipMoved() {
  // With a map view in the scene, the view takes over and nothing is loaded here; without one, the
  // next planet loads at once.
  if (IMetaView* view = GetWorld().FindFirst<IMetaView>()) {
    view->PlayLoading();
    return;
  }
  LoadLevel();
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
  // Measured on the game clock, not on play time: after a save at 20 s, the next comes on the
  // first playing frame past 35 s. The stored time begins at 0, so the first save may come sooner.
  if (now - m_LastDurationSaveTime > c_LevelDurationRefreshFrequency) {
    m_LastDurationSaveTime = now;
    SaveLevelDuration();
  }
  // The duration is the total restored from the save, not this session's: with a delay of 300 and
  // 290 s already saved, the request comes after 10 more seconds of play.
  if (!m_PopUpDisplayed && m_LevelDuration >= m_RateDelay) {
    // Set before the signal, so a listener that asks IsRatePopUpDisplayed already gets true.
    m_PopUpDisplayed = true;
    onRatePopUpRequested.Emit();
    if (SaveManager* save = SaveManager::Instance()) save->SetRatingPopupAlreadySeen();
  }
}

}  // namespace game
