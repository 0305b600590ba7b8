/*
 * Flies reward rows across a UI container. PlayBonusAnim turns the start point and the target
 * corner into the container's local space, creates a row from the template, fills it in and starts
 * a routine for it. From then on that routine moves, scales and finally destroys the row. Rows
 * share no animation state, so several can overlap, but they all read the view's duration, curves
 * and scale factor live.
 */
#include "game/framework/feedback/effects/BonusFeedbacksView.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Fields.h"
#include "engine/data/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "game/economy/currency/CurrencyLine.h"
#include "game/player/camera/MainCamera.h"

namespace game {

ENG_COMPONENT(BonusFeedbacksView);

void BonusFeedbacksView::BindFields(eng::Fields<BonusFeedbacksView>& f) {
  View<BonusFeedbacksView>::BindFields(f);
  f("m_BonusContainerTr", &BonusFeedbacksView::m_BonusContainerTr);
  f("m_BonusCurrencyLine", &BonusFeedbacksView::m_BonusCurrencyLine);
  f("m_CornerOffset", &BonusFeedbacksView::m_CornerOffset);
  f("m_BonusDuration", &BonusFeedbacksView::m_BonusDuration).Range(0, 60);
  f("m_BonusMoveCurve", &BonusFeedbacksView::m_BonusMoveCurve);
  f("m_BonusScaleFactor", &BonusFeedbacksView::m_BonusScaleFactor).Range(0, 100);
  f("m_BonusScaleCurve", &BonusFeedbacksView::m_BonusScaleCurve);
}

void BonusFeedbacksView::OnCreate() {
  View<BonusFeedbacksView>::OnCreate();
  // This reference is not a bound field, so it is normally filled here; PlayBonusAnim asks for the
  // singleton again if none existed yet.
  if (!m_MainCamera) m_MainCamera.Reset(MainCamera::Instance());
  if (!m_BonusContainerTr) eng::Log::Error("[BonusFeedbacksView] m_BonusContainerTr is not set; no reward row flies");
  if (!m_BonusCurrencyLine) eng::Log::Error("[BonusFeedbacksView] m_BonusCurrencyLine is not set; no reward row flies");
}

// _Local may be used only when this returns true; without a container nothing is written to it.
bool BonusFeedbacksView::ScreenToContainer(glm::vec2 _Screen, glm::vec2& _Local) const {
  const eng::ui::UiRect* container = m_BonusContainerTr.Get();
  return container && container->ScreenToLocal(_Screen, _Local);
}

// With _WorldPos set, _FromPos is projected through the camera; otherwise its x and y are taken as
// screen coordinates and z is ignored.
eng::Object* BonusFeedbacksView::PlayBonusAnim(const std::string& _Icon, const std::string& _ValueStr, bool _WorldPos,
                                               const glm::vec3& _FromPos) {
  eng::ui::UiRect* container = m_BonusContainerTr.Get();
  if (!container || !m_BonusCurrencyLine || !container->GetObject().ActiveInHierarchy()) return nullptr;
  glm::vec2 fromScreen(_FromPos);
  if (_WorldPos) {
    const MainCamera* rig = m_MainCamera ? m_MainCamera.Get() : MainCamera::Instance();
    const eng::Camera* camera = rig ? rig->m_Camera.Get() : nullptr;
    if (!camera) return nullptr;
    fromScreen = glm::vec2(camera->WorldToScreenPoint(_FromPos));
  }
  // The destination is the container's top-right corner (its third corner, clockwise from the
  // bottom left), moved in by the corner offset.
  const glm::vec2 toScreen = glm::vec2(container->WorldCorners()[2]) - m_CornerOffset;
  glm::vec2 from, to;
  // Both conversions are settled before anything is created, so a failure here leaves no stray row
  // behind.
  if (!ScreenToContainer(fromScreen, from) || !ScreenToContainer(toScreen, to)) return nullptr;

  eng::Object* row = GetWorld().Instantiate(*m_BonusCurrencyLine, &container->GetObject());
  if (!row) return nullptr;
  if (CurrencyLine* line = row->GetComponent<CurrencyLine>()) {
    line->SetIcon(_Icon);
    line->SetCount(_ValueStr);
  }
  eng::ui::UiRect* rect = row->GetComponent<eng::ui::UiRect>();
  if (!rect) {
    eng::Log::Error("[BonusFeedbacksView] The row template '" + m_BonusCurrencyLine->Id() + "' has no UiRect");
    // The row already exists in the world at this point, so it has to be removed before giving up.
    GetWorld().Destroy(*row);
    return nullptr;
  }
  // Positions are taken from the container's pivot, where ScreenToLocal measures them.
  rect->SetAnchor(container->m_Pivot);
  // Puts the row at its start straight away, whenever the routine takes its first step.
  rect->SetAnchoredPosition(from);
  StartRoutine(RowRoutine(this, eng::Ref<eng::ui::UiRect>(rect), from, to));
  return row;
}

// Holds the row by reference and looks it up again after each wait, since something else may
// destroy it in mid-flight; the routine then just ends.
eng::Routine BonusFeedbacksView::RowRoutine(BonusFeedbacksView* _Self, eng::Ref<eng::ui::UiRect> _Row, glm::vec2 _From,
                                            glm::vec2 _To) {
  float t = 0;
  while (t < 1) {
    eng::ui::UiRect* row = _Row.Get();
    if (!row) co_return;
    // Progress is a share of the duration: at 2 seconds, a 0.1 second frame adds 0.05. Unlike the
    // view's fades, this uses the ordinary delta rather than the unscaled one. A zero duration
    // jumps to 1.
    t = _Self->m_BonusDuration > 0 ? t + _Self->GetTime().Delta() / _Self->m_BonusDuration : 1.f;
    const float u = std::clamp(t, 0.f, 1.f);
    row->SetAnchoredPosition(glm::mix(_From, _To, _Self->m_BonusMoveCurve.Evaluate(u)));
    // The scale runs from 1 towards the factor and replaces the row's own: factor 1.5 with the
    // curve at 0.5 gives 1.25.
    row->GetTransform().SetLocalScale(glm::vec3(glm::mix(1.f, _Self->m_BonusScaleFactor, _Self->m_BonusScaleCurve.Evaluate(u))));
    // The wait comes after the pose is set, so the final pose stays up until the next frame, when
    // the row is destroyed.
    co_await eng::NextFrame{};
  }
  if (eng::ui::UiRect* row = _Row.Get()) _Self->GetWorld().Destroy(row->GetObject());
}

}  // namespace game
