#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "game/framework/View.h"

namespace eng {
class Object;
class Template;
namespace ui {
class Button;
class Label;
class UiImage;
class UiRect;
}  // namespace ui
}  // namespace eng

namespace game {

class CurrencyData;
class CurrencyLine;
class GoalStep;

// The mission panel: "Mission N", the mission text with inline icons, the resources still needed,
// the reward preview and the reward-claim state; it pulses while a mission runs and plays a check
// mark when one ends. A tap replays the mission's camera move, or claims the waiting reward.
//
// Text placeholders are plain replacements: "%v" a value, "%i" an inline icon, "%n" a line break.
class GoalView : public View<GoalView> {
 public:
  std::vector<eng::Ref<eng::Object>> m_RessourcesNeededContainer;
  const eng::Template* m_RessourcesNeededLineTemplate = nullptr;
  eng::Ref<eng::Object> m_RessourcesNeededParent;
  glm::vec4 m_HasEverythingColor{0.45f, 1, 0.45f, 1};
  eng::Ref<eng::ui::Label> m_MissionLvl;
  eng::Ref<eng::ui::UiRect> m_GoalContainer;
  eng::Ref<eng::ui::Button> m_GoalButton;
  eng::Ref<eng::ui::UiImage> m_GoalBackground;
  eng::Ref<eng::ui::UiImage> m_MaskGradient;
  eng::Ref<eng::ui::UiImage> m_MissionNbBackground;
  eng::Ref<eng::ui::UiRect> m_CheckmarkTr;
  eng::Ref<eng::Object> m_MagnifyingGlassGo;
  eng::Ref<eng::ui::Label> m_GoalText;
  glm::vec4 m_BaseColor{1};
  glm::vec4 m_BaseMaskColor{1};
  glm::vec4 m_BaseMissionColor{1};
  int m_PulseCount = 2;
  float m_PulseDuration = 0.3f;
  float m_PulseScaleFactor = 1.08f;
  eng::Curve m_PulseCurve;
  float m_PulseStartDelay = 2;
  float m_PulseDelay = 3;
  float m_ValidationDuration = 0.4f;
  float m_ValidationScaleFactor = 1.3f;
  eng::Curve m_ValidationCurve;
  glm::vec4 m_ValidationColor{1};
  glm::vec4 m_ValidationMaskColor{1};
  glm::vec4 m_ValidationMissionColor{1};
  float m_ValidationDelay = 0.5f;
  eng::Ref<eng::Object> m_RewardContainer;
  eng::Ref<eng::ui::UiImage> m_RewardIcon;
  eng::Ref<eng::ui::Label> m_RewardCount;
  glm::vec4 m_RewardColor{1};
  glm::vec4 m_RewardMaskColor{1};
  glm::vec4 m_RewardMissionColor{1};
  eng::Ref<eng::Object> m_RewardClaimText;
  eng::Ref<eng::Object> m_RewardGO;

  // Raised by a tap that asks for the mission's camera move again (true: a replay).
  eng::Signal<bool> onReplayPanCamera;

  static void BindFields(eng::Fields<GoalView>& f);

  void SetMissionNb(int _Number);
  void Show() override;
  void Hide() override;

  void SetWording(const std::string& _Wording);
  void SetWordingValue(int _Value);
  void SetWordingIcon(const std::string& _Name);
  const std::string& GetWording() const { return m_Wording; }
  std::string GetMissionText() const;

  void ChangeRessourcesNeededContainerEnableState(bool _Enabled);
  void AddRessourcesNeededLine(int _Count, const CurrencyData& _Kind, bool _HasEverything);
  void CleanCurrencyLines();
  // The line of a kind (by save key), or none; for tests.
  CurrencyLine* GetCurrencyLine(const std::string& _SaveKey) const;

  void CanReplayPanCam(bool _Can) { m_CanReplayPanCam = _Can; }
  bool CanPlayPanCam() const { return m_CanReplayPanCam; }
  void PlayValidation(std::function<void()> _OnEnded);
  bool IsPulsing() const { return m_PulseRoutine.IsRunning(); }
  bool IsValidating() const { return m_ValidationRoutine.IsRunning(); }

  void EnableRewardContainer(bool _Enabled);
  void SetRewardIcon(const std::string& _Sprite);
  void SetRewardCount(int _Count);
  void DisableRewardCount();
  // On: the panel asks for a tap to pay `_Step`'s reward (the step that earned it, even if another
  // mission is current by the time of the tap). Off: the normal panel.
  void ActivateRewardPanel(bool _On, GoalStep* _Step);
  bool IsInGetRewardState() const { return m_IsOnGetRewardState; }

  void OnClick();
  // Where mission rewards fly from: the panel body's centre on screen.
  glm::vec3 GetGoalContainerScreenPosition() const;

 protected:
  void OnCreate() override;

 private:
  static eng::Routine PulseRoutine(GoalView* _Self);
  static eng::Routine ValidationRoutine(GoalView* _Self);
  // Ends the running validation: its mission goes on to its result.
  void FinishValidation();
  void SetTints(const glm::vec4& _Background, const glm::vec4& _Mask, const glm::vec4& _Mission);
  void SetContainerScale(float _Scale);
  void RefreshText();

  std::string m_Wording;
  bool m_CanReplayPanCam = true;
  bool m_IsOnGetRewardState = false;
  eng::Ref<GoalStep> m_RewardStep;
  std::map<std::string, eng::Ref<CurrencyLine>> m_CurrencyLines;
  eng::RoutineHandle m_PulseRoutine;
  eng::RoutineHandle m_ValidationRoutine;
  std::function<void()> m_OnValidationEnded;
};

}  // namespace game
