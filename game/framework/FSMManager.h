#pragma once
#include <string>

#include "engine/core/Signal.h"
#include "game/framework/GamePhase.h"
#include "game/framework/SingletonMB.h"

namespace game {

// Holds the game phase and announces every change. At start it waits for the remote configuration,
// then migrates the save and enters LOADING. The announcement comes before the new phase is stored,
// so every handler still reads the old phase in CurrentPhase; there is no guard against changing to
// the phase one is already in.
class FSMManager : public SingletonMB<FSMManager> {
 public:
  // Raised with (old phase, new phase). Static, so its subscribers survive a reload of the game
  // scene; subscribe with the component as owner so the subscription ends when it is destroyed.
  static eng::Signal<GamePhase, GamePhase> onGamePhaseChanged;

  GamePhase CurrentPhase = GamePhase::INITIALIZE;

  void ChangePhase(GamePhase _GamePhase);
  // Migrates the save (SaveManager::ManageVersions), then enters LOADING.
  void Launch();

  static void BindFields(eng::Fields<FSMManager>&) {}

 protected:
  void OnBegin() override;

 private:
  void OnRemoteConfigInitialized();
  // The game time, for the log.
  std::string GameSeconds() const;

  eng::Connection m_InitializedConnection;
};

}  // namespace game
