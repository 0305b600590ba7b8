/*
 * Shows the two bars by pairing each with a visible flag, a time stamp and one fade routine. The
 * SetLifeVisible and SetBagVisible calls renew the stamp and start a fade in; OnTick compares the
 * stamp with the bar's delay and starts the fade out. StartFade replaces the routine that was
 * running for that bar, and Fade writes the alpha frame by frame. The WAITING_TO_LAUNCH phase sets
 * m_IsEnding, after which show requests and ticks do nothing.
 */
#include "game/player/PlayerUI.h"

#include <string>

#include "engine/core/MathUtil.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"
#include "engine/ui/Fader.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "game/framework/FSMManager.h"
#include "game/framework/helpers/CurrencyStr.h"

namespace game {

ENG_COMPONENT(PlayerUI);

PlayerUI::PlayerUI() = default;
PlayerUI::~PlayerUI() = default;

void PlayerUI::BindFields(eng::Fields<PlayerUI>& f) {
  FollowCamera::BindFields(f);
  f("m_DisplayDuration", &PlayerUI::m_DisplayDuration);
  f("m_LifeCanvasGroup", &PlayerUI::m_LifeCanvasGroup);
  f("m_LifeFill", &PlayerUI::m_LifeFill);
  f("m_LifeDelay", &PlayerUI::m_LifeDelay);
  f("m_BagCanvasGroup", &PlayerUI::m_BagCanvasGroup);
  f("m_BagCounterText", &PlayerUI::m_BagCounterText);
  f("m_BagFullAlertGo", &PlayerUI::m_BagFullAlertGo);
  f("m_BagDelay", &PlayerUI::m_BagDelay);
  f("m_CamLocalPos", &PlayerUI::m_CamLocalPos);
  f("m_CamOffsets", &PlayerUI::m_CamOffsets);
}

// The base comes first because it fetches the camera rig. Init then replaces the base's local
// position and offsets with this widget's own, and the zero alphas match the visible flags, which
// start false.
void PlayerUI::OnCreate() {
  FollowCamera::OnCreate();
  Init(m_CamLocalPos, m_CamOffsets);
  SetAlpha(m_LifeCanvasGroup, 0);
  SetAlpha(m_BagCanvasGroup, 0);
  FSMManager::onGamePhaseChanged.Connect(*this, [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

void PlayerUI::SetLifeVisible() {
  if (m_IsEnding) return;
  // Renewed even when the bar is already up, so repeated calls extend its stay: with a delay of 2,
  // calls at 10 s and 11.5 s keep it until just after 13.5 s.
  m_LifeVisibleTime = GetTime().Now();
  if (m_IsLifeVisible) return;
  m_IsLifeVisible = true;
  StartFade(m_LifeCanvasGroup, m_LifeRoutine, true);
}

void PlayerUI::SetBagVisible() {
  if (m_IsEnding) return;
  m_BagVisibleTime = GetTime().Now();
  if (m_IsBagVisible) return;
  m_IsBagVisible = true;
  StartFade(m_BagCanvasGroup, m_BagRoutine, true);
}

void PlayerUI::SetBagCounter(int _Amount, int _MaxAmount, bool _IsInfinite, bool _IsMax) {
  // Kept for OnTick, which holds the bar up while it is set.
  m_IsBagMax = _IsMax;
  if (eng::Object* alert = m_BagFullAlertGo.Get()) alert->SetActive(_IsMax && !_IsInfinite);
  if (eng::ui::Label* text = m_BagCounterText.Get()) {
    std::string counter = CurrencyStr::Format(_Amount);
    if (!_IsInfinite) counter += "/" + CurrencyStr::Format(_MaxAmount);
    text->SetText(std::move(counter));
  }
}

void PlayerUI::SetLifeFillAmount(float _Amount) {
  if (eng::ui::UiImage* fill = m_LifeFill.Get()) fill->SetFillAmount(eng::Clamp01(_Amount));
}

void PlayerUI::OnTick() {
  if (m_IsEnding) return;
  const double now = GetTime().Now();
  // Clearing the flag makes the fade out start once instead of on each later tick.
  if (m_IsLifeVisible && now - m_LifeVisibleTime > m_LifeDelay) {
    m_IsLifeVisible = false;
    StartFade(m_LifeCanvasGroup, m_LifeRoutine, false);
  }
  // A full bag keeps its bar up: the player must see why nothing more is picked up.
  if (m_IsBagVisible && !m_IsBagMax && now - m_BagVisibleTime > m_BagDelay) {
    m_IsBagVisible = false;
    StartFade(m_BagCanvasGroup, m_BagRoutine, false);
  }
}

void PlayerUI::OnGamePhaseChanged(GamePhase, GamePhase _New) {
  if (_New != GamePhase::WAITING_TO_LAUNCH) return;
  m_IsEnding = true;
  // Stopped before the alphas are zeroed, or a running fade would write over them on the next
  // frame.
  StopRoutine(m_LifeRoutine);
  StopRoutine(m_BagRoutine);
  m_IsLifeVisible = false;
  m_IsBagVisible = false;
  SetAlpha(m_LifeCanvasGroup, 0);
  SetAlpha(m_BagCanvasGroup, 0);
}

void PlayerUI::StartFade(eng::Ref<eng::ui::Fader> _Group, eng::RoutineHandle& _Handle, bool _In) {
  // Two fades on one group would fight over its alpha, so the old one goes first.
  StopRoutine(_Handle);
  if (!_Group) return;
  if (!GetObject().ActiveInHierarchy()) {  // no routine can run: show the end state
    SetAlpha(_Group, _In ? 1.0f : 0.0f);
    return;
  }
  _Handle = StartRoutine(Fade(_Group, _In ? 0.0f : 1.0f, _In ? 1.0f : 0.0f));
}

eng::Routine PlayerUI::Fade(eng::Ref<eng::ui::Fader> _Group, float _From, float _To) {
  SetAlpha(_Group, _From);
  // A duration of 0 or less ends the fade on the next frame.
  for (float t = 0; t < 1;) {
    // With a duration of 0.25 and frames of 0.125 s, t goes 0.5, 1 and the fade ends after two
    // frames.
    co_await eng::NextFrame{};
    t = m_DisplayDuration > 0 ? t + GetTime().Delta() / m_DisplayDuration : 1.0f;
    SetAlpha(_Group, eng::Lerp(_From, _To, t));
  }
}

void PlayerUI::SetAlpha(const eng::Ref<eng::ui::Fader>& _Group, float _Alpha) {
  if (eng::ui::Fader* group = _Group.Get()) group->m_Alpha = _Alpha;
}

}  // namespace game
