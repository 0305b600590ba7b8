#include "game/player/input/TutorialJoystickView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/ui/UiRect.h"

namespace game {

ENG_COMPONENT(TutorialJoystickView);

void TutorialJoystickView::BindFields(eng::Fields<TutorialJoystickView>& f) {
  View<TutorialJoystickView>::BindFields(f);
  f("m_Hand", &TutorialJoystickView::m_Hand);
  f("m_MoveDuration", &TutorialJoystickView::m_MoveDuration).Range(0, 600);
  f("m_CenterExtent", &TutorialJoystickView::m_CenterExtent);
  f("m_Radius", &TutorialJoystickView::m_Radius);
  f("m_DisplayDuration", &TutorialJoystickView::m_DisplayDuration).Range(0, 3600);
}

void TutorialJoystickView::Show() {
  View<TutorialJoystickView>::Show();
  StopRoutine(m_AnimRoutine);
  m_AnimRoutine = StartRoutine(FigureOfEight(this));
}

void TutorialJoystickView::Hide() {
  StopRoutine(m_AnimRoutine);
  View<TutorialJoystickView>::Hide();
}

void TutorialJoystickView::PlaceHand(glm::vec2 _Center, float _Angle) {
  if (eng::ui::UiRect* hand = m_Hand.Get())
    hand->SetAnchoredPosition(_Center + glm::vec2(std::cos(_Angle), std::sin(_Angle)) * m_Radius);
}

eng::Routine TutorialJoystickView::FigureOfEight(TutorialJoystickView* self) {
  constexpr float pi = std::numbers::pi_v<float>;
  struct Quarter {
    float centerSign, from, to;
  };
  // Upper half of the left loop, lower half of the right one, upper half of the right one, lower
  // half of the left one: one figure of eight through the middle.
  static constexpr Quarter quarters[4] = {{-1, pi, 0}, {1, pi, 2 * pi}, {1, 0, pi}, {-1, 2 * pi, pi}};
  const float q = self->m_MoveDuration / 4;
  if (q <= 0) {
    // Without a duration the figure would loop for ever inside one frame.
    eng::Log::Warning("[TutorialJoystickView] m_MoveDuration must be above 0; the tutorial hides");
    self->View<TutorialJoystickView>::Hide();
    co_return;
  }
  float timer = 0;
  while (timer < static_cast<float>(self->m_DisplayDuration)) {
    for (const Quarter& quarter : quarters) {
      const glm::vec2 center(quarter.centerSign * self->m_CenterExtent, 0);
      float t = 0;
      // Each quarter starts where the previous one ended, in the same frame, and lasts at least
      // one frame.
      self->PlaceHand(center, quarter.from);
      while (t < 1) {
        co_await eng::NextFrame{};
        const float dt = self->GetTime().Delta();
        timer += dt;
        t += dt / q;
        self->PlaceHand(center, quarter.from + (quarter.to - quarter.from) * std::clamp(t, 0.f, 1.f));
      }
    }
  }
  self->View<TutorialJoystickView>::Hide();
}

}  // namespace game
