#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/player/camera/FollowCamera.h"

namespace eng {
template <class C>
class Fields;
namespace ui {
class Fader;
class UiImage;
}  // namespace ui
}  // namespace eng

namespace game {

// The small life bar floating over a guard, turned towards the camera: a group whose alpha shows
// or hides the whole bar and a fill image for the life left.
class LifeBar : public FollowCamera {
 public:
  eng::Ref<eng::ui::Fader> m_CanvasGroup;
  eng::Ref<eng::ui::UiImage> m_LifeFill;
  glm::vec3 m_CamLocalPos{0, 2.2f, 0};
  glm::vec2 m_CamOffsets{0, 0};

  static void BindFields(eng::Fields<LifeBar>& f);

  void SetVisible(bool _Visible);
  void SetAlpha(float _Alpha);
  // The fill, kept within [0, 1] (a value that is not a number shows empty).
  void SetFillAmount(float _Fill);

  float GetAlpha() const;
  float GetFillAmount() const;

 protected:
  void OnCreate() override;
};

}  // namespace game
