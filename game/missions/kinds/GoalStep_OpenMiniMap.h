#pragma once
#include <string>

#include "engine/core/Signal.h"
#include "game/missions/GoalStep.h"

namespace game {

// Open the planet's mini-map from the top bar. Its button shows only while the camera is zoomed
// out, so the hint points at the zoom button first and at the map button once zoomed out.
class GoalStep_OpenMiniMap : public GoalStep {
 public:
  std::string m_Wording;

  static void BindFields(eng::Fields<GoalStep_OpenMiniMap>& f);

  void Begin() override;
  void End() override;
  const std::string& GetWordingFormat() const override { return m_Wording; }

 private:
  static void ShowHints(bool _ZoomedIn);

  eng::ScopedConnection m_ZoomButtonConnection;
  eng::ScopedConnection m_ZoomStatusConnection;
  eng::ScopedConnection m_MapConnection;
};

}  // namespace game
