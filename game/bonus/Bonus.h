#pragma once
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/economy/zones/ITrigger.h"

namespace eng {
template <class C>
class Fields;
namespace ui {
class Fader;
}
}  // namespace eng

namespace game {

class BonusData;
class ButtonUI;
class Pulse;

// A bonus lying on the ground: standing on it shows its world-space button, pressing the button
// pays for it (RVBonus, IAPBonus). While it flies in from a harvest it is passive (no button). A
// bonus with a timeout shrinks away once the time is over, unless the player stands on it; the
// player is safe from enemies on it.
class Bonus : public eng::Component, public ITrigger {
 public:
  static constexpr float c_ButtonFadeDuration = 0.2f;
  static constexpr float c_DisappearDuration = 0.5f;

  const BonusData* m_Data = nullptr;
  eng::Ref<ButtonUI> m_Button;
  eng::Ref<eng::ui::Fader> m_ButtonGroup;
  eng::Ref<Pulse> m_ButtonPulse;
  glm::vec3 m_UILocalPos{0, 1.6f, 0};
  glm::vec2 m_UIOffsets{0};

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    f("m_Data", &Bonus::m_Data);
    f("m_Button", &Bonus::m_Button);
    f("m_ButtonGroup", &Bonus::m_ButtonGroup);
    f("m_ButtonPulse", &Bonus::m_ButtonPulse);
    f("m_UILocalPos", &Bonus::m_UILocalPos);
    f("m_UIOffsets", &Bonus::m_UIOffsets);
  }

  // ITrigger.
  bool IsActive() const override;
  void OnEnter() override;
  void OnStopInside() override {}
  void OnExit() override;
  bool IsSafeZone() const override { return true; }

  // The button was pressed (at most once a frame).
  virtual void OnButton() {}
  void SetPassive(bool _Passive);
  bool IsPassive() const { return m_IsPassive; }
  bool IsDestroying() const { return m_IsDestroying; }
  bool IsPlayerOnBonus() const { return m_PlayerIsOnBonus; }
  bool IsButtonShown() const { return m_ButtonShown; }
  float GetRemainingTime() const { return m_RemainingTime; }

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnTick() override;

 private:
  void ShowButton(bool _Show);
  void OnButtonClicked();

  float m_RemainingTime = 0;
  bool m_IsDestroying = false;
  bool m_IsPassive = false;
  bool m_PlayerIsOnBonus = false;
  bool m_ButtonShown = false;
  float m_DisappearT = 0;
  glm::vec3 m_StartScale{1};
  std::uint64_t m_LastClickFrame = ~std::uint64_t{0};
};

}  // namespace game
