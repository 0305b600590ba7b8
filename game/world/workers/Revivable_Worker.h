#pragma once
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

class Currency;
class CurrencyData;
class Circle;
class GrindCurrency;
class Revivable_WorkerHouse;

// A worker stranded in the fog in a small bubble of his own, waving for help. Once a bubble covers
// him he cheers, walks to his house and waits there until it is repaired; from then on he harvests
// his one resource unit by unit and carries each unit to the house's zone, waiting with his unit
// while the zone is full. Nothing of him is saved: at each load a rescued worker starts again at
// his house.
class Revivable_Worker : public Revivable, public IGrinder, public ILevelWorker {
 public:
  enum class State {
    NEED_HELP = 0,
    GO_TO_HOUSE = 1,
    WAITING_REPAIRED = 2,
    WAITING_FULL = 3,
    GO_TO_EXPLOITABLE = 4,
    COLLECT = 5,
    RETURN_TO_WORKER_HOUSE = 6,
    GO_TO_SPACESHIP = 7,  // never entered
  };

  // How far his position and his target may be snapped onto the navigation mesh.
  static constexpr float c_SnapDistance = 10;
  static constexpr float c_RescueDelay = 1;
  static constexpr float c_SavedEmojiTime = 2;
  static constexpr const char* c_InvalidPathMessage = "Invalid path found, recompute next frame";

  // The parts that wear the suit colour and the top colour of the kind he harvests.
  std::vector<eng::Ref<eng::Renderer>> m_SuitRenderers;
  std::vector<eng::Ref<eng::Renderer>> m_TopRenderers;
  eng::Ref<eng::Animator> m_Animator;
  eng::Ref<Revivable_WorkerHouse> m_House;
  eng::Ref<GrindCurrency> m_Grindable;
  std::vector<eng::Ref<eng::Object>> m_DeadProps;
  std::vector<eng::Ref<eng::Object>> m_ReviveProps;
  eng::Ref<eng::Object> m_CurrencySpot;
  eng::Ref<eng::Object> m_RightHandTr;
  float m_Speed = 3;
  float m_CollectDuration = 3;
  float m_BubbleRadius = 2.5f;
  glm::vec2 m_HelpFrequencyRange{3, 6};
  const eng::Template* m_HelpEmoji = nullptr;
  const eng::Template* m_SavedEmoji = nullptr;
  const eng::Template* m_SavedFX = nullptr;

  static void BindFields(eng::Fields<Revivable_Worker>& f);

  void Revive(bool _Immediate) override;
  // Never revived by the player's own bubble: that would rescue him for good in passing.
  void ReviveTemporary(bool, bool) override {}

  void ChangeState(State _State);
  const CurrencyData* GetCurrencyData() const { return m_CurrencyData; }
  // One frame of walking along a navigation path to `_Target`; true on arrival.
  bool GoToTarget(const glm::vec3& _Target);

  // IGrinder (driven by the tool in his hand).
  void GrindHit() override;
  eng::Transform& GetGrinderTransform() override;
  glm::vec3 GetGrindablePos() const override;
  void PlayAnimState(const std::string& _StateName, float _Percent) override;
  void CrossFadeAnimState(const std::string& _StateName, float _Duration, float _Percent) override;
  const CurrencyData* GetGrindableCurrency() const override;

  // ILevelWorker.
  eng::Signal<bool, bool>& GetReviveNotification() override { return onRevived; }
  const CurrencyData* GetWorkerCurrency() const override { return m_CurrencyData; }
  bool IsHUBWorker() const override { return false; }

  // While "ProductionTimed" runs, a harvest takes m_CollectDuration × its factor; other keys are
  // ignored.
  void OnBonusActivated(const std::string& _BonusKey, float _ProductionSpeedFactor, bool _Enabled);

  State GetState() const { return m_State; }
  float GetCollectDuration() const { return m_RCollectDuration; }
  Currency* GetCarriedCurrency() const { return m_Currency.Get(); }
  eng::Object* GetCurrentTool() const { return m_CurrentTool.Get(); }
  Circle* GetPassiveBubble() const { return m_PassiveBubble.Get(); }
  static const char* StateName(State _State);

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnTick() override;

 private:
  eng::Routine RescueRoutine();
  void CheckLinks();
  void ShowProps(bool _Revived);
  void EnterCollect();
  void TickState();
  void TickNeedHelp();
  void TickCollect();
  void Deliver();
  void DestroyTool();
  void ReplaceEmoji(const eng::Template* _Template);
  bool HouseCanTake() const;
  glm::vec3 HouseTarget() const;
  glm::vec3 HousePosition() const;
  glm::vec3 CameraDirection() const;
  void Trigger(const std::string& _Name);
  float NextHelpPause();

  State m_State = State::NEED_HELP;
  double m_Time = 0;
  eng::Ref<Currency> m_Currency;
  glm::vec3 m_TargetDir{0, 0, 1};
  eng::Ref<Circle> m_PassiveBubble;
  float m_HelpFrequency = 0;
  eng::Ref<eng::Object> m_EmojiInstance;
  float m_RCollectDuration = 3;
  bool m_NeedToComputePath = true;
  eng::NavPath m_Path;
  std::size_t m_PathIndex = 0;
  const CurrencyData* m_CurrencyData = nullptr;
  eng::Ref<eng::Object> m_CurrentTool;
  std::mt19937 m_HelpRandom;
  eng::RoutineHandle m_RescueRoutine;
};

}  // namespace game
