#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/nav/NavPath.h"
#include "engine/routine/Routine.h"
#include "game/economy/grinding/IGrinder.h"
#include "game/world/level/ILevelWorker.h"
#include "game/world/revive/Revivable.h"

namespace eng {
class Animator;
class Object;
class Renderer;
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class Circle;
class CurrencyData;
class FoodDepot;
class GrindCurrency;
class HUB;
class HUB_WorkerStack;
class HUBWorkerMoodIndicator;
class Revivable_HUBWorkerHouse;

// A stranded astronaut who, once a bubble covers him, works for the HUB: he walks to his house (or
// waits at a HUB spot while it is not built), and once the player gives him a resource he loops on
// his own: eat at the food depot, walk to the nearest reachable resource of his kind, harvest it into
// his small stack, carry it to the HUB and unload, and again. Without food he walks slower. Moods
// over his head say what blocks him. His state is not saved: it is rebuilt at load from his house
// and assignment; his load and fed flag are saved on the house.
class HUB_Worker : public Revivable, public IGrinder, public ILevelWorker {
 public:
  enum class State {
    NEED_HELP = 0,
    WAITING_HOUSE_REPAIR_AT_HUB = 1,
    WAITING_HOUSE_REPAIR_AT_HOUSE = 2,
    WAITING_ASSIGNATION = 3,
    WAITING_FULL = 4,
    WAITING_SEND_CURRENCY = 5,
    WAITING_RESOURCE_RESPAWN = 6,
    GET_FOOD = 7,
    GO_TO_EXPLOITABLE = 8,
    COLLECT = 9,
    RETURN_TO_HUB = 10,
    SENDING_CURRENCY = 11,
    GO_TO_SPACESHIP = 12,  // never entered
  };

  struct MoodInfo {
    std::string m_MoodIcon;
    std::string m_MoodText;
    bool m_HasAnimationState = false;
    std::string m_AnimationTrigger;
    bool m_LookAtTheCam = false;
    static void BindFields(eng::Fields<MoodInfo>& f);
  };

  // How far his position and his target may be snapped onto the navigation mesh.
  static constexpr float c_SnapDistance = 10;
  // Closer than this (horizontally) to a waiting spot, he stands on it.
  static constexpr float c_OnSpotDistance = 0.5f;
  static constexpr float c_RescueDelay = 1;
  static constexpr float c_SavedEmojiTime = 2;

  eng::Ref<HUB_WorkerStack> m_Stack;
  eng::Ref<HUBWorkerMoodIndicator> m_Mood;
  // The parts that wear the assigned kind's suit colour and its top colour.
  std::vector<eng::Ref<eng::Renderer>> m_SuitRenderers;
  std::vector<eng::Ref<eng::Renderer>> m_TopRenderers;
  eng::Ref<eng::Animator> m_Animator;
  eng::Ref<Revivable_HUBWorkerHouse> m_House;
  float m_BubbleRadius = 2.5f;
  eng::Ref<eng::Object> m_RightHandTr;
  float m_FeedSpeed = 3;
  float m_HungrySpeed = 1.5f;
  glm::vec2 m_HelpFrequencyRange{3, 6};
  const eng::Template* m_HelpEmoji = nullptr;
  const eng::Template* m_SavedEmoji = nullptr;
  const eng::Template* m_SavedFX = nullptr;
  MoodInfo m_StarveMood;
  MoodInfo m_HUBFullMood;
  MoodInfo m_WaitingAssignationMood;
  MoodInfo m_WaitingHouseRepairedMood;
  float m_MoodTimeOnScreen = 3;
  float m_MoodAppearanceFrequency = 6;

  static void BindFields(eng::Fields<HUB_Worker>& f);

  void Revive(bool _Immediate) override;
  // Never revived by the player's own bubble: that would rescue him for good in passing.
  void ReviveTemporary(bool, bool) override {}

  void OnHouseRepaired();
  // The house gives him a kind (chosen now or restored at load).
  void SetAffectation(const CurrencyData& _Kind);
  // A new choice: the old load is dropped.
  void SetNewAffectation(const CurrencyData& _Kind);
  void SetWorkerCapacity(int _Capacity);
  const CurrencyData* GetCurrencyData() const { return m_CurrencyData; }
  void CurrencyGivenToHub();
  void ChangeState(State _State);

  // IGrinder.
  void GrindHit() override;
  eng::Transform& GetGrinderTransform() override;
  glm::vec3 GetGrindablePos() const override;
  void PlayAnimState(const std::string& _StateName, float _Percent) override;
  void CrossFadeAnimState(const std::string& _StateName, float _Duration, float _Percent) override;
  const CurrencyData* GetGrindableCurrency() const override;

  // ILevelWorker.
  eng::Signal<bool, bool>& GetReviveNotification() override { return onRevived; }
  const CurrencyData* GetWorkerCurrency() const override { return m_CurrencyData; }
  bool IsHUBWorker() const override { return true; }

  // The timed production bonus: while "ProductionTimed" runs his durations are multiplied by its
  // factor (a factor of 0.5 walks twice as fast and swings twice as often); other keys are ignored.
  void OnBonusActivated(const std::string& _BonusKey, float _ProductionSpeedFactor, bool _Enabled);
  float GetProductionFactor() const { return m_ProductionFactor; }

  // One step of walking towards `_Target` over the navigation mesh; true once there.
  bool GoToTarget(const glm::vec3& _Target);

  State GetState() const { return m_State; }
  bool IsSaved() const { return m_IsSaved; }
  float GetSpeed() const { return m_Speed; }
  bool IsMoodOnScreen() const { return m_MoodIsOnScreen; }
  const MoodInfo* GetShownMood() const { return m_ShownMood; }
  GrindCurrency* GetCurrencyToGrind() const { return m_CurrencyToGrind.Get(); }
  Circle* GetPassiveBubble() const { return m_PassiveBubble.Get(); }
  bool NeedsPath() const { return m_NeedToComputePath; }
  int GetHUBTargetIndex() const { return m_HUBTargetIndex; }
  static const char* StateName(State _State);

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnTick() override;
  void OnTeardown() override;

 private:
  eng::Routine RescueRoutine();
  void PlaceRestored();
  void EnterWaitingSpot(const glm::vec3& _Spot, bool& _OnSpot, float _Speed);
  void WalkToSpot(const glm::vec3& _Spot, bool& _OnSpot);
  void TickState();
  void TickTurning();
  void TickMood();
  void AskMood(const MoodInfo& _Mood);
  void PlayMood(const MoodInfo& _Mood);
  void CancelMood();
  void StartCollect();
  void StopCollect();
  void EatAtDepot();
  void ReplaceEmoji(const eng::Template* _Template);
  glm::vec3 HouseSpot() const;
  glm::vec3 CameraDirection() const;
  float FedOrHungrySpeed() const;
  bool HubIsFull() const;
  bool CanFeed() const;
  void Trigger(const std::string& _Name);
  void LogOnce(const std::string& _Message);
  float NextHelpPause();

  eng::Ref<HUB> m_HUB;
  eng::Ref<FoodDepot> m_FoodDepot;
  eng::Ref<Circle> m_PassiveBubble;
  State m_State = State::NEED_HELP;
  glm::vec3 m_TargetDir{0, 0, 1};
  bool m_NeedToComputePath = true;
  bool m_IsOnHouse = false;
  bool m_IsOnHUB = false;
  int m_HUBTargetIndex = -1;
  glm::vec3 m_HUBTarget{0};
  eng::NavPath m_Path;
  std::size_t m_PathIndex = 0;
  float m_Speed = 0;
  double m_Time = 0;
  float m_HelpFrequency = 0;
  bool m_ManageRotaInUpdate = true;
  bool m_ArrivedAtHomeOnce = false;
  bool m_IsSaved = false;
  bool m_PlacementPending = false;
  eng::Ref<eng::Object> m_EmojiInstance;
  const CurrencyData* m_CurrencyData = nullptr;
  eng::Ref<eng::Object> m_CurrentTool;
  eng::Ref<GrindCurrency> m_CurrencyToGrind;
  bool m_MoodIsOnScreen = false;
  const MoodInfo* m_ShownMood = nullptr;
  float m_MoodApperanceDelay = 0;
  float m_MoodApperanceTime = 0;
  std::uint64_t m_MoodCountedFrame = 0;
  bool m_HasLogged = false;
  float m_ProductionFactor = 1;
  std::mt19937 m_HelpRandom;
  eng::RoutineHandle m_RescueRoutine;
  eng::ScopedConnection m_SendDoneConnection;
  eng::ScopedConnection m_HouseRepairedConnection;
};

}  // namespace game
