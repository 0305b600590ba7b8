#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/player/camera/FollowCamera.h"

namespace eng::ui {
class Fader;
class Label;
}  // namespace eng::ui

namespace game {

// A small camera-facing text bubble above a building (a worker house's status), faded in and out.
// It keeps its proportions on screen when the camera zooms.
class WorldBuildingInfoBuble : public FollowCamera {
 public:
  static constexpr float c_FadeDuration = 0.2f;  // seconds, linear

  eng::Ref<eng::ui::Label> m_InfoText;
  eng::Ref<eng::ui::Fader> m_Group;

  static void BindFields(eng::Fields<WorldBuildingInfoBuble>& f);

  void SetText(const std::string& _Text);
  // Fades from fully hidden to fully shown (always from 0, whatever the current alpha).
  void Show();
  // Fades from fully shown to hidden (always from 1).
  void Hide();
  float GetAlpha() const;

 protected:
  void OnCreate() override;
  void OnCameraZoomFactorChanged(float _ZoomFactor) override;

 private:
  eng::Routine Fade(float _From, float _To);
  glm::vec3 m_BaseScale{1};
};

}  // namespace game
