#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/device/TimeSpan.h"
#include "engine/routine/Routine.h"
#include "game/world/bubbles/IRevivedBubble.h"
#include "game/economy/needs/NeedCurrency.h"
#include "game/world/revive/Revivable.h"

namespace eng {
class Object;
class Template;
template <class C>
class Fields;
}  // namespace eng

namespace game {

class BubbleSpotTimer;
class BubbleSpotUnlockCondition;
class Circle;
class DisplayNeedCompletion;
class Level;
class MainCamera;

// A place on the ground where the player pays to inflate an oxygen bubble and then to extend it,
// level by level, to larger radii. The spot is itself revivable: it can only be paid once another
// bubble covers it. Each inflated spot owns one circle of the bubble outline. The number of
// inflated levels is kept in the level save, so a reload shows the bubble at its size at once.
// On planets where countdowns are on, a paid level is claimed with the timer widget once its
// countdown (on the device clock, running while the game is closed) has passed.
class BubbleSpot : public Revivable, public IRevivedBubble {
 public:
  static constexpr const char* c_SaveKeyPrefix = "BubbleSpot";

  // One level of the bubble: what it costs, how large it is, where its centre stands and how long
  // its countdown lasts when countdowns are on.
  struct SpotLevel {
    eng::Ref<NeedCurrency> m_NeedCurrency;
    float m_InflateRadius = 1;
    eng::Ref<eng::Object> m_CenterTr;  // absent: the spot's own position
    float m_ExpendTimerInMinutes = 0;

    static void BindFields(eng::Fields<SpotLevel>& f);
  };

  // Raised after each inflation or extension with the new level index.
  eng::Signal<int> onInflate;

  eng::Ref<eng::Object> m_NormalModel;
  eng::Ref<eng::Object> m_TouchedModel;
  const eng::Template* m_CircleTemplate = nullptr;  // its root carries a Circle
  bool m_InflatedAtStart = false;
  std::vector<SpotLevel> m_Levels;
  float m_CircleGrowDuration = 1;
  eng::Curve m_CircleGrowCurve = eng::Curve::Linear();
  const eng::Template* m_ExtendFX = nullptr;
  const eng::Template* m_DisplayNeedCompletionZoneTemplate = nullptr;
  const eng::Template* m_TimerUITemplate = nullptr;  // its root carries a BubbleSpotTimer
  glm::vec3 m_TimerUILocalPos{0};
  glm::vec2 m_TimerUIOffsets{0};

  static void BindFields(eng::Fields<BubbleSpot>& f);

  int GetInflateLevel() const { return m_InflateLevel; }
  int GetStep() const { return m_Step; }
  bool UsesBubbleTimer() const { return m_UseBubbleTimer; }
  bool IsInflatePending() const { return m_IsInflatePending; }
  int GetLevelCount() const { return static_cast<int>(m_Levels.size()); }
  // The need of the level paid next, or nullptr when the bubble is complete or that level has none.
  NeedCurrency* GetNeedCurrency() const;
  // The needs of that same level; empty when there is none.
  const std::vector<NeedCurrency::Need>& GetNextNeeds() const;
  Circle* GetCircle() const { return m_CircleInstance.Get(); }
  BubbleSpotTimer* GetTimerUI() const { return m_TimerUI.Get(); }
  DisplayNeedCompletion* GetDisplayNeedCompletion() const { return m_DisplayNeedCompletion.Get(); }
  // The circle centre of a level: its centre object, or the spot's own position.
  glm::vec3 GetLevelCenter(int _LevelIndex) const;

  void SetIsCurrentGoal(bool _IsGoal);
  // True when the running mission lets level `_StepIndex` be paid; otherwise the spot waits for the
  // condition's callback (OnUnlockCondition).
  bool CheckGoalConditions(int _StepIndex);
  void OnUnlockCondition();
  // False once every level is inflated; otherwise true when the countdown has passed.
  bool CanBeInflated() const;
  // The countdown of the level paid next: never below zero, never above the level's period.
  eng::device::TimeSpan GetRemainingTime() const;
  void SetTimer();
  void LaunchTimer();
  void Inflate();
  void LevelUp();
  void OnCurrencyValidated();
  void OnInflateButton();
  // The camera is back after a growth: the top bar's buttons work again.
  void OnZoomDone();

  // "HH:MM:SS" of a span (whole days are not shown; negative spans show as zero).
  static std::string FormatRemainingTime(eng::device::TimeSpan _Remaining);

  // Inflated at least once: there is air here, so the player may respawn here. Not the same as
  // IsRevived(), which says another bubble covers the spot (the Revivable meaning).
  bool IsInflated() const override { return m_IsInflated; }
  glm::vec3 GetBubblePosition() const override;

  void Revive(bool _Immediate) override;

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnTick() override;

 private:
  bool HasLevel(int _Index) const { return _Index >= 0 && _Index < GetLevelCount(); }
  NeedCurrency* LevelNeed(int _Index) const;
  void ShowNeedObject(int _Index, bool _Show);
  void RestoreNeedObjects();
  // A level already paid (in an earlier session, or before its need came alive) resumes: its
  // countdown with timers on, its inflation at once without.
  void ResumePaidLevel();
  void EnableNeed(int _Index, bool _Enable);
  void ListenToNeed(int _Index);
  void StopListeningToNeed();
  // Enables the level's need and listens to it once its mission condition lets it be paid.
  void OpenLevelIfAllowed(int _Index);
  // Shows and opens the level after the current one, or tells the zone the bubble is complete.
  void OpenNextLevel();
  void SetUpInflatedCircle(bool _HasNext, int _NextIndex);
  Circle* CreateCircle(const glm::vec3& _Position);
  void CreateZone(int _LevelIndex);
  void CreateTimerUI();
  void ShowModels(bool _Touched);
  // A payment time later than now (the clock was moved back) is brought back to now.
  void RebaseFutureTime();
  void SaveState(int _State);
  void SaveTime();
  void SendCheckpoint();
  bool ReadUseBubbleTimer() const;

  static eng::Routine GrowRoutine(BubbleSpot* self, glm::vec3 _FromCenter, glm::vec3 _ToCenter, float _FromRadius,
                                  float _ToRadius);

  bool m_UseBubbleTimer = false;
  bool m_IsInflatePending = false;
  bool m_IsInflated = false;
  int m_InflateLevel = 0;
  int m_Step = 0;
  eng::Ref<Circle> m_CircleInstance;
  eng::Ref<Level> m_Level;
  eng::Ref<MainCamera> m_MainCamera;
  eng::Ref<BubbleSpotTimer> m_TimerUI;
  std::vector<eng::Ref<BubbleSpotUnlockCondition>> m_GoalUnlockConditions;
  int m_GoalUnlockPendingIndex = 0;
  eng::Ref<DisplayNeedCompletion> m_DisplayNeedCompletion;
  bool m_IsGoal = false;
  bool m_HasBegun = false;
  int m_ListenedNeedIndex = -1;
  eng::ScopedConnection m_ValidatedConnection;
  eng::ScopedConnection m_InflateButtonConnection;
};

}  // namespace game
