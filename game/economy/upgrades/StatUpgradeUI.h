#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/player/camera/FollowCamera.h"

namespace eng {
class Object;
class Template;
template <class C>
class Fields;
namespace ui {
class Label;
}
}  // namespace eng

namespace game {

// The texts that rise above an object when it gains a level ("Speed +", "Capacity +"): one label
// per text, made once from m_UpgradeRichText, launched one after the other on each level-up.
class StatUpgradeUI : public FollowCamera {
 public:
  // How far a text rises, in world units.
  static constexpr float c_RiseHeight = 3;

  bool m_IgnoreRescale = false;
  glm::vec3 m_UILocalPos{0};
  glm::vec2 m_UIOffset{0};
  const eng::Template* m_UpgradeRichText = nullptr;  // one rising text; its root or a child carries a Label
  float m_GoingUpDuration = 1;
  float m_DelayBetweenText = 0.2f;
  float m_ScaleFactor = 1.2f;
  eng::Curve m_ScaleCurve = eng::Curve::Linear();
  eng::Curve m_MoveCurve = eng::Curve::Linear();
  std::vector<eng::Ref<eng::ui::Label>> m_TextRect;
  glm::vec3 m_BaseScale{1};

  template <class C>
  static void BindFields(eng::Fields<C>& f) {
    FollowCamera::BindFields(f);
    f("m_IgnoreRescale", &StatUpgradeUI::m_IgnoreRescale);
    f("m_UILocalPos", &StatUpgradeUI::m_UILocalPos);
    f("m_UIOffset", &StatUpgradeUI::m_UIOffset);
    f("m_UpgradeRichText", &StatUpgradeUI::m_UpgradeRichText);
    f("m_GoingUpDuration", &StatUpgradeUI::m_GoingUpDuration).Range(0, 60);
    f("m_DelayBetweenText", &StatUpgradeUI::m_DelayBetweenText).Range(0, 60);
    f("m_ScaleFactor", &StatUpgradeUI::m_ScaleFactor);
    f("m_ScaleCurve", &StatUpgradeUI::m_ScaleCurve);
    f("m_MoveCurve", &StatUpgradeUI::m_MoveCurve);
  }

  // One hidden label per text, in order; a later call replaces the texts.
  void InitText(const std::vector<std::string>& _Texts);
  // Launches the texts one by one; a level-up during the animation starts it again.
  void LaunchUpgradeAnimation();
  bool IsAnimating() const;

 protected:
  void OnCreate() override;
  void OnCameraZoomFactorChanged(float _ZoomFactor) override;

 private:
  static eng::Routine LaunchRoutine(StatUpgradeUI* _Self);
  static eng::Routine RiseRoutine(StatUpgradeUI* _Self, std::size_t _Index);
  // The rise in the panel's own units.
  float RiseInPanelUnits() const;
  void PutBack(std::size_t _Index);

  std::vector<glm::vec2> m_From;  // each text's resting position
  eng::RoutineHandle m_Animation;
  std::vector<eng::RoutineHandle> m_Rises;
};

}  // namespace game
