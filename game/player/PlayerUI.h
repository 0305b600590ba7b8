#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/player/camera/FollowCamera.h"
#include "game/framework/GamePhase.h"

namespace eng {
class Object;
template <class C>
class Fields;
namespace ui {
class Fader;
class Label;
class UiImage;
}  // namespace ui
}  // namespace eng

namespace game {

// The two bars above the astronaut, turned towards the camera: oxygen and bag load. Each fades in
// when something gives a reason to show it and fades out a while after the last one; a full bag
// keeps its bar up. Once the planet is finished both bars stay hidden.
class PlayerUI : public FollowCamera {
 public:
  float m_DisplayDuration = 0.25f;  // seconds of a fade
  eng::Ref<eng::ui::Fader> m_LifeCanvasGroup;
  eng::Ref<eng::ui::UiImage> m_LifeFill;
  float m_LifeDelay = 2;  // seconds the oxygen bar stays after the last reason to show it
  eng::Ref<eng::ui::Fader> m_BagCanvasGroup;
  eng::Ref<eng::ui::Label> m_BagCounterText;
  eng::Ref<eng::Object> m_BagFullAlertGo;
  float m_BagDelay = 2;  // seconds the bag bar stays
  glm::vec3 m_CamLocalPos{0, 2.5f, 0};
  glm::vec2 m_CamOffsets{0, 0};

  PlayerUI();
  ~PlayerUI() override;

  static void BindFields(eng::Fields<PlayerUI>& f);

  void SetLifeVisible();
  void SetBagVisible();
  // The bag bar's text ("12/40", or the bare count for an infinite bag) and full marker.
  void SetBagCounter(int _Amount, int _MaxAmount, bool _IsInfinite, bool _IsMax);
  void SetLifeFillAmount(float _Amount);

  bool IsLifeVisible() const { return m_IsLifeVisible; }
  bool IsBagVisible() const { return m_IsBagVisible; }
  bool IsBagMax() const { return m_IsBagMax; }
  bool IsEnding() const { return m_IsEnding; }

 protected:
  void OnCreate() override;
  void OnTick() override;

 private:
  void OnGamePhaseChanged(GamePhase _Old, GamePhase _New);
  void StartFade(eng::Ref<eng::ui::Fader> _Group, eng::RoutineHandle& _Handle, bool _In);
  eng::Routine Fade(eng::Ref<eng::ui::Fader> _Group, float _From, float _To);
  static void SetAlpha(const eng::Ref<eng::ui::Fader>& _Group, float _Alpha);

  bool m_IsEnding = false;
  bool m_IsLifeVisible = false;
  double m_LifeVisibleTime = 0;
  eng::RoutineHandle m_LifeRoutine;
  bool m_IsBagVisible = false;
  bool m_IsBagMax = false;
  double m_BagVisibleTime = 0;
  eng::RoutineHandle m_BagRoutine;
};

}  // namespace game
