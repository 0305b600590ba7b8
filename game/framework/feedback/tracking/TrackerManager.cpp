/*
 * Turns game events into analytics calls and log lines, and samples the player's stack during play
 * to derive resource flows. Phase changes drive it: LOADING refreshes the level index, GAME takes
 * a snapshot of the carried amounts and starts the clock, and leaving GAME stops the sampling.
 * OnTick then compares the stack with the snapshot and sends the differences through
 * SendResourceEvent, which filters by level. The publisher layer is looked up at each send, so
 * events raised while no services exist are dropped.
 */
#include "game/framework/feedback/tracking/TrackerManager.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/framework/FSMManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerStack.h"
#include "game/save/SaveManager.h"
#include "game/services/Services.h"

namespace game {

ENG_COMPONENT(TrackerManager);

namespace {
// Null while no services exist, so callers test the result before each use.
services::Analytics* Analytics() {
  services::Services* services = services::Services::Current();
  return services ? &services->Tracking() : nullptr;
}
void Track(const std::string& _Line) { eng::Log::Message("[Tracking] " + _Line); }
}  // namespace

void TrackerManager::OnCreate() {
  // Called for its side effect: it caches the stack reference, and the result is not needed here.
  Stack();
  m_SaveManager.Reset(SaveManager::Instance());
  // The planet is read again at every LOADING; a scene made without the phases (tools) has it too.
  if (SaveManager* save = m_SaveManager.Get()) m_LevelIndex = save->GetLevel();
  FSMManager::onGamePhaseChanged.Connect(*this, [this](GamePhase o, GamePhase n) { OnGamePhaseChanged(o, n); });
}

// The player's stack; a scene without a player may still carry one.
PlayerStack* TrackerManager::Stack() {
  // The reference is looked up again whenever it is empty or its object is gone, so a stack that
  // appears later is still found. The player's own stack comes before a search of the world.
  if (!m_PlayerStack) {
    if (Player* player = Player::Instance()) m_PlayerStack.Reset(player->m_Stack.Get());
    if (!m_PlayerStack) m_PlayerStack.Reset(GetWorld().FindFirst<PlayerStack>(true));
  }
  return m_PlayerStack.Get();
}

void TrackerManager::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
  // Handled before the new phase, so a change from GAME to GAME ends with m_IsPlaying true and a
  // fresh snapshot.
  if (_OldPhase == GamePhase::GAME) m_IsPlaying = false;
  if (_NewPhase == GamePhase::GAME) {
    m_IsPlaying = true;
    // Restarts the interval, so the first report comes only after a full period of play.
    m_LastCurrencyRefreshTime = GetTime().Now();
    if (services::Analytics* analytics = Analytics()) analytics->GameplayStarted();
    // Amounts changed outside play are never reported as flows: the snapshot starts here.
    if (PlayerStack* stack = Stack()) {
      // The two lists are parallel: index i names the kind and its amount in both, so they have to
      // be taken together.
      m_CurrencyTypes = stack->GetCurrencyTypes();
      m_OldCurrencyAmounts = stack->GetCurrencyCounts();
    } else {
      m_CurrencyTypes.clear();
      m_OldCurrencyAmounts.clear();
    }
  } else if (_NewPhase == GamePhase::MAIN_MENU) {
    if (services::Analytics* analytics = Analytics()) analytics->MainMenuLoaded();
  } else if (_NewPhase == GamePhase::LOADING) {
    if (SaveManager* save = m_SaveManager ? m_SaveManager.Get() : SaveManager::Instance()) m_LevelIndex = save->GetLevel();
  }
}

void TrackerManager::OnTick() {
  if (!m_IsPlaying) return;
  const double now = GetTime().Now();
  // The interval must be exceeded, not just reached. With the clock started at 100, a tick at 115
  // does nothing and one at 115.02 reports; the next report then needs a time after 130.02.
  if (!(now - m_LastCurrencyRefreshTime > c_CurrencyRefreshFrequency)) return;
  m_LastCurrencyRefreshTime = now;
  ReportCarriedResources();
}

void TrackerManager::ReportCarriedResources() {
  const PlayerStack* stack = Stack();
  if (!stack) return;
  const std::vector<int>& counts = stack->GetCurrencyCounts();
  // Walks the snapshot, not the current stack, so an entry added since then waits for the next
  // GAME phase. The index tests on the other two lists cover lengths that differ.
  for (std::size_t i = 0; i < m_OldCurrencyAmounts.size(); ++i) {
    const CurrencyData* kind = i < m_CurrencyTypes.size() ? m_CurrencyTypes[i] : nullptr;
    if (!kind || !kind->IsPlanetResource() || i >= counts.size()) continue;
    const int count = counts[i];
    // Widened before subtracting, so that two int amounts cannot overflow. Going from 10 to 4
    // gives -6, sent as a Sink of 6 marked "Lost"; from 4 to 10 it is a Source of 6 marked
    // "Collect".
    const long long diff = static_cast<long long>(count) - m_OldCurrencyAmounts[i];
    if (diff == 0) continue;
    const bool gained = diff > 0;
    SendResourceEvent(gained ? ResourceFlowType::Source : ResourceFlowType::Sink, "Resource",
                      static_cast<int>(std::llabs(diff)), gained ? "Collect" : "Lost", kind->m_SaveKey);
    // The baseline moves even when SendResourceEvent drops the event because of the level, so the
    // same change is not counted again.
    m_OldCurrencyAmounts[i] = count;
  }
}

void TrackerManager::OnAppPause(bool _Paused) { DesignEvent(std::string("Paused:") + (_Paused ? "True" : "False")); }

void TrackerManager::DesignEvent(const std::string& _Name) {
  if (services::Analytics* analytics = Analytics()) analytics->TrackDesignEvent(_Name, 0);
}

void TrackerManager::SendStartMissionEvent(int _MissionIndex) {
  Track("Send start progression event : Index = " + std::to_string(_MissionIndex));
  // Missions are counted from 0 here and from 1 in analytics: index 0 is sent as level 1.
  if (services::Analytics* analytics = Analytics()) analytics->LevelStarted(_MissionIndex + 1);
}

void TrackerManager::SendEndMissionEvent() {
  Track("Send end progression event");
  if (services::Analytics* analytics = Analytics()) analytics->LevelCompleted();
}

void TrackerManager::SendIAPPopupPromptEvent(const std::string& _IAPName, const std::string& _IAPTriggerName) {
  Track("Send IAP popup prompt event " + _IAPName);
  DesignEvent("IAP:PopupPrompt:" + _IAPName + ":" + _IAPTriggerName);
}

void TrackerManager::SendIAPBoughtEvent(const std::string& _IAPName, const std::string& _IAPTriggerName) {
  Track("Send IAP bought event " + _IAPName);
  DesignEvent("IAP:Bought:" + _IAPName + ":" + _IAPTriggerName);
}

void TrackerManager::SendCheckpointEvent(const std::string& _EventName) {
  Track("Send checkpoint event " + _EventName);
  DesignEvent("Checkpoint:Level_" + std::to_string(m_LevelIndex) + ":" + _EventName);
}

void TrackerManager::SendTouchGoalPanCam() {
  Track("Send touch goal pan cam event");
  DesignEvent("Goal:UsedPanCam");
}

void TrackerManager::SendUpgradeEvent(const std::string& _UpgradeName, const std::string& _UpgradeType, int _Level) {
  Track("Send upgrade event " + _UpgradeName);
  DesignEvent("Upgrade:" + _UpgradeName + ":" + _UpgradeType + ":" + std::to_string(_Level));
}

void TrackerManager::SuggestRV(const std::string& _RVName) {
  Track("Suggest RV " + _RVName);
  if (services::Analytics* analytics = Analytics())
    analytics->SuggestedRewardedAd(_RVName, services::AdPlacementType::Default);
}

void TrackerManager::SendResourceEvent(ResourceFlowType _FlowType, const std::string& _CurrencyType,
                                       int _CurrencyAmout, const std::string& _ItemType, const std::string& _ItemId) {
  // Tested before the log line, so a filtered flow leaves no trace at all. Level indexes 0 and 1
  // both pass.
  if (m_LevelIndex > 1) return;  // flows are studied on the first planet only
  Track(std::string("Send resource event  ") + services::ResourceFlowTypeName(_FlowType) + "," + _CurrencyType + ", " +
        std::to_string(_CurrencyAmout) + ", " + _ItemType + ", " + _ItemId);
  if (services::Analytics* analytics = Analytics())
    analytics->TrackResourceEvent(_FlowType, _CurrencyType, static_cast<float>(_CurrencyAmout), _ItemType, _ItemId);
}

}  // namespace game
