#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/player/camera/FollowCamera.h"

namespace eng {
class Object;
template <class C>
class Fields;
}  // namespace eng
namespace eng::ui {
class Label;
class UiImage;
}  // namespace eng::ui

namespace game {

// The bubble over a HUB worker's head that says what blocks him (hungry, HUB full, no work, no
// house), with a text and an icon; it keeps its size on screen when the camera zooms.
class HUBWorkerMoodIndicator : public FollowCamera {
 public:
  eng::Ref<eng::Object> m_Mood;
  eng::Ref<eng::ui::Label> m_MoodText;
  eng::Ref<eng::ui::UiImage> m_MoodIcon;
  glm::vec3 m_CamLocalPos{0, 3, 0};
  glm::vec2 m_CamOffsets{0};
  glm::vec3 m_BaseScale{1};

  static void BindFields(eng::Fields<HUBWorkerMoodIndicator>& f);

  void SetMood(const std::string& _Text, const std::string& _Icon);
  void HideMood();
  bool IsShown() const;
  std::string GetText() const;

 protected:
  void OnCreate() override;
  void OnBegin() override;
  void OnCameraZoomFactorChanged(float _ZoomFactor) override;
};

}  // namespace game
