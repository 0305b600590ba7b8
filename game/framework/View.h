#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fader.h"
#include "engine/ui/HitTester.h"
#include "game/framework/IView.h"
#include "game/framework/SingletonMB.h"
#include "game/framework/UIBinding.h"

namespace game {

// Base of every screen and pop-up: a scene singleton that fades in and out as a whole, sits on a
// numbered touch layer and is created hidden. Fades run on unscaled time, so they keep their speed
// when the game is paused or slowed. While a fade runs the view takes no touches; a fade that is
// reversed half way starts the other one from its own start (a fade-in from 0, a fade-out from 1).
// The fader, canvas and hit tester default to the ones on the view's own object.
template <class T>
class View : public SingletonMB<T>, public IView {
 public:
  using StateEvent = eng::Signal<>;
  // Raised when a view of this class starts showing, starts hiding, and when a fade ends.
  static inline StateEvent OnShow;
  static inline StateEvent OnHide;
  static inline StateEvent OnTransitionFinished;

  float m_FadeInDuration = 0.3f;
  float m_FadeOutDuration = 0.3f;
  int m_LayerIndex = 0;
  eng::Ref<eng::ui::Fader> m_Group;
  eng::Ref<eng::ui::Canvas> m_Canvas;
  eng::Ref<eng::ui::HitTester> m_Raycaster;
  bool m_IsIgnoredForMovements = false;
  bool m_HidesJoystick = false;
  // The button going back presses (Escape on a desktop): usually the view's close button.
  eng::Ref<eng::ui::Button> m_BackButton;

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_FadeInDuration", &View::m_FadeInDuration);
    f("m_FadeOutDuration", &View::m_FadeOutDuration);
    f("m_LayerIndex", &View::m_LayerIndex);
    f("m_Group", &View::m_Group);
    f("m_Canvas", &View::m_Canvas);
    f("m_Raycaster", &View::m_Raycaster);
    f("m_IsIgnoredForMovements", &View::m_IsIgnoredForMovements);
    f("m_HidesJoystick", &View::m_HidesJoystick);
    f("m_BackButton", &View::m_BackButton);
  }

  // Puts the view into its hidden state at once.
  virtual void Init() {
    ResolveParts();
    m_Visible = false;
    if (eng::ui::Fader* group = m_Group.Get()) {
      group->m_Alpha = 0;
      group->m_Interactable = false;
      group->m_BlocksTouches = false;
    }
    if (eng::ui::Canvas* canvas = m_Canvas.Get()) canvas->SetEnabled(false);
    this->GetObject().SetActive(false);
  }

  // Activates the view's object and fades it in.
  virtual void Show() {
    eng::Object& object = this->GetObject();
    object.SetActive(true);
    // The first activation runs the creation hook, which hides the view again: show it anyway.
    if (!object.ActiveSelf()) object.SetActive(true);
    Transition(true);
  }
  virtual void Hide() { Transition(false); }

  bool IsVisible() const override { return m_Visible; }
  int GetLayerIndex() const override { return m_LayerIndex; }
  void EnableRaycaster(bool _Enable) override {
    if (eng::ui::HitTester* raycaster = m_Raycaster.Get()) raycaster->SetEnabled(_Enable);
  }
  bool IsOverUI(glm::vec2 _ScreenPos) override {
    m_RaycastResults.clear();
    if (eng::ui::HitTester* raycaster = m_Raycaster.Get()) raycaster->Pick(_ScreenPos, m_RaycastResults);
    return !m_RaycastResults.empty();
  }
  bool IsIgnoredForMovements() const override { return m_IsIgnoredForMovements; }
  bool HidesJoystick() const override { return m_HidesJoystick; }
  // Presses the back button as a tap would: not while the view fades or the button is hidden.
  bool Back() override {
    eng::ui::Button* button = m_BackButton.Get();
    if (!m_Visible || !button || !button->GetObject().ActiveInHierarchy() || !button->IsInteractable()) return false;
    button->Click();
    return true;
  }

  bool IsTransitioning() const { return m_TransitionRoutine.IsRunning(); }

 protected:
  // The creation hook; views that extend it call this first.
  void OnCreate() override { Init(); }

 private:
  void ResolveParts() {
    eng::Object& object = this->GetObject();
    if (!m_Group) m_Group.Reset(object.GetComponent<eng::ui::Fader>());
    if (!m_Canvas) m_Canvas.Reset(object.GetComponent<eng::ui::Canvas>());
    if (!m_Raycaster) m_Raycaster.Reset(object.GetComponent<eng::ui::HitTester>());
  }

  void Transition(bool _Visible) {
    if (m_Visible == _Visible) return;
    m_Visible = _Visible;
    if (UIBinding* binding = UIBinding::Instance()) binding->RefreshRaycasters();
    if (_Visible) OnShow.Emit();
    else OnHide.Emit();
    this->StopRoutine(m_TransitionRoutine);
    if (this->GetObject().ActiveInHierarchy()) m_TransitionRoutine = this->StartRoutine(TransitionRoutine(this, _Visible));
    else FinishTransition(_Visible);  // nothing can run on a hidden parent: take the end at once
  }

  static eng::Routine TransitionRoutine(View* self, bool _Visible) {
    self->m_Duration = _Visible ? self->m_FadeInDuration : self->m_FadeOutDuration;
    eng::ui::Fader* group = self->m_Group.Get();
    if (group) {
      group->m_Interactable = false;
      group->m_BlocksTouches = false;
    }
    if (_Visible)
      if (eng::ui::Canvas* canvas = self->m_Canvas.Get()) canvas->SetEnabled(true);
    float t = 0;
    while (t < 1) {
      // A duration of zero or less is instant: the fade ends on the next frame.
      t = self->m_Duration > 0 ? t + self->GetTime().UnscaledDelta() / self->m_Duration : 1.f;
      const float shown = std::clamp(t, 0.f, 1.f);
      if ((group = self->m_Group.Get())) group->m_Alpha = self->m_Visible ? shown : 1 - shown;
      co_await eng::NextFrame{};
    }
    self->FinishTransition(_Visible);
  }

  void FinishTransition(bool _Visible) {
    if (eng::ui::Fader* group = m_Group.Get()) {
      group->m_Alpha = m_Visible ? 1.f : 0.f;
      group->m_Interactable = m_Visible;
      group->m_BlocksTouches = m_Visible;
    }
    OnTransitionFinished.Emit();
    if (!_Visible) {
      if (eng::ui::Canvas* canvas = m_Canvas.Get()) canvas->SetEnabled(false);
      this->GetObject().SetActive(false);
    }
  }

  bool m_Visible = false;
  float m_Duration = 0;
  eng::RoutineHandle m_TransitionRoutine;
  std::vector<eng::ui::UiHit> m_RaycastResults;
};

}  // namespace game
