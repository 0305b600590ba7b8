/*
 * Runs the mission panel: its text, needed-resource lines, pulse and validation animations, and
 * the reward claim. Show resets the panel to its waiting look, and a step then fills in the
 * wording and lines. PlayValidation swaps the pulse for the checkmark animation and calls back
 * when it ends, or at once if the panel is hidden. ActivateRewardPanel turns the panel into a
 * claim button tied to one step, and OnClick chooses between paying that reward and replaying the
 * camera move according to m_IsOnGetRewardState.
 */
#include "game/missions/ui/GoalView.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/economy/currency/CurrencyData.h"
#include "game/economy/currency/CurrencyLine.h"
#include "game/framework/DVR.h"
#include "game/missions/GoalStep.h"
#include "game/missions/MissionEvents.h"
#include "game/missions/ui/ShowRef.h"
#include "game/player/Player.h"
#include "game/save/SaveManager.h"

namespace game {

ENG_COMPONENT(GoalView);

namespace {

// Replaces the first occurrence of `_From`; false when there is none.
bool ReplaceFirst(std::string& _Text, std::string_view _From, std::string_view _To) {
  // Searching from the start each time means repeated calls fill placeholders from left to right.
  const std::size_t at = _Text.find(_From);
  if (at == std::string::npos) return false;
  _Text.replace(at, _From.size(), _To);
  return true;
}

// Moves a 0 to 1 animation fraction on by one frame: 0.1 s of a 0.5 s duration adds 0.2. The
// result may pass 1, so callers clamp it; a duration of 0 or less finishes at once.
float Advance(float _T, float _Duration, float _Dt) { return _Duration > 0 ? _T + _Dt / _Duration : 1.f; }
}  // namespace

void GoalView::BindFields(eng::Fields<GoalView>& f) {
  View<GoalView>::BindFields(f);
  f("m_RessourcesNeededContainer", &GoalView::m_RessourcesNeededContainer);
  f("m_RessourcesNeededLineTemplate", &GoalView::m_RessourcesNeededLineTemplate);
  f("m_RessourcesNeededParent", &GoalView::m_RessourcesNeededParent);
  f("m_HasEverythingColor", &GoalView::m_HasEverythingColor);
  f("m_MissionLvl", &GoalView::m_MissionLvl);
  f("m_GoalContainer", &GoalView::m_GoalContainer);
  f("m_GoalButton", &GoalView::m_GoalButton);
  f("m_GoalBackground", &GoalView::m_GoalBackground);
  f("m_MaskGradient", &GoalView::m_MaskGradient);
  f("m_MissionNbBackground", &GoalView::m_MissionNbBackground);
  f("m_CheckmarkTr", &GoalView::m_CheckmarkTr);
  f("m_MagnifyingGlassGo", &GoalView::m_MagnifyingGlassGo);
  f("m_GoalText", &GoalView::m_GoalText);
  f("m_BaseColor", &GoalView::m_BaseColor);
  f("m_BaseMaskColor", &GoalView::m_BaseMaskColor);
  f("m_BaseMissionColor", &GoalView::m_BaseMissionColor);
  f("m_PulseCount", &GoalView::m_PulseCount).Range(0, 100);
  f("m_PulseDuration", &GoalView::m_PulseDuration).Range(0, 60);
  f("m_PulseScaleFactor", &GoalView::m_PulseScaleFactor).Range(0, 10);
  f("m_PulseCurve", &GoalView::m_PulseCurve);
  f("m_PulseStartDelay", &GoalView::m_PulseStartDelay).Range(0, 600);
  f("m_PulseDelay", &GoalView::m_PulseDelay).Range(0, 600);
  f("m_ValidationDuration", &GoalView::m_ValidationDuration).Range(0, 60);
  f("m_ValidationScaleFactor", &GoalView::m_ValidationScaleFactor).Range(0, 10);
  f("m_ValidationCurve", &GoalView::m_ValidationCurve);
  f("m_ValidationColor", &GoalView::m_ValidationColor);
  f("m_ValidationMaskColor", &GoalView::m_ValidationMaskColor);
  f("m_ValidationMissionColor", &GoalView::m_ValidationMissionColor);
  f("m_ValidationDelay", &GoalView::m_ValidationDelay).Range(0, 60);
  f("m_RewardContainer", &GoalView::m_RewardContainer);
  f("m_RewardIcon", &GoalView::m_RewardIcon);
  f("m_RewardCount", &GoalView::m_RewardCount);
  f("m_RewardColor", &GoalView::m_RewardColor);
  f("m_RewardMaskColor", &GoalView::m_RewardMaskColor);
  f("m_RewardMissionColor", &GoalView::m_RewardMissionColor);
  f("m_RewardClaimText", &GoalView::m_RewardClaimText);
  f("m_RewardGO", &GoalView::m_RewardGO);
}

void GoalView::OnCreate() {
  View<GoalView>::OnCreate();
  // The button is connected once here, and OnClick works out what a tap means from the panel's
  // current state.
  if (eng::ui::Button* button = m_GoalButton.Get()) button->OnClick().Connect(*this, [this] { OnClick(); });
}

void GoalView::SetMissionNb(int _Number) {
  if (eng::ui::Label* label = m_MissionLvl.Get()) label->SetText("Mission " + std::to_string(_Number));
}

void GoalView::Show() {
  View<GoalView>::Show();
  // A mission that ended by the direct route may still wait for its claim while the next one
  // starts: the claim stays on the panel until it is tapped.
  if (const GoalStep* waiting = m_RewardStep.Get(); m_IsOnGetRewardState && waiting && waiting->IsWaitingForClaim()) return;
  // From here on the panel goes back to its waiting look, undoing what a validation or a reward
  // claim left on it.
  ShowRef(m_MagnifyingGlassGo, true);
  if (eng::ui::UiRect* check = m_CheckmarkTr.Get()) check->GetObject().SetActive(false);
  ShowRef(m_RewardGO, false);
  ShowRef(m_RewardClaimText, false);
  SetTints(m_BaseColor, m_BaseMaskColor, m_BaseMissionColor);
  m_IsOnGetRewardState = false;
  // Dropping the step together with the flag keeps a later tap from reaching a mission that has
  // already been paid.
  m_RewardStep.Reset();
  if (eng::ui::Label* text = m_GoalText.Get()) text->GetObject().SetActive(true);
  if (DVR::PULSING_VFX_MISSIONS_UI) {
    // A pulse from an earlier Show is stopped so that two routines do not fight over the scale,
    // which may have been left halfway.
    StopRoutine(m_PulseRoutine);
    SetContainerScale(1);
    m_PulseRoutine = StartRoutine(PulseRoutine(this));
  }
}

void GoalView::Hide() {
  View<GoalView>::Hide();
  // A hidden panel would never finish its animation (the level hides it when the planet is left,
  // say): the mission that plays it ends now rather than never.
  if (m_OnValidationEnded) {
    // The routine is stopped before the callback runs, so it cannot reach its own FinishValidation
    // later.
    StopRoutine(m_ValidationRoutine);
    FinishValidation();
  }
  if (DVR::PULSING_VFX_MISSIONS_UI && m_PulseRoutine.IsRunning()) {
    StopRoutine(m_PulseRoutine);
    // A pulse stopped midway would leave the container enlarged or shrunk.
    SetContainerScale(1);
  }
}

// ---------------------------------------------------------------------------------------------
// Text

void GoalView::SetWording(const std::string& _Wording) {
  m_Wording = _Wording;
  // Conversion happens only when the text holds %n: the first one becomes a line break, and so
  // does each backslash followed by the letter n.
  if (m_Wording.find("%n") != std::string::npos) {
    ReplaceFirst(m_Wording, "%n", "\n");
    while (ReplaceFirst(m_Wording, "\\n", "\n")) {
    }
  }
  RefreshText();
}

void GoalView::SetWordingValue(int _Value) {
  // The placeholder is used up in the stored text, so each call fills the next one: "%v of %v"
  // with 3 and then 5 becomes "3 of 5". With none left, nothing changes until SetWording gives a
  // fresh text.
  if (ReplaceFirst(m_Wording, "%v", std::to_string(_Value))) RefreshText();
}

void GoalView::SetWordingIcon(const std::string& _Name) {
  // The icon is written as a sprite tag inside the text, taking the place of the next %i.
  if (ReplaceFirst(m_Wording, "%i", "<sprite name=\"" + _Name + "\">")) RefreshText();
}

void GoalView::RefreshText() {
  if (eng::ui::Label* text = m_GoalText.Get()) text->SetText(m_Wording);
}

std::string GoalView::GetMissionText() const {
  const eng::ui::Label* label = m_MissionLvl.Get();
  return label ? label->GetText() : "";
}

// ---------------------------------------------------------------------------------------------
// Needed resources

void GoalView::ChangeRessourcesNeededContainerEnableState(bool _Enabled) {
  for (const eng::Ref<eng::Object>& object : m_RessourcesNeededContainer) ShowRef(object, _Enabled);
}

// Lines are kept by the kind's save key and reused. Counts of 5, 0 and 3 for one kind create a
// line, hide it, then show the same line again with 3.
void GoalView::AddRessourcesNeededLine(int _Count, const CurrencyData& _Kind, bool _HasEverything) {
  auto found = m_CurrencyLines.find(_Kind.m_SaveKey);
  // An entry whose line object is gone yields null and is treated like a missing one, so a new
  // line is made.
  CurrencyLine* line = found != m_CurrencyLines.end() ? found->second.Get() : nullptr;
  if (line) {
    line->GetObject().SetActive(_Count > 0);
    if (_Count > 0) line->SetCount(_Count);
  } else {
    // A kind that has no line yet and needs nothing gets none, which avoids creating hidden
    // objects.
    if (_Count <= 0) return;
    if (!m_RessourcesNeededLineTemplate) {
      eng::Log::Error("GoalView " + GetObject().Path() + ": m_RessourcesNeededLineTemplate is empty");
      return;
    }
    eng::Object* object = GetWorld().Instantiate(*m_RessourcesNeededLineTemplate, m_RessourcesNeededParent.Get());
    line = object ? object->GetComponent<CurrencyLine>() : nullptr;
    if (!line) return;
    line->SetCount(_Count);
    line->SetIcon(_Kind.m_Icon);
    // Stored only once the line component is known to exist, so a failed creation leaves no entry
    // behind.
    m_CurrencyLines[_Kind.m_SaveKey].Reset(line);
  }
  // Runs for reused and new lines alike, so the colour follows the latest state and returns to
  // white when resources are short again.
  line->SetColor(_HasEverything ? m_HasEverythingColor : glm::vec4(1));
}

// The line objects are destroyed before the map is cleared, since the map holds the references
// used to find them.
void GoalView::CleanCurrencyLines() {
  for (auto& [key, line] : m_CurrencyLines)
    if (CurrencyLine* l = line.Get()) GetWorld().Destroy(l->GetObject());
  m_CurrencyLines.clear();
  ChangeRessourcesNeededContainerEnableState(false);
}

CurrencyLine* GoalView::GetCurrencyLine(const std::string& _SaveKey) const {
  auto found = m_CurrencyLines.find(_SaveKey);
  // The result may be null for a known key too, if its line object has been destroyed.
  return found == m_CurrencyLines.end() ? nullptr : found->second.Get();
}

// ---------------------------------------------------------------------------------------------
// Animations

void GoalView::SetContainerScale(float _Scale) {
  if (eng::ui::UiRect* body = m_GoalContainer.Get()) body->GetTransform().SetLocalScale(glm::vec3(_Scale));
}

void GoalView::SetTints(const glm::vec4& _Background, const glm::vec4& _Mask, const glm::vec4& _Mission) {
  if (eng::ui::UiImage* image = m_GoalBackground.Get()) image->SetColor(_Background);
  if (eng::ui::UiImage* image = m_MaskGradient.Get()) image->SetColor(_Mask);
  if (eng::ui::UiImage* image = m_MissionNbBackground.Get()) image->SetColor(_Mission);
}

eng::Routine GoalView::PulseRoutine(GoalView* _Self) {
  // The first pulse waits for its own start delay; later groups are spaced by m_PulseDelay.
  co_await eng::WaitSeconds{_Self->m_PulseStartDelay};
  while (true) {
    for (int i = 0; i < _Self->m_PulseCount; ++i) {
      float t = 0;
      do {
        t = Advance(t, _Self->m_PulseDuration, _Self->GetTime().Delta());
        const float c = _Self->m_PulseCurve.Evaluate(glm::clamp(t, 0.f, 1.f));
        // The curve value picks a point between normal size and the pulse factor: a factor of 1.2
        // with a curve value of 0.5 gives a scale of 1.1.
        _Self->SetContainerScale(glm::mix(1.f, _Self->m_PulseScaleFactor, c));
        co_await eng::NextFrame{};
      } while (t < 1);
    }
    // The curve may end away from 0, so the normal size is restored before the pause.
    _Self->SetContainerScale(1);
    // A pulse count of 0 or a delay of 0 must still give the frame back.
    co_await eng::WaitSeconds{std::max(_Self->m_PulseDelay, 0.f)};
    co_await eng::NextFrame{};
  }
}

// Plays the checkmark animation and then runs the callback, which may already happen inside this
// call when the panel is inactive. Callers should therefore finish their own state changes first.
void GoalView::PlayValidation(std::function<void()> _OnEnded) {
  if (m_PulseRoutine.IsRunning()) {
    StopRoutine(m_PulseRoutine);
    SetContainerScale(1);
    // White is the colour ValidationRoutine blends from, so the change of tint does not jump when
    // its first frame comes.
    SetTints(glm::vec4(1), glm::vec4(1), glm::vec4(1));
  }
  StopRoutine(m_ValidationRoutine);
  if (!GetObject().ActiveInHierarchy()) {
    // A hidden panel cannot animate: the mission still ends.
    if (_OnEnded) _OnEnded();
    return;
  }
  // The callback is kept in a member, not in the routine, so that Hide can still run it after
  // cutting the animation short.
  m_OnValidationEnded = std::move(_OnEnded);
  m_ValidationRoutine = StartRoutine(ValidationRoutine(this));
}

void GoalView::FinishValidation() {
  // The callback is taken out and the member emptied before the call. If it hides the panel, Hide
  // then finds nothing pending and does not run it a second time; if it starts another validation,
  // the new callback is not wiped out.
  std::function<void()> onEnded = std::move(m_OnValidationEnded);
  m_OnValidationEnded = nullptr;
  if (onEnded) onEnded();
}

eng::Routine GoalView::ValidationRoutine(GoalView* _Self) {
  ShowRef(_Self->m_MagnifyingGlassGo, false);
  eng::ui::UiRect* check = _Self->m_CheckmarkTr.Get();
  if (check) check->GetObject().SetActive(true);
  float t = 0;
  do {
    t = Advance(t, _Self->m_ValidationDuration, _Self->GetTime().Delta());
    const float u = glm::clamp(t, 0.f, 1.f);
    const float c = _Self->m_ValidationCurve.Evaluate(u);
    // The checkmark is looked up again after each wait, as it may have been destroyed. With a
    // factor of 1.5 and a curve value of 1 it is drawn at one and a half times its size.
    if ((check = _Self->m_CheckmarkTr.Get())) check->GetTransform().SetLocalScale(glm::vec3(glm::mix(1.f, _Self->m_ValidationScaleFactor, c)));
    // Tints follow the plain time fraction, not the curve, so they move steadily from white to the
    // validation colours.
    _Self->SetTints(glm::mix(glm::vec4(1), _Self->m_ValidationColor, u), glm::mix(glm::vec4(1), _Self->m_ValidationMaskColor, u),
                    glm::mix(glm::vec4(1), _Self->m_ValidationMissionColor, u));
    co_await eng::NextFrame{};
  } while (t < 1);
  // Holds the finished look for a moment before the mission is allowed to end.
  co_await eng::WaitSeconds{_Self->m_ValidationDelay};
  _Self->FinishValidation();
}

// ---------------------------------------------------------------------------------------------
// Reward

void GoalView::EnableRewardContainer(bool _Enabled) { ShowRef(m_RewardContainer, _Enabled); }

void GoalView::SetRewardIcon(const std::string& _Sprite) {
  if (eng::ui::UiImage* icon = m_RewardIcon.Get()) icon->SetSprite(_Sprite);
}

void GoalView::SetRewardCount(int _Count) {
  if (eng::ui::Label* count = m_RewardCount.Get()) {
    count->SetText("+" + std::to_string(_Count));
    // DisableRewardCount may have switched the label off earlier, so setting a count turns it on
    // again.
    count->GetObject().SetActive(true);
  }
}

void GoalView::DisableRewardCount() {
  if (eng::ui::Label* count = m_RewardCount.Get()) count->GetObject().SetActive(false);
}

// Switches between the mission text and the claim view. Turning it on remembers the step that will
// pay; turning it off forgets that step but leaves the reward tints in place, and Show puts the
// base ones back.
void GoalView::ActivateRewardPanel(bool _On, GoalStep* _Step) {
  if (_On) SetTints(m_RewardColor, m_RewardMaskColor, m_RewardMissionColor);
  m_IsOnGetRewardState = _On;
  m_RewardStep.Reset(_On ? _Step : nullptr);
  // The needed resources give way to the claim and come back only if there are lines to show.
  ChangeRessourcesNeededContainerEnableState(!_On && !m_CurrencyLines.empty());
  if (eng::ui::Label* text = m_GoalText.Get()) text->GetObject().SetActive(!_On);
  if (eng::ui::UiRect* check = m_CheckmarkTr.Get()) check->GetObject().SetActive(!_On);
  ShowRef(m_RewardGO, _On);
  ShowRef(m_RewardClaimText, _On);
}

// ---------------------------------------------------------------------------------------------
// Tap

void GoalView::OnClick() {
  if (m_IsOnGetRewardState) {
    // Only the step that earned the reward pays it, once; a stray tap afterwards finds nothing.
    if (GoalStep* step = m_RewardStep.Get()) step->GiveReward();
    return;
  }
  // One permission allows one replay: the flag is cleared below and has to be set again before
  // another tap has any effect here.
  if (!m_CanReplayPanCam) return;
  if (SaveManager* save = SaveManager::Instance(); save && !save->GetHasTouchedPanCam()) {
    // The flag is saved before the event is sent, so later taps find it set and do not send the
    // event again.
    save->SetHasTouchedPanCam(true);
    MissionEvents::SendTouchGoalPanCam();
  }
  if (Player* player = Player::Instance()) player->ResetTouchGoalTimer();
  m_CanReplayPanCam = false;
  onReplayPanCamera.Emit(true);
}

glm::vec3 GoalView::GetGoalContainerScreenPosition() const {
  const eng::ui::UiRect* body = m_GoalContainer.Get();
  if (!body) return glm::vec3(0);
  const auto corners = body->WorldCorners();
  // Opposite corners average to the centre: (100, 50) and (300, 150) give (200, 100). Without a
  // container the result is zero, which callers cannot tell from a real position at the origin.
  return (corners[0] + corners[2]) * 0.5f;
}

}  // namespace game
