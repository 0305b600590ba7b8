#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/GamePhase.h"
#include "game/framework/SingletonMB.h"
#include "game/services/Analytics.h"

namespace eng {
template <class C>
class Fields;
}

namespace game {

class CurrencyData;
class PlayerStack;
class SaveManager;

// The game's single door to analytics: every call writes a "[Tracking] " log line and sends one
// event to the publisher layer. It also reports the phase events and, during play, how the carried
// resources changed every 15 seconds. Resource events are kept to the first planet.
class TrackerManager : public SingletonMB<TrackerManager> {
 public:
  using ResourceFlowType = services::ResourceFlowType;
  static constexpr float c_CurrencyRefreshFrequency = 15.0f;

  static void BindFields(eng::Fields<TrackerManager>&) {}

  void SendStartMissionEvent(int _MissionIndex);
  void SendEndMissionEvent();
  void SendIAPPopupPromptEvent(const std::string& _IAPName, const std::string& _IAPTriggerName);
  void SendIAPBoughtEvent(const std::string& _IAPName, const std::string& _IAPTriggerName);
  void SendCheckpointEvent(const std::string& _EventName);
  void SendTouchGoalPanCam();
  void SendUpgradeEvent(const std::string& _UpgradeName, const std::string& _UpgradeType, int _Level);
  void SuggestRV(const std::string& _RVName);
  void SendResourceEvent(ResourceFlowType _FlowType, const std::string& _CurrencyType, int _CurrencyAmout,
                         const std::string& _ItemType, const std::string& _ItemId);

  int GetLevelIndex() const { return m_LevelIndex; }
  bool IsPlaying() const { return m_IsPlaying; }

 protected:
  void OnCreate() override;
  void OnTick() override;
  void OnAppPause(bool _Paused) override;

 private:
  void OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase);
  PlayerStack* Stack();
  void ReportCarriedResources();
  void DesignEvent(const std::string& _Name);

  eng::Ref<PlayerStack> m_PlayerStack;
  eng::Ref<SaveManager> m_SaveManager;
  int m_LevelIndex = 0;
  std::vector<const CurrencyData*> m_CurrencyTypes;
  std::vector<int> m_OldCurrencyAmounts;
  bool m_IsPlaying = false;
  double m_LastCurrencyRefreshTime = 0;
};

}  // namespace game
