#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/player/camera/FollowCamera.h"

namespace eng::ui {
class Label;
}

namespace game {

// A floating text above the player or a place ("Bag full!", "NEED LVL 2"): it rises, grows and
// fades over its duration by three curves, drawn larger when the camera is zoomed out, and
// removes itself when done. Made from a template and played at once by whoever needs it.
class TextEffect : public FollowCamera {
 public:
  eng::Ref<eng::ui::Label> m_Text;
  glm::vec2 m_Offsets{0};
  float m_Duration = 1;
  float m_Height = 100;
  eng::Curve m_HeightCurve = eng::Curve::Linear();
  eng::Curve m_SizeCurve = eng::Curve::Linear();
  eng::Curve m_AlphaCurve = eng::Curve::Linear();
  float m_CameraZoomFactor = 1;

  static void BindFields(eng::Fields<TextEffect>& f);

  void Play();
  void Play(const std::string& _Value);
  void Play(const std::string& _Value, const glm::vec4& _Color);

  bool IsPlaying() const { return m_PlayRoutine.IsRunning(); }

 protected:
  void OnCreate() override;
  void OnCameraZoomFactorChanged(float _ZoomFactor) override;

 private:
  static eng::Routine PlayRoutine(TextEffect* _Self);
  eng::RoutineHandle m_PlayRoutine;
};

}  // namespace game
