/*
 * Switches a machine between its broken and its working model and shows its level through a
 * material and a short burst of animation speed. OnCreate sets the broken look, Revive relights
 * it, PlayUnlock swaps the models, and SetLevel then picks the material. PlayUnlock resets the
 * shown level to 0, so a caller that restores a higher level must call SetLevel after it. Calls
 * marked immediate skip the effect and the burst.
 */
#include "game/economy/machines/Extractor.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/render/MaterialData.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Routine.h"
#include "game/framework/helpers/TimedProgress.h"

namespace game {

ENG_COMPONENT(Extractor);

void Extractor::BindFields(eng::Fields<Extractor>& f) {
  f("m_BrokenRenderer", &Extractor::m_BrokenRenderer);
  f("m_RepairedModel", &Extractor::m_RepairedModel);
  f("m_RepairedAnimator", &Extractor::m_RepairedAnimator);
  f("m_CollectAnimators", &Extractor::m_CollectAnimators);
  f("m_RepairedRenderer", &Extractor::m_RepairedRenderer);
  f("m_RepairedMaterials", &Extractor::m_RepairedMaterials);
  f("m_LevelUpFX", &Extractor::m_LevelUpFX);
  f("m_DeadMat", &Extractor::m_DeadMat);
  f("m_RevivedMat", &Extractor::m_RevivedMat);
  f("m_LevelUpSpeedFactor", &Extractor::m_LevelUpSpeedFactor).Range(0, 100);
  f("m_LevelUpDuration", &Extractor::m_LevelUpDuration).Range(0, 60);
  f("m_SpawnStateName", &Extractor::m_SpawnStateName);
}

void Extractor::OnCreate() {
  SetMaterial(m_BrokenRenderer, m_DeadMat);
  if (eng::Renderer* broken = m_BrokenRenderer.Get()) broken->GetObject().SetActive(true);
  if (eng::Object* repaired = m_RepairedModel.Get()) repaired->SetActive(false);
}

// Changes slot 0 alone. A missing renderer or material leaves the present look as it is, so each
// of these fields may stay unset.
void Extractor::SetMaterial(const eng::Ref<eng::Renderer>& _Renderer, const eng::MaterialData* _Material) {
  eng::Renderer* renderer = _Renderer.Get();
  if (!renderer || !_Material) return;
  renderer->SetSharedMaterial(0, eng::RenderSettings::Of(GetWorld()).Models().GetMaterial(*_Material));
}

void Extractor::SpawnFX() {
  if (m_LevelUpFX) GetWorld().Instantiate(*m_LevelUpFX, GetTransform().Position(), glm::quat(1, 0, 0, 0));
}

void Extractor::Revive(bool) { SetMaterial(m_BrokenRenderer, m_RevivedMat); }

void Extractor::PlayUnlock(bool _Immediate) {
  m_IsUnlockedLook = true;
  if (eng::Renderer* broken = m_BrokenRenderer.Get()) broken->GetObject().SetActive(false);
  if (eng::Object* repaired = m_RepairedModel.Get()) repaired->SetActive(true);
  if (!m_RepairedMaterials.empty()) SetMaterial(m_RepairedRenderer, m_RepairedMaterials.front());
  m_ShownLevel = 0;
  if (!_Immediate) SpawnFX();
  eng::Animator* animator = m_RepairedAnimator.Get();
  if (!animator || m_SpawnStateName.empty()) return;
  // Immediate: the machine has already appeared, so its spawn pose is held at the end.
  animator->Play(m_SpawnStateName, 0, _Immediate ? 1.f : 0.f);
  // The speed is set in both cases: 0 freezes the end pose, and 1 sets an animator going again
  // that an earlier immediate call had frozen.
  animator->SetSpeed(_Immediate ? 0.f : 1.f);
}

void Extractor::SetLevel(int _Level, bool _Immediate) {
  const int last = static_cast<int>(m_RepairedMaterials.size()) - 1;
  // With three materials, last is 2, so level 5 shows 2 and level -1 shows 0. Without materials
  // last is -1; the inner max lifts the upper bound to 0, because std::clamp needs a lower bound
  // no greater than the upper.
  m_ShownLevel = std::clamp(_Level, 0, std::max(last, 0));
  if (last >= 0) SetMaterial(m_RepairedRenderer, m_RepairedMaterials[static_cast<std::size_t>(m_ShownLevel)]);
  if (_Immediate) return;
  SpawnFX();
  // An earlier burst is stopped first, or two routines would set the same animators' speed in
  // turn. It may have been halted mid-ramp, so the speed goes back to 1, where the new ramp
  // begins.
  StopRoutine(m_LevelUpRoutine);
  SetCollectSpeed(1);
  m_LevelUpRoutine = StartRoutine(LevelUpRoutine());
}

void Extractor::SetCollectSpeed(float _Speed) {
  for (const eng::Ref<eng::Animator>& animator : m_CollectAnimators)
    if (eng::Animator* a = animator.Get()) a->SetSpeed(_Speed);
}

// Ramps up, holds and ramps down. With a factor of 3, the speed is 2 halfway up the first ramp, 3
// during the hold and 2 again halfway down.
eng::Routine Extractor::LevelUpRoutine() {
  for (float t = 0; t < 1; t = TimedProgress::Advance(t, GetTime().Delta(), c_SpeedRampDuration)) {
    SetCollectSpeed(1 + (m_LevelUpSpeedFactor - 1) * TimedProgress::Clamp01(t));
    co_await eng::NextFrame{};
  }
  // The loop ends once t reaches 1 without applying that last value, so the full speed is set
  // here, and the normal speed likewise after the second ramp.
  SetCollectSpeed(m_LevelUpSpeedFactor);
  co_await eng::WaitSeconds{m_LevelUpDuration};
  for (float t = 0; t < 1; t = TimedProgress::Advance(t, GetTime().Delta(), c_SpeedRampDuration)) {
    SetCollectSpeed(m_LevelUpSpeedFactor + (1 - m_LevelUpSpeedFactor) * TimedProgress::Clamp01(t));
    co_await eng::NextFrame{};
  }
  SetCollectSpeed(1);
}

}  // namespace game
