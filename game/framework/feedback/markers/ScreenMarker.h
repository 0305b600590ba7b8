#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng
namespace eng::ui {
class Fader;
class UiImage;
class UiRect;
}  // namespace eng::ui

namespace game {

// One arrow at the edge of the screen pointing at a world position (the position is kept here;
// the markers manager places and turns the arrow). It fades in when shown and out when hidden;
// its icon stays upright while the arrow turns.
class ScreenMarker : public eng::Component {
 public:
  eng::Ref<eng::ui::UiRect> m_RectTransform;
  eng::Ref<eng::ui::Fader> m_CanvasGroup;
  eng::Ref<eng::ui::UiRect> m_PictoTr;
  eng::Ref<eng::ui::UiImage> m_PictoIcon;

  static void BindFields(eng::Fields<ScreenMarker>& f);

  void Init(const glm::vec3& _Position);
  void Refresh(const glm::vec3& _Position) { m_TargetPos = _Position; }
  void SetPictoIcon(const std::string& _Icon);
  void Show(float _Duration);
  void Hide(float _Duration);

  const glm::vec3& TargetPos() const { return m_TargetPos; }
  bool IsActive() const { return m_IsActive; }
  float Alpha() const;
  // Turns the arrow by `_Degrees` counter-clockwise and keeps the icon upright.
  void SetArrowRotation(float _Degrees);

 protected:
  void OnCreate() override;
  void OnActivate() override;

 private:
  void Fade(float _Target, float _Duration);
  static eng::Routine LerpAlpha(ScreenMarker* _Self, float _Target, float _Duration);

  bool m_IsActive = false;
  eng::RoutineHandle m_LerpAlphaRoutine;
  float m_FadeTarget = 0;
  float m_FadeDuration = 0;
  glm::vec3 m_TargetPos{0};
};

}  // namespace game
