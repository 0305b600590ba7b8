#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/framework/GamePhase.h"
#include "game/framework/SingletonMB.h"
#include "game/map/MetaInterfaces.h"
#include "game/map/MetaMapLayout.h"

namespace eng {
class Object;
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class LevelData;

// Runs a planet: on LOADING it picks the planet the save has reached, creates its level with the
// global number of its first mission, and starts it; while the player plays it counts the total
// play time, saves it every 15 seconds and shows the rating request once per save; when the
// spaceship is repaired it points the save at the next planet.
//
// Between two planets it builds the map of planets from the map templates and drives its
// sequence (camera scroll, the finished planet lighting up, the spaceship's flight, the closing
// fade); when a map piece is missing it loads the next planet directly and says so.
//
// It starts the planet's music loop when the planet is loaded, and creates the notifications
// manager and the advert controller once per run.
class GameManager : public SingletonMB<GameManager> {
 public:
  static constexpr float c_LevelDurationRefreshFrequency = 15.0f;

  // Raised when the tutorial is marked done.
  eng::Signal<> onTutoDone;
  // Raised when the rating request is due; the rating view shows itself on it.
  eng::Signal<> onRatePopUpRequested;

  float m_RateDelay = 300;
  const eng::Template* m_AdManagerTemplate = nullptr;
  const eng::Template* m_NotificationsManagerTemplate = nullptr;
  std::vector<const LevelData*> m_Levels;
  std::vector<std::string> m_FakePlanetNames;
  float m_MetaPlanetXOffset = 0;
  float m_MetaPlanetNameXOffset = 0;
  float m_MetaSpaceshipStartZOffset = 0;
  float m_MetaCameraStartZOffset = 0;
  float m_MetaPlanetZOffset = 0;
  float m_MetaPlanetRadius = 0;
  const eng::Template* m_MetaSpaceShip = nullptr;
  const eng::Template* m_MetaPlanetLink = nullptr;
  const eng::Template* m_MetaPlanetInfos = nullptr;
  float m_MetaTransitionDuration = 1;
  eng::Curve m_MetaTransitionCurve;
  glm::vec2 m_InGameFogRange{30, 80};
  glm::vec2 m_MetaFogRange{30, 80};

  // How many goal steps a level template holds; without it the level's own count is used
  // (Level::CountGoalSteps). Tests set it to number planets without building their data.
  std::function<int(const eng::Template&)> m_GoalStepCounter;

  static void BindFields(eng::Fields<GameManager>& f);

  const LevelData* GetLevelData() const { return m_CurrentLevelData; }
  float GetLevelDuration() const { return static_cast<float>(m_LevelDuration); }
  // The display name of planet `_LevelIndex` + 1 (0-based index, the list read in a loop).
  std::string GetPlanetName(int _LevelIndex) const;
  // The entry of m_Levels that planet `_Level` (1-based) plays; nullptr when the list is empty.
  const LevelData* GetLevelDataFor(int _Level) const;
  // The global number (0-based) of the first mission of planet `_Level`: missions are numbered
  // across planets.
  int GetGoalStepStartIndex(int _Level) const;
  // "MainLoop_1" on odd planets, "MainLoop_2" on even ones.
  static std::string GetMusicLoopName(int _Level);

  // Marks play as started when the save does not say so yet, then loads the game scene again.
  void LoadLevel();
  void SetTutoDone();

  bool IsPlaying() const { return m_IsPlaying; }
  bool IsRatePopUpDisplayed() const { return m_PopUpDisplayed; }
  eng::Object* GetCurrentLevel() const { return m_CurrentLevel.Get(); }
  int GetCurrentGoalStepStartIndex() const { return m_GoalStepStartIndex; }
  // The planets of the map of planets, in order (empty outside META_VIEW).
  const std::vector<eng::Ref<eng::Object>>& GetMetaPlanets() const { return m_MetaPlanets; }

 protected:
  void OnCreate() override;
  void OnTick() override;
  // The play time since the last 15-second save is kept too when the game is left.
  void OnAppPause(bool _Paused) override;
  void OnAppQuit() override;

 private:
  void SaveLevelDuration();
  void CreateNotificationsManager();
  void CreateAdManager();
  void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);
  void ShowMainMenu();
  void StartLevelLoad();
  void LoadCurrentLevel();
  void SetFog(glm::vec2 range);

  // The map of planets.
  void CreateMetaView();
  // What prevents building the map ("" when nothing does).
  std::string MissingMetaPieces(int _Level) const;
  void OnMetaTransitionDone();
  void OnSpaceshipMoved();

  const LevelData* m_CurrentLevelData = nullptr;
  eng::Ref<eng::Object> m_CurrentLevel;
  int m_GoalStepStartIndex = 0;
  bool m_IsPlaying = false;
  bool m_PopUpDisplayed = false;
  // Kept in double: a float stops growing by frame times after a few hundred hours.
  double m_LevelDuration = 0;
  double m_LastDurationSaveTime = 0;

  std::vector<eng::Ref<eng::Object>> m_MetaPlanets;
  eng::Ref<IMetaPlanet> m_FromMetaPlanet;
  eng::Ref<IMetaPlanet> m_ToMetaPlanet;
  glm::vec3 m_MetaPlanetFromPos{0};
  glm::vec3 m_MetaPlanetToPos{0};
};

}  // namespace game
