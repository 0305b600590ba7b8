#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "game/economy/zones/ITrigger.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng
namespace eng::ui {
class UiImage;
}  // namespace eng::ui

namespace game {

class NeedCurrency;

// The ring on the ground that shows how much of a structure is paid. It fades in when the player
// walks into its zone, grows when he comes close, fills smoothly as units land, and fades out when
// he leaves (a structure that is the current mission target keeps its ring shown).
class DisplayNeedCompletion : public eng::Component, public ITrigger {
 public:
  enum class State : std::int32_t { NOT_VISIBLE = 0, VISIBLE_FAR = 1, VISIBLE_NEAR = 2 };

  // Before a structure moves to its next level the ring first fills up for this long.
  static constexpr float c_NextLevelDelay = 0.5f;

  eng::Ref<eng::ui::UiImage> m_NeedCurrencyCompletionImage;  // radial fill: the progress
  eng::Ref<eng::ui::UiImage> m_NeedCurrencyCompletionBackGround;
  eng::Ref<eng::ui::UiImage> m_NeedCurrencyFillBackground;
  float m_LerpSpeed = 4.0f;  // per second
  glm::vec3 m_SmallScale{1};
  glm::vec3 m_BigScale{1.3f};
  float m_TransitionDuration = 0.25f;
  eng::Curve m_TransitionCurve;
  float m_FadeDuration = 0.25f;
  eng::Curve m_FadeCurve;
  float m_SecondTriggerRadius = 3.0f;  // closer than this the ring grows

  DisplayNeedCompletion();
  ~DisplayNeedCompletion() override;

  static void BindFields(eng::Fields<DisplayNeedCompletion>& f);

  // Follows a need; without `_Immediate` the ring first fills up, then shows the new need.
  void Init(NeedCurrency& _Need, bool _Immediate = true);
  void ResetProgression();
  void SetIsCurrentGoal(bool _IsCurrentGoal);
  void NeedCompleted();

  bool IsActive() const override;
  void OnEnter() override;
  void OnStopInside() override;
  void OnExit() override;
  bool IsSafeZone() const override { return false; }

  State GetState() const { return m_CurrentState; }
  float GetShownProgress() const { return m_BaseValue; }
  float GetTargetProgress() const { return m_ToValue; }
  bool IsCompleted() const { return m_IsCompleted; }
  bool IsPlayerInTrigger() const { return m_IsPlayerInTrigger; }
  // Whose distance decides near and far (the astronaut, found when created).
  void SetPlayer(eng::Object* _Player);

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnTick() override;

 private:
  void ChangeState(State _New);
  void FadeIn();
  void FadeOut();
  void StartScale(const glm::vec3& _From, const glm::vec3& _To);
  eng::Routine ScaleRoutine(glm::vec3 _From, glm::vec3 _To);
  eng::Routine FadeRoutine(eng::Ref<eng::ui::UiImage> _Image, float _From, float _To);
  eng::Routine DelayedReset();
  void OnNeedChanged();
  static bool LinearProgression();

  eng::Ref<NeedCurrency> m_NeedCurrency;
  eng::ScopedConnection m_NeedConnection;
  eng::RoutineHandle m_ScaleRoutine;
  eng::RoutineHandle m_FadeRoutines[3];
  eng::RoutineHandle m_ResetRoutine;
  bool m_IsPlayerInTrigger = false;
  eng::Ref<eng::Object> m_PlayerTr;
  float m_BackgroundTransparency = 1;
  float m_FillBackgroundTransparency = 1;
  float m_BaseValue = 0;
  float m_ToValue = 0;
  bool m_IsCurrentGoal = false;
  bool m_IsCompleted = false;
  State m_CurrentState = State::NOT_VISIBLE;
};

}  // namespace game
