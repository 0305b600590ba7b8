#pragma once
#include <string>

#include "engine/core/Signal.h"
#include "game/missions/GoalStep.h"

namespace game {

// Zoom the camera out with the top bar's zoom button. The teaching variant covers the rest of the
// screen with the goal filter and holds the player until the button is pressed.
class GoalStep_ZoomOut : public GoalStep {
 public:
  std::string m_Wording;

  static void BindFields(eng::Fields<GoalStep_ZoomOut>& f);

  void Begin() override;
  const std::string& GetWordingFormat() const override { return m_Wording; }
  void End() override;

 protected:
  template <class C>
  static void BindZoomFields(eng::Fields<C>& f) {
    GoalStep::BindFields(f);
    f("m_Wording", &GoalStep_ZoomOut::m_Wording);
  }
  // What the kind shows while it waits for the button, and takes down at the end.
  virtual void ShowGuide();
  virtual void HideGuide();

 private:
  eng::ScopedConnection m_ZoomConnection;
};

}  // namespace game
