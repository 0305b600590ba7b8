/*
 * Starts the game's phases and passes on each later change. OnBegin launches at once if the remote
 * configuration is initialized; otherwise it enters INITIALIZE and lets the configuration's signal
 * launch later. Both ways meet in Launch, which has the save migrated before LOADING is announced,
 * because GameManager reads the save to pick the planet.
 */
#include "game/framework/FSMManager.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "game/save/SaveManager.h"
#include "game/services/RemoteConfig.h"
#include "game/services/Services.h"

namespace game {

ENG_COMPONENT(FSMManager);

namespace {
std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", seconds);
  return text;
}
}  // namespace

std::string FSMManager::GameSeconds() const { return Seconds(GetTime().Now()); }

eng::Signal<GamePhase, GamePhase> FSMManager::onGamePhaseChanged;

void FSMManager::ChangePhase(GamePhase _GamePhase) {
  eng::Log::Message("[FSMManager] " + GamePhaseName(CurrentPhase) + " -> " + GamePhaseName(_GamePhase) + " at " + GameSeconds());
  // A handler must not call ChangePhase from inside this signal: the inner call would store its
  // phase first and the outer one would then overwrite it.
  onGamePhaseChanged.Emit(CurrentPhase, _GamePhase);
  CurrentPhase = _GamePhase;
}

void FSMManager::Launch() {
  if (SaveManager* save = SaveManager::Instance()) save->ManageVersions();
  else eng::Log::Error("[FSMManager] There is no SaveManager in the scene; the save is not migrated");
  ChangePhase(GamePhase::LOADING);
}

void FSMManager::OnBegin() {
  services::Services* services = services::Services::Current();
  if (!services) {
    // Nothing will ever report the configuration ready: stay behind the loading screen and say why.
    eng::Log::Error("[FSMManager] No publisher services are installed; the game waits in INITIALIZE");
    ChangePhase(GamePhase::INITIALIZE);
    return;
  }
  services::RemoteConfig& remote = services->Remote();
  if (remote.Initialized()) {
    eng::Log::Message("MorvelCompact is initalized");
    Launch();
    return;
  }
  ChangePhase(GamePhase::INITIALIZE);
  eng::Log::Message("MorvelCompact is not initalized, waiting");
  m_InitializedConnection = remote.onInitialized.Connect(*this, [this] { OnRemoteConfigInitialized(); });
}

void FSMManager::OnRemoteConfigInitialized() {
  eng::Log::Message("MorvelCompact is now initalized after waiting");
  // Disconnected before launching, so a repeated signal cannot migrate the save and enter LOADING
  // a second time.
  m_InitializedConnection.Disconnect();
  Launch();
}

}  // namespace game
