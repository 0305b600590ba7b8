#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "game/player/camera/FollowCamera.h"

namespace eng {
template <class C>
class Fields;
}  // namespace eng
namespace eng::ui {
class Label;
class UiImage;
}  // namespace eng::ui

namespace game {

// A small camera-facing icon-and-count widget: the food depot's stock out of its capacity and the
// load over a HUB worker's head. With m_EnableRescale it keeps its size on screen when the camera
// zooms.
class HUBCurrencyUI : public FollowCamera {
 public:
  eng::Ref<eng::ui::UiImage> m_Icon;     // may be absent
  eng::Ref<eng::ui::Label> m_CountTmp;  // may be absent
  bool m_EnableRescale = true;
  glm::vec3 m_CamLocalPos{0, 2.5f, 0};
  glm::vec2 m_CamOffsets{0};
  glm::vec3 m_BaseScale{1};

  static void BindFields(eng::Fields<HUBCurrencyUI>& f);

  void SetIcon(const std::string& _Sprite);
  // The amount in the short counter format.
  void SetCount(int _Count);
  // "amount/max", both in the short counter format.
  void SetCount(int _Count, int _Max);
  std::string GetCountText() const;

 protected:
  void OnCreate() override;
  void OnCameraZoomFactorChanged(float _ZoomFactor) override;
};

}  // namespace game
