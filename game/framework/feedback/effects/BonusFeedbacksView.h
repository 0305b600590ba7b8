#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Curve.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/framework/View.h"

namespace eng {
class Object;
class Template;
}  // namespace eng
namespace eng::ui {
class UiRect;
}

namespace game {

class MainCamera;

// The reward rows: each reward given with feedback flies a row of the currency's icon and "+N"
// from where it was received (a place in the world or a point on the screen) to the top-right
// corner of the container, growing or shrinking by a curve, then disappears. Several rows may fly
// at once. Shown during play.
class BonusFeedbacksView : public View<BonusFeedbacksView> {
 public:
  eng::Ref<eng::ui::UiRect> m_BonusContainerTr;
  const eng::Template* m_BonusCurrencyLine = nullptr;
  glm::vec2 m_CornerOffset{0};
  float m_BonusDuration = 1;
  eng::Curve m_BonusMoveCurve = eng::Curve::Linear();
  float m_BonusScaleFactor = 1;
  eng::Curve m_BonusScaleCurve = eng::Curve::Linear();
  eng::Ref<MainCamera> m_MainCamera;

  static void BindFields(eng::Fields<BonusFeedbacksView>& f);

  // Returns the row, or nullptr when none can fly (the view is hidden or a piece is missing).
  eng::Object* PlayBonusAnim(const std::string& _Icon, const std::string& _ValueStr, bool _WorldPos,
                             const glm::vec3& _FromPos);

 protected:
  void OnCreate() override;

 private:
  static eng::Routine RowRoutine(BonusFeedbacksView* _Self, eng::Ref<eng::ui::UiRect> _Row, glm::vec2 _From,
                                 glm::vec2 _To);
  bool ScreenToContainer(glm::vec2 _Screen, glm::vec2& _Local) const;
};

}  // namespace game
