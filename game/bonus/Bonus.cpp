/*
 * Runs a pickup on the ground from its landing to its removal. The trigger callbacks record
 * whether the player stands on it and switch the button, while OnTick fades that button, counts
 * the timeout down and, once it is over, shrinks the object and destroys it. The passive and
 * destroying flags both block the button, so every path that shows it or accepts a click checks
 * them first.
 */
#include "game/bonus/Bonus.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Fader.h"
#include "game/bonus/BonusData.h"
#include "game/framework/feedback/effects/ButtonUI.h"
#include "game/framework/feedback/effects/Pulse.h"

namespace game {

void Bonus::OnCreate() {
  if (m_Data && m_Data->m_HasTimeout) m_RemainingTime = m_Data->m_Timeout;
  if (eng::ui::Fader* group = m_ButtonGroup.Get()) {
    group->m_Alpha = 0;
    group->m_Interactable = false;
  }
  if (ButtonUI* button = m_Button.Get())
    if (eng::ui::Button* press = button->m_Button.Get()) press->OnClick().Connect(*this, [this] { OnButtonClicked(); });
}

void Bonus::OnBegin() {
  if (ButtonUI* button = m_Button.Get()) button->Init(m_UILocalPos, m_UIOffsets);
}

bool Bonus::IsActive() const { return GetObject().ActiveInHierarchy() && !m_IsDestroying; }

void Bonus::OnButtonClicked() {
  // The stored frame starts at the largest 64-bit value, so a click on frame 0 is not taken for a
  // repeat.
  const std::uint64_t frame = GetTime().FrameCount();
  if (frame == m_LastClickFrame || m_IsDestroying || m_IsPassive) return;  // two taps in one frame make one request
  m_LastClickFrame = frame;
  OnButton();
}

void Bonus::OnEnter() {
  m_PlayerIsOnBonus = true;
  if (!m_IsDestroying && !m_IsPassive) ShowButton(true);
}

void Bonus::OnExit() {
  m_PlayerIsOnBonus = false;
  if (!m_IsDestroying && !m_IsPassive) ShowButton(false);
}

void Bonus::SetPassive(bool _Passive) {
  m_IsPassive = _Passive;
  // The player may have stepped on it while it was passive; OnEnter then only set the flag, so the
  // button is shown here.
  if (!_Passive && m_PlayerIsOnBonus) ShowButton(true);
}

void Bonus::ShowButton(bool _Show) {
  m_ButtonShown = _Show;
  if (eng::ui::Fader* group = m_ButtonGroup.Get()) group->m_Interactable = _Show;
  if (Pulse* pulse = m_ButtonPulse.Get(); pulse && _Show) pulse->PlayPulse();
}

void Bonus::OnTick() {
  const float dt = GetTime().Delta();
  // The button fades towards its state over 0.2 s.
  if (eng::ui::Fader* group = m_ButtonGroup.Get()) {
    // A frame of 0.05 s gives a step of 0.25, so a full fade takes four such frames.
    const float step = dt / c_ButtonFadeDuration;
    const float before = group->m_Alpha;
    group->m_Alpha = std::clamp(before + (m_ButtonShown ? step : -step), 0.f, 1.f);
    // The pulse keeps playing through the fade-out and stops on the one frame where the alpha
    // reaches zero.
    if (!m_ButtonShown && before > 0 && group->m_Alpha <= 0)
      if (Pulse* pulse = m_ButtonPulse.Get()) pulse->StopPulse();
  }
  if (m_IsDestroying) {
    m_DisappearT += dt / c_DisappearDuration;
    const float t = std::min(m_DisappearT, 1.f);
    // The scale ends at 1% and not at zero: halfway, at 0.25 s, it is 0.505 of the start scale.
    GetTransform().SetLocalScale(m_StartScale * (1.f - 0.99f * t));
    if (m_DisappearT >= 1) GetWorld().Destroy(GetObject());
    return;
  }
  // Standing on the bonus pauses the countdown without resetting it.
  if (m_PlayerIsOnBonus || !m_Data || !m_Data->m_HasTimeout) return;
  m_RemainingTime -= dt;
  if (m_RemainingTime > 0) return;
  m_IsDestroying = true;
  // Taken once, before the first shrinking step, because each step scales from this value.
  m_StartScale = GetTransform().LocalScale();
  ShowButton(false);
}

}  // namespace game
